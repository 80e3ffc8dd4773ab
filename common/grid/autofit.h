#pragma once

#include <QString>

class QTableView;

namespace orvo {

class TDataSet;

// Length of a text in bytes of GBK: ASCII counts one, every other character two.
int GbkLength(const QString &text);

// The standard grid takes the longest text as its width; the enhanced grid
// one character more.
enum class GridKind { Standard, Enhanced };

// Sets every field's display width (in characters) from its longest value and
// label, and the grid's columns to match. `grid` may be null. With
// `measuredRows` >= 0 only that many rows from the top are measured, so that a
// windowed list with many rows is fitted on what it shows, not read whole.
void AutoFitColumns(TDataSet &dataSet, QTableView *grid, GridKind kind = GridKind::Standard, int measuredRows = -1);

// Pixels of a column `characters` wide in `grid`'s font.
int ColumnPixels(const QTableView &grid, int characters);

} // namespace orvo
