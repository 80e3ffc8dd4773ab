#pragma once

#include <QString>

namespace orvo {

// True for a table or column name that may stand in a statement's text: ASCII
// letters, digits and underscores, not starting with a digit. Every name
// that is not bound as a value passes this first.
bool IsPlainSqlName(const QString &name);

} // namespace orvo
