/*
 * Keeps a statement and its values, runs them through the optional open filter at each opening,
 * and hands the result to a RowWindow that reads the rows and serves as the grid's model. The
 * field list is rebuilt from the window's record at every opening, while display settings live in
 * m_display by lower-case name, so a setting made before opening, or while closed, still applies
 * at the next one. An opening runs close, window open, fields, labels, then the signals, and a
 * throwing handler closes it again. The current row is -1 for none and, after next() passes the
 * last row, equals the count.
 */
#include "common/data/dataset.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace orvo {

TDataSet::TDataSet(TdmMain &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_window(dm)
{
    // The window's count arrives after the first page is shown for long lists, so it is passed on
    // as recordCountKnown.
    connect(&m_window, &RowWindow::counted, this, &TDataSet::recordCountKnown);
}

void TDataSet::setCommandText(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void TDataSet::open()
{
    openSorted({});
}

void TDataSet::openSorted(const QList<SortKey> &keys)
{
    close();
    const Statement statement{m_sql, m_params};
    // The filter always gets the stored text and values, not the last filtered statement, so
    // restrictions do not pile up over reopenings.
    m_opened = m_openFilter ? m_openFilter(statement) : statement;
    m_window.open(m_opened.sql, m_opened.params, m_keyFields, keys);
    m_active = true;
    // Fields come before labels, since applyLabels addresses header columns by their index in
    // m_fields.
    rebuildFields();
    applyLabels();
    m_recNo = m_window.rowCount() > 0 ? 0 : -1;
    // Open only once its followers have taken it: one that fails (a count
    // refused by the server) leaves it closed, as a refused statement does.
    try {
        emit afterOpen();
        emit currentChanged(m_recNo);
    } catch (...) {
        close();
        throw;
    }
}

void TDataSet::close()
{
    if (!m_active)
        return;
    m_window.close();
    m_active = false;
    m_recNo = -1;
    emit afterClose();
}

void TDataSet::reopen()
{
    // Both are taken before openSorted, because close() sets m_recNo to -1 and the window forgets
    // its sort keys.
    const int row = m_recNo;
    const QList<SortKey> keys = m_window.sortKeys(); // closing forgets them
    openSorted(keys);
    if (row >= 0)
        setRecNo(row);
}

int TDataSet::recordCount() const
{
    return m_window.count();
}

bool TDataSet::isEmpty() const
{
    return m_window.rowCount() == 0;
}

void TDataSet::rebuildFields()
{
    m_fields.clear();
    const QSqlRecord record = m_window.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // displayOf inserts a default entry for a name never configured, so each column read gets
        // settings that later setters can change.
        const FieldDisplay &display = displayOf(field.name());
        TField f;
        f.name = field.name();
        f.label = display.label.isEmpty() ? field.name() : display.label;
        // A type given by setFieldType wins; otherwise the driver's type of the column is used.
        f.type = display.type != QMetaType::UnknownType ? display.type : QMetaType::Type(field.metaType().id());
        f.visible = display.visible;
        f.displayWidth = display.displayWidth;
        f.format = display.format;
        m_fields << f;
    }
}

void TDataSet::applyLabels()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        m_window.setHeaderData(i, Qt::Horizontal, m_fields.at(i).label);
        if (m_fields.at(i).format != FieldFormat::Plain)
            m_window.setColumnFormat(i, m_fields.at(i).format);
    }
}

TDataSet::FieldDisplay &TDataSet::displayOf(const QString &name)
{
    return m_display[name.toLower()];
}

int TDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TDataSet::fieldLabel(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QString() : m_fields.at(i).label;
}

void TDataSet::setFieldLabel(const QString &name, const QString &label)
{
    // Stored by name first so that it also holds for a column the current statement lacks or a
    // later opening brings.
    displayOf(name).label = label;
    if (const int i = fieldIndex(name); i >= 0) {
        m_fields[i].label = label;
        m_window.setHeaderData(i, Qt::Horizontal, label);
    }
}

void TDataSet::setFieldVisible(const QString &name, bool visible)
{
    displayOf(name).visible = visible;
    if (const int i = fieldIndex(name); i >= 0)
        m_fields[i].visible = visible;
}

void TDataSet::setFieldDisplayWidth(const QString &name, int width)
{
    displayOf(name).displayWidth = width;
    if (const int i = fieldIndex(name); i >= 0)
        m_fields[i].displayWidth = width;
}

void TDataSet::setFieldType(const QString &name, QMetaType::Type type)
{
    displayOf(name).type = type;
    if (const int i = fieldIndex(name); i >= 0)
        m_fields[i].type = type;
}

void TDataSet::setFieldFormat(const QString &name, FieldFormat format)
{
    displayOf(name).format = format;
    if (const int i = fieldIndex(name); i >= 0) {
        m_fields[i].format = format;
        m_window.setColumnFormat(i, format);
    }
}

void TDataSet::setFieldOrder(const QStringList &names)
{
    // Lower-cased so fieldOrder matches names in any case; with order {"B"} over fields a, b, c
    // the result is b, a, c.
    m_order.clear();
    for (const QString &name : names)
        m_order << name.toLower();
}

QStringList TDataSet::fieldOrder() const
{
    QStringList ordered;
    for (const QString &name : m_order)
        if (const int i = fieldIndex(name); i >= 0)
            ordered << m_fields.at(i).name;
    for (const TField &field : m_fields)
        if (!m_order.contains(field.name.toLower()))
            ordered << field.name;
    return ordered;
}

void TDataSet::setRecNo(int row)
{
    // A row past the first page is placed once the list is counted.
    const int rows = row >= m_window.rowCount() ? m_window.count() : m_window.rowCount();
    const int bounded = rows == 0 ? -1 : qBound(0, row, rows - 1);
    // No signal when the row stays the same.
    if (bounded == m_recNo)
        return;
    m_recNo = bounded;
    emit currentChanged(m_recNo);
}

void TDataSet::first()
{
    setRecNo(0);
}

void TDataSet::next()
{
    // Past the last row it sets the count directly, without signal, because setRecNo would clamp
    // it back onto the last row and eof() would never turn true.
    if (m_recNo + 1 >= m_window.count()) {
        m_recNo = m_window.count(); // past the last row
        return;
    }
    setRecNo(m_recNo + 1);
}

bool TDataSet::eof() const
{
    // Also true at -1, for a closed or empty set.
    return m_recNo < 0 || m_recNo >= m_window.count();
}

void TDataSet::showSavedValue(int row, const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("字段不存在：%1").arg(field));
    m_window.showSavedValue(row, column, value);
}

QVariant TDataSet::valueAt(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("字段不存在：%1").arg(field));
    // One cell, not the whole record: grids ask for this on every row they lay out.
    return m_window.valueAt(row, column);
}

QSqlRecord TDataSet::recordAt(int row) const
{
    return m_window.recordAt(row);
}

QVariantList TDataSet::keyValuesAt(int row) const
{
    QVariantList values;
    for (const QString &field : m_keyFields)
        values << valueAt(row, field);
    return values;
}

QVariant TDataSet::value(const QString &field) const
{
    return valueAt(m_recNo, field);
}

void TDataSet::sortBy(const QList<SortKey> &keys)
{
    if (!m_active)
        throw DbError(QStringLiteral("记录集没有打开"));
    const int row = m_recNo;
    m_window.sortBy(keys);
    // Cleared so that setRecNo emits currentChanged even for the same number, since a different
    // row now stands there.
    m_recNo = -1;
    setRecNo(row);
}

void TDataSet::clearSort()
{
    sortBy({});
}

} // namespace orvo
