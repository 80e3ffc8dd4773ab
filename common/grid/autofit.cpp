#include "common/grid/autofit.h"

#include "common/data/dataset.h"

#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace orvo {

namespace {

QAbstractItemDelegate *delegateOf(const QTableView &grid, int column)
{
    QAbstractItemDelegate *own = grid.itemDelegateForColumn(column);
    return own ? own : grid.itemDelegate();
}

} // namespace

int GbkLength(const QString &text)
{
    int length = 0;
    for (const char32_t c : text.toUcs4())
        length += c < 0x80 ? 1 : 2;
    return length;
}

int ColumnPixels(const QTableView &grid, int characters)
{
    // A Chinese character is two wide in the count and about two digits wide
    // on screen, so the digit width serves both. The margin is the cell's
    // text margin on both sides plus the grid line.
    const int margin
        = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + (grid.showGrid() ? 1 : 0);
    return characters * grid.fontMetrics().horizontalAdvance(QLatin1Char('0')) + margin;
}

void AutoFitColumns(TDataSet &dataSet, QTableView *grid, GridKind kind, int measuredRows)
{
    const int current = dataSet.recNo();
    const bool repainting = grid && grid->updatesEnabled();
    if (grid)
        grid->setUpdatesEnabled(false);

    const QList<TField> fields = dataSet.fields();
    // Measured on the first rows only, the list need not be counted for them.
    const int rows = measuredRows >= 0 ? std::min(measuredRows, dataSet.model()->rowCount()) : dataSet.recordCount();
    QList<int> widths;
    if (rows > 0) {
        for (const TField &field : fields)
            widths << GbkLength(field.label);
        // The text as the grid shows it, so that dates and numbers are measured
        // in their displayed form.
        const QAbstractItemModel *model = dataSet.model();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < fields.size(); ++column) {
                const QVariant value = model->index(row, column).data(Qt::DisplayRole);
                const auto *delegate
                    = grid ? qobject_cast<const QStyledItemDelegate *>(delegateOf(*grid, column)) : nullptr;
                const QString text = delegate ? delegate->displayText(value, grid->locale()) : value.toString();
                widths[column] = qMax(widths.at(column), GbkLength(text.trimmed()));
            }
        }
        const int extra = kind == GridKind::Enhanced ? 1 : 0;
        for (int column = 0; column < fields.size(); ++column) {
            widths[column] += extra;
            dataSet.setFieldDisplayWidth(fields.at(column).name, widths.at(column));
        }
    } else {
        for (const TField &field : fields) {
            const QString label = field.label.trimmed();
            dataSet.setFieldLabel(field.name, label);
            widths << GbkLength(label);
            dataSet.setFieldDisplayWidth(field.name, widths.last());
        }
    }

    if (grid)
        for (int column = 0; column < widths.size(); ++column)
            grid->setColumnWidth(column, ColumnPixels(*grid, widths.at(column)));
    if (current >= 0)
        dataSet.setRecNo(current);
    if (grid)
        grid->setUpdatesEnabled(repainting);
}

} // namespace orvo
