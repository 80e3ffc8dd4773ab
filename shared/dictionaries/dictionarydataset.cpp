/*
 * Holds one dictionary table in memory as a Qt table model with a one-row edit buffer, in the
 * manner of a data grid. open reads every row. setData moves a row into Edit after saving its
 * original values, and insertRecord adds a row in Insert. post writes the pending row with INSERT,
 * or with UPDATE keyed on the original number. Only one row can be pending: flags and setData
 * refuse other rows, while setRecNo and insertRecord post first. An inserted row left untouched is
 * dropped rather than written.
 */
#include "shared/dictionaries/dictionarydataset.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QSqlQuery>
#include <QStringList>

namespace orvo {

namespace {

QVariant nullText()
{
    // A null that still has the QString type, so an emptied cell stays text-typed NULL and is not
    // an invalid variant.
    return QVariant(QMetaType::fromType<QString>());
}

// What a cell holds after editing: text, or NULL for an emptied cell.
QVariant cellValue(const QVariant &edited)
{
    const QString text = edited.toString();
    // An emptied cell becomes NULL, so "" is never written.
    return text.isEmpty() ? nullText() : QVariant(text);
}

bool sameCell(const QVariant &a, const QVariant &b)
{
    // NULL and "" both read as "", but they count as different because isNull differs.
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

bool sameRow(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameCell(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

QString EmptyNameText()
{
    return QStringLiteral("名称不能为空！请输入名称，或按 Esc 放弃这一行。");
}

} // namespace

TDictionaryDataSet::TDictionaryDataSet(TdmMain &dm, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
{}

// close discards any pending row without writing it. The reset follows because the column count
// changes with the dictionary.
void TDictionaryDataSet::setDictionary(const Dictionary &dictionary)
{
    close();
    beginResetModel();
    m_dictionary = dictionary;
    endResetModel();
}

void TDictionaryDataSet::open()
{
    close();
    QSqlQuery query = m_dm.exec(m_dictionary.selectStatement());
    QList<QVariantList> rows;
    // Values are read by position, which matches the column order of selectStatement.
    const int columns = columnCount();
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows << row;
    }
    // The rows are collected first so that views see one reset. The current row becomes 0, or -1
    // when the table is empty.
    beginResetModel();
    m_rows = rows;
    m_state = State::Browse;
    m_recNo = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    emit currentChanged(m_recNo);
}

void TDictionaryDataSet::close()
{
    // Already closed means no reset and no signal.
    if (m_state == State::Inactive)
        return;
    beginResetModel();
    m_rows.clear();
    m_original.clear();
    m_state = State::Inactive;
    m_recNo = -1;
    endResetModel();
    emit currentChanged(m_recNo);
}

// No bounds check here, because callers bound the row first.
void TDictionaryDataSet::moveTo(int row)
{
    if (row == m_recNo)
        return;
    m_recNo = row;
    markerChanged();
    emit currentChanged(m_recNo);
}

void TDictionaryDataSet::markerChanged()
{
    // Every row's marker is refreshed, since both the old and the new current row change.
    if (!m_rows.isEmpty())
        emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
}

void TDictionaryDataSet::setRecNo(int row)
{
    if (!active() || m_rows.isEmpty())
        return;
    row = qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_recNo)
        return;
    const int leaving = m_recNo;
    // A dropped new row above the target moves the target up by one.
    if (postPending() == Posted::Dropped && row > leaving)
        --row;
    if (!m_rows.isEmpty())
        moveTo(qBound(0, row, int(m_rows.size()) - 1));
}

void TDictionaryDataSet::insertRecord(int row, const QString &number)
{
    // post() below may throw for an empty name; the earlier row then stays pending and nothing is
    // inserted.
    if (!active())
        throw DbError(QStringLiteral("数据集没有打开"));
    post();
    // row may equal the size, which appends.
    row = qBound(0, row, int(m_rows.size()));
    QVariantList values;
    values << QVariant(number);
    for (int c = 1; c < columnCount(); ++c)
        values << nullText();
    beginInsertRows({}, row, row);
    m_rows.insert(row, values);
    m_state = State::Insert;
    // The starting values are kept so that typed() can tell an untouched new row.
    m_original = values;
    endInsertRows();
    m_recNo = -1; // the new row is current even when it took the old index
    moveTo(row);
}

bool TDictionaryDataSet::typed() const
{
    // Edit always counts as typed, because setData enters Edit only on a real change. Insert
    // counts only once the row differs from its starting values.
    return m_state == State::Edit || (m_state == State::Insert && !sameRow(m_rows.at(m_recNo), m_original));
}

void TDictionaryDataSet::post()
{
    postPending();
}

// Gives Nothing when no row is pending, Dropped when an untouched insert is removed, and Saved
// after writing.
TDictionaryDataSet::Posted TDictionaryDataSet::postPending()
{
    if (!pending())
        return Posted::Nothing;
    if (!typed()) {
        cancel();
        return Posted::Dropped;
    }
    const QVariantList &row = m_rows.at(m_recNo);
    // A blank second column throws, and the row stays pending so the user can fill it in or press
    // Esc.
    if (columnCount() > 1 && row.at(1).toString().trimmed().isEmpty())
        throw DbError(EmptyNameText());
    QStringList names;
    for (const DictionaryColumn &column : m_dictionary.columns)
        names << column.name;
    if (m_state == State::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        m_dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_dictionary.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  row);
    } else {
        // Every column is set, the key included, and the row is found by its original key, so an
        // edited number renumbers the stored row.
        QStringList sets;
        for (const QString &name : names)
            sets << name + QStringLiteral(" = ?");
        QVariantList values = row;
        values << m_original.value(0);
        m_dm.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(m_dictionary.table, sets.join(QStringLiteral(", ")), m_dictionary.keyColumn()),
                  values);
    }
    m_state = State::Browse;
    m_original.clear();
    markerChanged();
    return Posted::Saved;
}

void TDictionaryDataSet::cancel()
{
    // A new row is removed; an edited row gets its original values back. A row in Browse is left
    // alone.
    if (m_state == State::Insert) {
        m_state = State::Browse;
        m_original.clear();
        removeRowAt(m_recNo);
    } else if (m_state == State::Edit) {
        m_rows[m_recNo] = m_original;
        m_original.clear();
        m_state = State::Browse;
        emit dataChanged(index(m_recNo, 0), index(m_recNo, columnCount() - 1));
        markerChanged();
    }
}

void TDictionaryDataSet::deleteCurrent()
{
    if (!active() || m_recNo < 0)
        return;
    // A new row was never written, so it is only dropped.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // While editing, the original key names the stored row even if the key cell was changed.
    const QVariant key = m_state == State::Edit ? m_original.value(0) : m_rows.at(m_recNo).value(0);
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_dictionary.table, m_dictionary.keyColumn()), {key});
    m_state = State::Browse;
    m_original.clear();
    removeRowAt(m_recNo);
}

