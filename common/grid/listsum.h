#pragma once

#include "common/data/money.h"

#include <QString>

namespace orvo {

class TDataSet;

// The sum of a money column over every row the data set lists, asked of the
// server: a windowed list has read only the rows shown. Zero for an empty or
// closed list. Throws DbError.
Money ListSum(TDataSet &list, const QString &column);

} // namespace orvo
