#include "common/data/rowwindow.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"

#include <QSqlQuery>
#include <QTimer>

#include <algorithm>

namespace orvo {

namespace {

// When no view asks for the count sooner (a list not shown yet).
constexpr int CountAtTheLatestMs = 2000;

Qt::SortOrder reversed(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

RowWindow::RowWindow(TdmMain &dm, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
{}

void RowWindow::open(const QString &sql, const QVariantList &params, const QStringList &keyFields,
                     const QList<SortKey> &sortKeys)
{
    beginResetModel();
    m_pages.clear();
    m_count = 0;
    m_countPending = false;
    ++m_opening;
    m_sql = sql;
    m_params = params;
    m_sortKeys = sortKeys;
    m_keyColumns.clear();
    m_record = QSqlRecord();
    m_headers.clear();
    m_formats.clear();
    try {
        // Key and sort columns are named by the fields of the statement.
        if (!keyFields.isEmpty() || !sortKeys.isEmpty())
            readFields();
        for (const QString &name : keyFields) {
            const int column = m_record.indexOf(name);
            if (column < 0)
                throw DbError(QStringLiteral("字段不存在：%1").arg(name));
            m_keyColumns << column;
        }
        if (keyed())
            openFirstPage();
        else
            readEveryRow();
    } catch (...) {
        m_pages.clear();
        m_count = 0;
        m_countPending = false;
        m_record = QSqlRecord();
        endResetModel();
        throw;
    }
    endResetModel();
    if (m_countPending)
        countLater();
    else
        emit counted(m_count);
}

void RowWindow::sortBy(const QList<SortKey> &keys)
{
    const QList<SortKey> before = m_sortKeys;
    beginResetModel();
    m_pages.clear();
    m_sortKeys = keys;
    try {
        if (keyed())
            readFirstPage();
        else
            readEveryRow();
    } catch (...) {
        // The rows are read again in the order they had, as they are shown.
        m_sortKeys = before;
        if (!keyed())
            m_count = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void RowWindow::close()
{
    beginResetModel();
    m_pages.clear();
    m_count = 0;
    m_countPending = false;
    ++m_opening;
    m_record = QSqlRecord();
    m_sortKeys.clear();
    m_keyColumns.clear();
    endResetModel();
}

QString RowWindow::listingSql() const
{
    if (!keyed() && m_sortKeys.isEmpty())
        return m_sql;
    return QStringLiteral("SELECT * FROM ") + wrapped() + orderClause(Direction::Forward);
}

QString RowWindow::wrapped() const
{
    return QStringLiteral("(%1) orvo_rows").arg(m_sql);
}

QString RowWindow::quotedField(int column) const
{
    QString name = m_record.fieldName(column);
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QList<SortKey> RowWindow::fullOrder() const
{
    QList<SortKey> order = m_sortKeys;
    for (int column : m_keyColumns) {
        const bool sorted = std::any_of(m_sortKeys.cbegin(), m_sortKeys.cend(),
                                        [column](const SortKey &key) { return key.column == column; });
        if (!sorted)
            order << SortKey{column, Qt::AscendingOrder};
    }
    return order;
}

// NULL is the smallest value on both engines (PostgreSQL would put it last);
// the key is never NULL and keeps its plain order, which its index serves.
QString RowWindow::orderClause(Direction direction) const
{
    QStringList terms;
    for (const SortKey &key : fullOrder()) {
        const Qt::SortOrder order = direction == Direction::Forward ? key.order : reversed(key.order);
        QString term = quotedField(key.column) + (order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        if (!m_keyColumns.contains(key.column))
            term += order == Qt::AscendingOrder ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
        terms << term;
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The rows that come after `row` (Forward) or before it (Backward) in the
// current order.
RowWindow::Condition RowWindow::beyond(const Row &row, Direction direction) const
{
    Condition condition;
    QStringList alternatives;
    QString equalSoFar;
    QVariantList equalValues;
    for (const SortKey &key : fullOrder()) {
        const QString field = quotedField(key.column);
        const QVariant value = row.value(key.column);
        // Larger values wanted? NULL is smaller than every value.
        const bool larger = (direction == Direction::Forward) == (key.order == Qt::AscendingOrder);
        QString term;
        QVariantList termValues;
        if (value.isNull()) {
            if (larger)
                term = field + QStringLiteral(" IS NOT NULL");
        } else if (larger || m_keyColumns.contains(key.column)) {
            term = field + (larger ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
            termValues << value;
        } else {
            term = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(field);
            termValues << value;
        }
        if (!term.isEmpty()) {
            alternatives << QLatin1Char('(') + equalSoFar + term + QLatin1Char(')');
            condition.params += equalValues + termValues;
        }
        if (value.isNull()) {
            equalSoFar += field + QStringLiteral(" IS NULL AND ");
        } else {
            equalSoFar += field + QStringLiteral(" = ? AND ");
            equalValues << value;
        }
    }
    condition.sql = alternatives.isEmpty() ? QStringLiteral("1 = 0") : alternatives.join(QStringLiteral(" OR "));
    // The same bound on the first sort field alone, which both engines can
    // seek to in the index of the order; the alternatives above they can not.
    const QList<SortKey> order = fullOrder();
    if (!alternatives.isEmpty() && !order.isEmpty()) {
        const SortKey &first = order.first();
        const QVariant value = row.value(first.column);
        const bool larger = (direction == Direction::Forward) == (first.order == Qt::AscendingOrder);
        if (!value.isNull() && (larger || m_keyColumns.contains(first.column))) {
            condition.sql = QStringLiteral("%1 %2 ? AND (%3)")
                                .arg(quotedField(first.column), larger ? QStringLiteral(">=") : QStringLiteral("<="),
                                     condition.sql);
            condition.params.prepend(value);
        }
    }
    return condition;
}

std::vector<RowWindow::Row> RowWindow::readRows(Direction direction, const Condition &condition, int offset,
                                                int limit) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + wrapped();
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += orderClause(direction) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    QSqlQuery query = m_dm.exec(sql, m_params + condition.params);
    std::vector<Row> rows = readOut(query, limit);
    if (direction == Direction::Backward)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

void RowWindow::readFields()
{
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(wrapped()), m_params);
    m_record = query.record();
}

// One row past the page tells whether the list is longer; only then is the
// count left for later.
void RowWindow::openFirstPage()
{
    std::vector<Row> rows = readRows(Direction::Forward, {}, 0, PageRows + 1);
    if (rows.size() > std::size_t(PageRows)) {
        rows.pop_back();
        m_countPending = true;
    }
    m_count = int(rows.size());
    if (m_count > 0)
        m_pages.insert(0, Page{std::move(rows), ++m_useClock});
}

void RowWindow::countLater()
{
    QTimer::singleShot(CountAtTheLatestMs, this, [this, opening = m_opening] {
        if (opening == m_opening)
            countNow();
    });
}

void RowWindow::countSoon()
{
    if (!m_countPending)
        return;
    QTimer::singleShot(0, this, [this, opening = m_opening] {
        if (opening == m_opening)
            countNow();
    });
}

int RowWindow::count() const
{
    if (m_countPending)
        const_cast<RowWindow *>(this)->countNow();
    return m_count;
}

void RowWindow::countNow()
{
    if (!m_countPending)
        return;
    m_countPending = false;
    int total = 0;
    try {
        total = m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(wrapped()), m_params).toInt();
    } catch (const DbError &error) {
        // Like a page not read: the first page stays, the rest comes with the next refresh.
        qWarning("rows not counted: %s", error.what());
        return;
    }
    if (total > m_count) {
        beginInsertRows({}, m_count, total - 1);
        m_count = total;
        endInsertRows();
    } else if (total < m_count) {
        // Rows deleted since the page was read.
        beginRemoveRows({}, total, m_count - 1);
        m_count = total;
        endRemoveRows();
    }
    emit counted(m_count);
}

void RowWindow::readFirstPage()
{
    if (m_count > 0)
        m_pages.insert(0, Page{readRows(Direction::Forward, {}, 0, std::min(PageRows, m_count)), ++m_useClock});
}

void RowWindow::readEveryRow()
{
    // Without a sort the statement's own order stands.
    QSqlQuery query = m_dm.exec(listingSql(), m_params);
    m_record = query.record();
    std::vector<Row> rows = readOut(query, 0);
    m_count = int(rows.size());
    for (int first = 0; first < m_count; first += PageRows) {
        const int last = std::min(first + PageRows, m_count);
        m_pages[first / PageRows].rows.assign(std::make_move_iterator(rows.begin() + first),
                                              std::make_move_iterator(rows.begin() + last));
    }
}

std::vector<RowWindow::Row> RowWindow::readOut(QSqlQuery &query, int expected) const
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(expected));
    const int columns = m_record.count();
    while (query.next()) {
        Row values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values << query.value(column);
        rows.push_back(std::move(values));
    }
    return rows;
}

std::vector<RowWindow::Row> RowWindow::readPage(int number) const
{
    const int first = number * PageRows;
    const int size = std::min(PageRows, m_count - first);
    const auto before = m_pages.constFind(number - 1);
    if (before != m_pages.cend() && !before->rows.empty())
        return readRows(Direction::Forward, beyond(before->rows.back(), Direction::Forward), 0, size);
    const auto after = m_pages.constFind(number + 1);
    if (after != m_pages.cend() && !after->rows.empty())
        return readRows(Direction::Backward, beyond(after->rows.front(), Direction::Backward), 0, size);
    // A jump: counted from the nearer end.
    const int fromEnd = m_count - first - size;
    if (first <= fromEnd)
        return readRows(Direction::Forward, {}, first, size);
    return readRows(Direction::Backward, {}, fromEnd, size);
}

const RowWindow::Page &RowWindow::page(int number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        found->lastUse = ++m_useClock;
        return *found;
    }
    Page fresh;
    try {
        fresh.rows = readPage(number);
    } catch (const DbError &error) {
        // A grid cannot be told; the rows stay empty until the next refresh.
        qWarning("rows %d.. not read: %s", number * PageRows, error.what());
    }
    fresh.lastUse = ++m_useClock;
    forgetFarPages(number);
    return *m_pages.insert(number, std::move(fresh));
}

void RowWindow::forgetFarPages(int nearPage) const
{
    if (!keyed())
        return;
    while (m_pages.size() >= KeptPages) {
        // The least recently used page, the pages around the one being read kept.
        auto oldest = m_pages.end();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (qAbs(it.key() - nearPage) <= 1)
                continue;
            if (oldest == m_pages.end() || it->lastUse < oldest->lastUse)
                oldest = it;
        }
        if (oldest == m_pages.end())
            return;
        m_pages.erase(oldest);
    }
}

const RowWindow::Row *RowWindow::rowAt(int row) const
{
    // A row past the first page is asked for by whoever wants the whole list.
    if (row >= m_count && m_countPending)
        count();
    if (row < 0 || row >= m_count)
        return nullptr;
    const Page &held = page(row / PageRows);
    const std::size_t at = std::size_t(row % PageRows);
    return at < held.rows.size() ? &held.rows[at] : nullptr;
}

QVariant RowWindow::valueAt(int row, int column) const
{
    const Row *values = rowAt(row);
    return values ? values->value(column) : QVariant();
}

QSqlRecord RowWindow::recordAt(int row) const
{
    QSqlRecord record = m_record;
    if (const Row *values = rowAt(row))
        for (int column = 0; column < values->size(); ++column)
            record.setValue(column, values->at(column));
    return record;
}

int RowWindow::rowOfKey(const QVariantList &keyValues) const
{
    if (!keyed() || keyValues.size() != m_keyColumns.size())
        return -1;
    count(); // the place found must be a row the view has
    QStringList equal;
    for (int column : m_keyColumns)
        equal << quotedField(column) + QStringLiteral(" = ?");
    const Condition match{equal.join(QStringLiteral(" AND ")), keyValues};
    const std::vector<Row> found = readRows(Direction::Forward, match, 0, 1);
    if (found.empty())
        return -1;
    const Condition before = beyond(found.front(), Direction::Backward);
    return m_dm
        .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(wrapped(), before.sql),
                     m_params + before.params)
        .toInt();
}

int RowWindow::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int RowWindow::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

QVariant RowWindow::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const FieldFormat format = m_formats.value(index.column(), FieldFormat::Plain);
    if (role == Qt::TextAlignmentRole && format == FieldFormat::Money)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = valueAt(index.row(), index.column());
    // Grids read values as text made for people (dates, numbers, money).
    return role == Qt::DisplayRole ? QVariant(FieldDisplayText(value, format)) : value;
}

QVariant RowWindow::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.value(section, m_record.fieldName(section));
}

void RowWindow::setColumnFormat(int column, FieldFormat format)
{
    m_formats.insert(column, format);
    if (m_count > 0)
        emit dataChanged(index(0, column), index(m_count - 1, column), {Qt::DisplayRole, Qt::TextAlignmentRole});
}

void RowWindow::showSavedValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_count || column < 0 || column >= m_record.count())
        return;
    const auto held = m_pages.find(row / PageRows);
    if (held == m_pages.end())
        return;
    const std::size_t at = std::size_t(row % PageRows);
    if (at >= held->rows.size() || column >= held->rows[at].size())
        return;
    held->rows[at][column] = value;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::EditRole});
}

bool RowWindow::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_record.count())
        return false;
    m_headers.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace orvo
