#pragma once

#include "common/data/money.h"

#include <QList>
#include <QString>

#include <utility>

namespace orvo {

class TDataSet;

// The sum of a money column over every row the data set lists, asked of the
// server: a windowed list has read only the rows shown. Zero for an empty or
// closed list. Throws DbError.
Money ListSum(TDataSet &list, const QString &column);

// One sum per value of `byColumn` (the currency of each row), in the order of
// that value: amounts in different currencies are never added together. An
// empty list gives no sums. Throws DbError.
QList<std::pair<QString, Money>> ListSumsBy(TDataSet &list, const QString &column, const QString &byColumn);

// The sums as one text, "￥1,200.00" for rows without a currency, "美元 350.00"
// for the others, "；" between them; "￥0.00" for none.
QString CurrencySumsText(const QList<std::pair<QString, Money>> &sums);
// One amount in its own currency, as CurrencySumsText shows it.
QString CurrencyAmountText(const QString &currency, Money amount);

} // namespace orvo
