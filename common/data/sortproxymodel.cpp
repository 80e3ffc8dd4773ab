#include "common/data/sortproxymodel.h"

#include "common/data/fieldformat.h"

#include <QDateTime>

namespace orvo {

int CompareFieldValues(const QVariant &left, const QVariant &right)
{
    const bool leftNull = left.isNull();
    const bool rightNull = right.isNull();
    if (leftNull || rightNull)
        return int(rightNull) - int(leftNull);
    const QPartialOrdering order = QVariant::compare(left, right);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return left.toString().compare(right.toString());
}

QVariant SortProxyModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QSortFilterProxyModel::data(index, role);
    return FieldDisplayText(QSortFilterProxyModel::data(index, Qt::EditRole));
}

void SortProxyModel::sortByKeys(const QList<SortKey> &keys)
{
    m_keys = keys;
    if (m_keys.isEmpty()) {
        clearSort();
        return;
    }
    invalidate();
    // The per-key order lives in lessThan; the proxy itself always ascends.
    sort(m_keys.first().column, Qt::AscendingOrder);
}

void SortProxyModel::clearSort()
{
    m_keys.clear();
    sort(-1);
}

bool SortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QAbstractItemModel *source = sourceModel();
    for (const SortKey &key : m_keys) {
        const QVariant a = source->index(left.row(), key.column).data(Qt::EditRole);
        const QVariant b = source->index(right.row(), key.column).data(Qt::EditRole);
        const int result = CompareFieldValues(a, b);
        if (result != 0)
            return key.order == Qt::AscendingOrder ? result < 0 : result > 0;
    }
    return left.row() < right.row();
}

} // namespace orvo
