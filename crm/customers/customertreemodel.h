#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>

#include <optional>

namespace orvo {
class TDataSet;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The two-level customer grid: the listed customers, and under each, once
// it is expanded, a heading row "客户联系人" and its contact persons sorted by
// name. Customers come from the screen's data set as the grid scrolls;
// contacts are read per customer when it is first expanded, so opening the
// screen never reads every contact person.
class CustomerTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    CustomerTreeModel(TDataSet &customers, TdmMain &dm, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The customer row (in the data set's order) an index belongs to; -1 for none.
    int customerRow(const QModelIndex &index) const;
    // The contact person of a contact row.
    std::optional<QSqlRecord> linkerAt(const QModelIndex &index) const;
    // Forgets the contacts read so far; they are read again on expanding.
    void reloadLinkers();

    static const QStringList &linkerColumns();

private:
    QString customerNo(int row) const;
    const QList<QSqlRecord> *loadedLinkers(int row) const;
    void connectSource();

    TDataSet &m_customers;
    TdmMain &m_dm;
    QHash<QString, QList<QSqlRecord>> m_linkers; // by customer number
};

} // namespace orvo::crm
