#pragma once

#include "common/data/fieldformat.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace orvo {

class TdmMain;

struct SortKey
{
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// The rows of one statement as a grid sees them, read from the server a page
// at a time when they are shown and forgotten when they are far from view.
// Every page is its own short statement: nothing stays open between them, so
// other workstations' writes and the engine's housekeeping are never held up.
//
// With key fields (a unique key of the rows) pages are read by key: the rows
// after the last one of the page before, or before the first one of the page
// after; a page with no neighbour read (a jump) is read with an offset from
// the nearer end. The order is the sort keys followed by the key fields, so
// it is total and paging stays stable. Without key fields every row is read
// at opening (small lists whose statements carry their own order), sorted
// by the server when there are sort keys.
//
// NULL sorts before every value, on both engines.
//
// A keyed list longer than a page is shown before it is counted: the view
// sees the first page (rowCount() is then the page), and the count follows
// from the event loop (countSoon(), once the view has painted, or a moment
// after opening at the latest), the rest of the rows inserted behind the page
// when it comes. Whatever asks where a row stands (count(), rowOfKey) counts
// first. counted() tells the count, at once when it is known at opening.
class RowWindow : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageRows = 128;
    static constexpr int KeptPages = 48;

    explicit RowWindow(TdmMain &dm, QObject *parent = nullptr);

    // Counts the rows and reads the first page; throws DbError and stays
    // closed when the server refuses. The statement carries no ORDER BY when
    // there are key fields.
    void open(const QString &sql, const QVariantList &params, const QStringList &keyFields,
              const QList<SortKey> &sortKeys);
    void close();
    // Reads the rows again in this order; the count stays. Throws DbError
    // and keeps the order it had.
    void sortBy(const QList<SortKey> &keys);

    // Every row of the list: counted now if the count was still to come.
    int count() const;
    bool countKnown() const { return !m_countPending; }
    // Counts from the event loop, after what is queued now (a first paint).
    void countSoon();

    // The statement that reads every row in the order shown.
    QString listingSql() const;

    // The fields of the rows, without values.
    QSqlRecord record() const { return m_record; }
    QSqlRecord recordAt(int row) const;
    QVariant valueAt(int row, int column) const;
    const QList<SortKey> &sortKeys() const { return m_sortKeys; }

    // Where the row with these key values stands in the current order; -1
    // when it is not (or no longer) there, or without key fields.
    int rowOfKey(const QVariantList &keyValues) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // How a column's values are shown; forgotten at opening.
    void setColumnFormat(int column, FieldFormat format);

    // Shows a value the program has just saved in a row it holds, without
    // reading the rows again; a page not held is read from the server later
    // and brings the saved value with it.
    void showSavedValue(int row, int column, const QVariant &value);

    // Pages held now (for tests and the benchmark).
    int pagesHeld() const { return int(m_pages.size()); }

signals:
    // The list's count, once it is known after an opening.
    void counted(int rows);

private:
    using Row = QVariantList;
    struct Page
    {
        std::vector<Row> rows;
        quint64 lastUse = 0;
    };
    enum class Direction { Forward, Backward };
    struct Condition
    {
        QString sql;
        QVariantList params;
    };

    bool keyed() const { return !m_keyColumns.isEmpty(); }
    const Row *rowAt(int row) const;
    const Page &page(int number) const;
    std::vector<Row> readPage(int number) const;
    std::vector<Row> readRows(Direction direction, const Condition &condition, int offset, int limit) const;
    std::vector<Row> readOut(QSqlQuery &query, int expected) const;
    void readFields();
    void openFirstPage();
    void readFirstPage();
    void readEveryRow();
    void countLater();
    void countNow();
    void forgetFarPages(int nearPage) const;

    QString wrapped() const;
    QString orderClause(Direction direction) const;
    Condition beyond(const Row &row, Direction direction) const;
    QString quotedField(int column) const;
    QList<SortKey> fullOrder() const;

    TdmMain &m_dm;
    QString m_sql;
    QVariantList m_params;
    QList<int> m_keyColumns;
    QList<SortKey> m_sortKeys;
    QSqlRecord m_record;
    QHash<int, QVariant> m_headers;
    QHash<int, FieldFormat> m_formats;
    int m_count = 0; // rows shown: the first page while the count is to come
    bool m_countPending = false;
    quint64 m_opening = 0; // tells a late count of an earlier opening apart
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
};

} // namespace orvo
