#pragma once

#include <QList>
#include <QSortFilterProxyModel>

namespace orvo {

struct SortKey
{
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// In-memory sort on several columns at once; ties fall through to the next key.
class SortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void sortByKeys(const QList<SortKey> &keys);
    void clearSort();
    const QList<SortKey> &sortKeys() const { return m_keys; }

    // Grids read values as text made for people (dates, numbers).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QList<SortKey> m_keys;
};

// Orders two field values the way a grid user expects: NULL first, numbers
// and dates by value, text by its characters.
int CompareFieldValues(const QVariant &left, const QVariant &right);

} // namespace orvo
