#pragma once

#include "shared/dictionaries/dictionaries.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

namespace orvo {

class TdmMain;

// The editable data set of the dictionary grid: the rows of one lookup table,
// a current row, and at most one pending change — the current row being
// edited or a new row not yet saved. Leaving that row saves it with one
// INSERT or UPDATE; every value is bound. Columns are the dictionary's
// columns in order, so column 0 is the entry number.
class TDictionaryDataSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit TDictionaryDataSet(TdmMain &dm, QObject *parent = nullptr);

    // Closes the data set (a pending change is dropped) and takes the table.
    void setDictionary(const Dictionary &dictionary);
    const Dictionary &dictionary() const { return m_dictionary; }

    void open(); // throws DbError; stays closed on failure
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool pending() const { return m_state == State::Edit || m_state == State::Insert; }

    int recNo() const { return m_recNo; }
    // Moves the current row. Leaving a row with a pending change saves it
    // first; when the server refuses, throws DbError and stays on that row.
    void setRecNo(int row);

    // A new row with `number` in the number column at `row` (appended at
    // rowCount()), made current. A pending change elsewhere is saved first
    // (throws DbError when refused; nothing is added then).
    void insertRecord(int row, const QString &number);
    void appendRecord(const QString &number) { insertRecord(rowCount(), number); }

    // Saves the pending change: INSERT of a new row or UPDATE of the edited
    // row found by its number as loaded. Throws DbError and keeps the change.
    // A new row left as it was made (its number only) is dropped, not saved,
    // and a row without a name (the column after the number) is refused:
    // an empty entry would show up in every drop-down of the dictionary.
    void post();
    // A pending change holding something typed: an edited row, or a new row
    // that is no longer as it was made.
    bool typed() const;
    // Drops the pending change: a new row goes, an edited row gets its values back.
    void cancel();
    // Deletes the current row from the table (a new row is only dropped).
    // Throws DbError when the server refuses; the row stays.
    void deleteCurrent();

    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // While a change is pending only its row is editable.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Edits the current row (or, with nothing pending, makes the row current
    // and edits it). An emptied cell becomes NULL.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentChanged(int row);

private:
    enum class Posted { Nothing, Saved, Dropped };
    Posted postPending();
    void removeRowAt(int row);
    void moveTo(int row);
    void markerChanged();
    bool holds(const QModelIndex &index) const;

    TdmMain &m_dm;
    Dictionary m_dictionary;
    State m_state = State::Inactive;
    QList<QVariantList> m_rows;
    QVariantList m_original; // the edited row as loaded (key, cancel), or a new row as made
    int m_recNo = -1;
};

} // namespace orvo
