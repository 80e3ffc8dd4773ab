#include "common/grid/columnlist.h"

#include "common/data/dataset.h"

#include <QEvent>
#include <QListWidget>
#include <QStyle>

namespace orvo {

QListWidgetItem *AddFieldItem(QListWidget &list, const TDataSet &dataSet, const QString &name)
{
    auto *item = new QListWidgetItem(dataSet.fieldLabel(name), &list);
    item->setData(FieldNameRole, name);
    return item;
}

namespace {

class ColumnArranger : public QObject
{
public:
    ColumnArranger(QListWidget &list, int columns)
        : QObject(&list)
        , m_list(list)
        , m_columns(columns)
    {
        list.viewport()->installEventFilter(this);
        arrange();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            arrange();
        return false;
    }

private:
    void arrange()
    {
        const int indicator = m_list.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &m_list);
        const int height = qMax(m_list.fontMetrics().height(), indicator) + 4;
        const int width = qMax(40, m_list.viewport()->width() / m_columns);
        if (m_list.gridSize() != QSize(width, height))
            m_list.setGridSize(QSize(width, height));
    }

    QListWidget &m_list;
    int m_columns;
};

} // namespace

void ShowInColumns(QListWidget &list, int columns)
{
    list.setViewMode(QListView::ListMode);
    list.setFlow(QListView::TopToBottom);
    list.setWrapping(true);
    list.setResizeMode(QListView::Adjust);
    list.setUniformItemSizes(true);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ColumnArranger(list, qMax(1, columns));
}

} // namespace orvo