bool TDictionaryDataSet::holds(const QModelIndex &index) const
{
    // Rejects indexes from another model and indexes made stale by a reset.
    return index.isValid() && index.model() == this && index.row() < m_rows.size()
           && index.column() < m_dictionary.columns.size();
}

void TDictionaryDataSet::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // Forces moveTo to signal even when the index stays the same, since a different row now sits
    // there. Removing row 3 of 4 leaves rows 0 to 2, and the current row becomes 2.
    m_recNo = -1;
    moveTo(m_rows.isEmpty() ? -1 : qMin(row, int(m_rows.size()) - 1));
}

QVariant TDictionaryDataSet::value(int row, int column) const
{
    // Out-of-range positions give an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return {};
    return m_rows.at(row).at(column);
}

int TDictionaryDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDictionaryDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_dictionary.columns.size());
}

QVariant TDictionaryDataSet::data(const QModelIndex &index, int role) const
{
    if (!holds(index))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant TDictionaryDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        // The row marker of a data grid: current, new, being edited.
        if (section != m_recNo)
            return QString();
        // The current row shows "*" while new, "I" while edited and "▶" otherwise; the other rows
        // show nothing.
        return m_state == State::Insert ? QStringLiteral("*")
               : m_state == State::Edit ? QStringLiteral("I")
                                        : QStringLiteral("▶");
    }
    if (section < 0 || section >= m_dictionary.columns.size())
        return {};
    return m_dictionary.columns.at(section).header;
}

Qt::ItemFlags TDictionaryDataSet::flags(const QModelIndex &index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // While a row is pending, only that row can be edited.
    if (!pending() || index.row() == m_recNo)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDictionaryDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !holds(index))
        return false;
    const int row = index.row();
    if (pending() && row != m_recNo)
        return false;
    const QVariant cell = cellValue(value);
    // An unchanged value reports success without entering Edit, so typed() stays false.
    if (sameCell(cell, m_rows.at(row).at(index.column())))
        return true;
    // The edited row becomes current before its original values are saved.
    moveTo(row);
    if (m_state == State::Browse) {
        // Only the first change saves the original values. A new row stays in Insert.
        m_original = m_rows.at(row);
        m_state = State::Edit;
        markerChanged();
    }
    m_rows[row][index.column()] = cell;
    emit dataChanged(index, index);
    return true;
}

} // namespace orvo
