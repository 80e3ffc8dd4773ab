#pragma once

#include "common/data/fieldformat.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orvo {

class TDataSet;
class TdmMain;

// What a master row shows under it once expanded.
struct DetailRows
{
    QString masterKeyField; // the master field the details hang on ("idnum")
    QString table;          // the detail table
    QString keyColumn;      // its column matched with the master key
    QStringList columns;    // shown under the master columns, in order
    QStringList labels;     // the heading row's texts, one per column; empty: no heading row
    QString heading;        // the heading row's tooltip
    QStringList extraColumns = {}; // read but not shown (a detail's own key)
    QString detailKey = {};        // the detail's own key, among the columns read
    QString orderBy = {};
    // An optional further condition on the details, with its values.
    QString condition = {};
    QVariantList conditionValues = {};
    // Columns summed in a footer row under the details; empty: no footer.
    QStringList sumColumns = {};
    QString sumCaption = {};
    // Columns shown beyond their type (money, percentages); money columns
    // are right-aligned and summed exactly.
    QHash<QString, FieldFormat> formats = {};
};

// A two-level grid: the master rows of a data set, read as the grid shows
// them, and under each, read when it is first expanded, its detail rows
// (optionally below a heading row and above a footer of sums). Opening the
// screen never reads every detail row.
class MasterDetailModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    MasterDetailModel(TDataSet &master, TdmMain &dm, DetailRows detail, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;

    // The master row (in the data set's order) an index belongs to; -1 for none.
    int masterRow(const QModelIndex &index) const;
    // The detail record of a detail row (not the heading or footer).
    std::optional<QSqlRecord> detailAt(const QModelIndex &index) const;
    // The detail key of a detail row; invalid for any other row.
    QVariant detailKeyAt(const QModelIndex &index) const;
    // The detail row with this key under a master row, read if need be;
    // invalid when it is not there.
    QModelIndex detailIndex(int masterRow, const QVariant &detailKey);
    // The master rows whose details have been read.
    QList<int> loadedMasterRows() const { return m_details.keys(); }

    // Forgets the details read so far; they are read again on expanding.
    void reloadDetails();
    // Replaces the further condition on the details (a query on them) and
    // reads them again; the master rows stay as they are.
    void setDetailCondition(const QString &condition, const QVariantList &values);

    const DetailRows &detail() const { return m_detail; }

private:
    QString masterKey(int row) const;
    const QList<QSqlRecord> *loadedDetails(int row) const;
    const QList<QSqlRecord> &detailsOf(int row) const; // read if need be
    int headingRows() const { return m_detail.labels.isEmpty() ? 0 : 1; }
    int footerRows() const { return m_detail.sumColumns.isEmpty() ? 0 : 1; }
    int detailRowCount(const QList<QSqlRecord> &details) const;
    QVariant headingData(int column, int role) const;
    QVariant footerData(const QList<QSqlRecord> &details, int column, int role) const;
    QString detailStatement() const;
    void connectSource();

    TDataSet &m_master;
    TdmMain &m_dm;
    DetailRows m_detail;
    mutable QHash<int, QList<QSqlRecord>> m_details; // by master row
};

} // namespace orvo
