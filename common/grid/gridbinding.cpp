/*
 * Keeps a data set's field visibility and field order mirrored in the headers of the views that
 * show it. One GridBinding hangs as a direct child of the data set and is found or made by of();
 * follow() registers a view, applies the layout at once, again after each afterOpen and on
 * refresh(), and filters the view's viewport so a paint asks the data set to count soon. BindView
 * adds the two-way link between a table's current row and the data set's recNo before handing the
 * table to the binding.
 */
#include "common/grid/gridbinding.h"

#include "common/data/dataset.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace orvo {

namespace {

// Only table and tree views carry a header the layout can be applied to; any other view gives
// null, and apply and adoptHiddenColumns then do nothing.
QHeaderView *headerOf(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->horizontalHeader();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    return nullptr;
}

} // namespace

GridBinding::GridBinding(TDataSet &dataSet)
    : QObject(&dataSet)
    , m_dataSet(dataSet)
{}

GridBinding *GridBinding::find(TDataSet &dataSet)
{
    // Only direct children are searched, so a GridBinding owned by some deeper child object is not
    // taken for this data set's own.
    return dataSet.findChild<GridBinding *>(QString(), Qt::FindDirectChildrenOnly);
}

GridBinding &GridBinding::of(TDataSet &dataSet)
{
    if (GridBinding *binding = find(dataSet))
        return *binding;
    // The constructor parents the binding to the data set, so the data set owns it and it is
    // destroyed with it.
    return *new GridBinding(dataSet);
}

bool GridBinding::follows(const QAbstractItemView *view) const
{
    return std::any_of(m_views.cbegin(), m_views.cend(),
                       [view](const QPointer<QAbstractItemView> &bound) { return bound == view; });
}

QList<QAbstractItemView *> GridBinding::views() const
{
    QList<QAbstractItemView *> alive;
    // A QPointer turns null when its view is destroyed; such entries are skipped, so callers get
    // only live views.
    for (const QPointer<QAbstractItemView> &view : m_views)
        if (view)
            alive << view;
    return alive;
}

void GridBinding::follow(QAbstractItemView *view, HiddenColumns hidden)
{
    if (follows(view))
        return;
    // Dead entries are pruned here, so the list does not keep growing with views that were
    // destroyed.
    m_views.removeAll(nullptr);
    m_views << view;
    if (hidden == HiddenColumns::KeepViews)
        adoptHiddenColumns(view);
    // The view is the connection's context, so the connection is dropped when the view is
    // destroyed.
    connect(&m_dataSet, &TDataSet::afterOpen, view, [this, view] { apply(view); });
    view->viewport()->installEventFilter(this);
    // Applying at once lets a view followed after the data set was already opened show the layout
    // without waiting for the next opening.
    apply(view);
}

bool GridBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_dataSet.countSoon();
    return QObject::eventFilter(watched, event);
}

void GridBinding::adoptHiddenColumns(const QAbstractItemView *view)
{
    const QHeaderView *header = headerOf(view);
    const QList<TField> fields = m_dataSet.fields();
    // Logical section n is taken as field n, and only the sections both sides have are checked: 5
    // fields and a 3-section header compare sections 0 to 2.
    for (int logical = 0; header && logical < qMin(int(fields.size()), header->count()); ++logical)
        if (header->isSectionHidden(logical))
            m_dataSet.setFieldVisible(fields.at(logical).name, false);
}

void GridBinding::apply(QAbstractItemView *view) const
{
    QHeaderView *header = headerOf(view);
    if (!header)
        return;
    const QStringList order = m_dataSet.fieldOrder();
    for (int visual = 0; visual < order.size(); ++visual) {
        const int logical = m_dataSet.fieldIndex(order.at(visual));
        // A field the header has no section for, such as a model with fewer columns, is skipped.
        if (logical >= header->count())
            continue;
        // Moving the field at position n of the order to visual position n, one after another,
        // leaves the header in fieldOrder: with order [b, a] and b at logical 1, section 1 goes to
        // visual 0, and a is then already at 1.
        header->moveSection(header->visualIndex(logical), visual);
        header->setSectionHidden(logical, !m_dataSet.fields().at(logical).visible);
    }
}

void GridBinding::refresh()
{
    for (QAbstractItemView *view : views())
        apply(view);
}

void BindView(TDataSet &dataSet, QTableView *view)
{
    view->setModel(dataSet.model());
    QObject::connect(&dataSet, &TDataSet::currentChanged, view, [&dataSet, view](int row) {
        // The row check stops the echo with the connection below, since a row already current is
        // not set again; the current column is kept, or 0 when there is none.
        if (row >= 0 && view->currentIndex().row() != row)
            view->setCurrentIndex(dataSet.model()->index(row, qMax(0, view->currentIndex().column())));
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, &dataSet,
                     [&dataSet](const QModelIndex &current) { dataSet.setRecNo(current.row()); });
    GridBinding::of(dataSet).follow(view);
}

void RefreshBoundViews(TDataSet &dataSet)
{
    if (GridBinding *binding = GridBinding::find(dataSet))
        binding->refresh();
}

} // namespace orvo
