#pragma once

#include <QString>
#include <QVariant>

namespace orvo {

// How a field value reads in a grid or a card: dates without a midnight time,
// date-times to the minute, numbers without trailing zeros. SQLite hands
// date-times over as ISO text, PostgreSQL as QDateTime; both read the same.
QString FieldDisplayText(const QVariant &value);

// How a field is shown beyond its type: money as "￥#,##0.00", a
// percentage as "％90", a flag (bit) as "是" or "否".
enum class FieldFormat { Plain, Money, Percent, YesNo };
QString FieldDisplayText(const QVariant &value, FieldFormat format);

// A date-time field value as QDateTime, whichever engine it came from.
QDateTime FieldDateTime(const QVariant &value);

} // namespace orvo
