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
{
    m_proxy.setSourceModel(&m_source);
}

void TDataSet::setCommandText(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void TDataSet::open()
{
    close();
    const Statement statement{m_sql, m_params};
    m_opened = m_openFilter ? m_openFilter(statement) : statement;
    QSqlQuery query = m_dm.exec(m_opened.sql, m_opened.params);
    m_source.setQuery(std::move(query));
    if (m_source.lastError().isValid())
        throw DbError(m_source.lastError());
    m_active = true;
    rebuildFields();
    applyLabels();
    m_recNo = m_source.rowCount() > 0 ? 0 : -1;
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
    m_proxy.clearSort();
    m_source.clear();
    m_active = false;
    m_recNo = -1;
    emit afterClose();
}

void TDataSet::reopen()
{
    const int row = m_recNo;
    const QList<SortKey> keys = m_proxy.sortKeys();
    open();
    if (!keys.isEmpty())
        sortBy(keys);
    if (row >= 0) {
        while (row >= m_source.rowCount() && m_source.canFetchMore())
            m_source.fetchMore();
        setRecNo(qMin(row, m_proxy.rowCount() - 1));
    }
}

void TDataSet::fetchAll()
{
    while (m_source.canFetchMore())
        m_source.fetchMore();
}

int TDataSet::recordCount()
{
    fetchAll();
    return m_proxy.rowCount();
}

bool TDataSet::isEmpty() const
{
    return m_proxy.rowCount() == 0;
}

void TDataSet::rebuildFields()
{
    m_fields.clear();
    const QSqlRecord record = m_source.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const FieldDisplay &display = displayOf(field.name());
        TField f;
        f.name = field.name();
        f.label = display.label.isEmpty() ? field.name() : display.label;
        f.type = display.type != QMetaType::UnknownType ? display.type : QMetaType::Type(field.metaType().id());
        f.visible = display.visible;
        f.displayWidth = display.displayWidth;
        m_fields << f;
    }
}

void TDataSet::applyLabels()
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_source.setHeaderData(i, Qt::Horizontal, m_fields.at(i).label);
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
    displayOf(name).label = label;
    if (const int i = fieldIndex(name); i >= 0) {
        m_fields[i].label = label;
        m_source.setHeaderData(i, Qt::Horizontal, label);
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

void TDataSet::setFieldOrder(const QStringList &names)
{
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
    const int bounded = m_proxy.rowCount() == 0 ? -1 : qBound(0, row, m_proxy.rowCount() - 1);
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
    if (m_recNo + 1 >= m_proxy.rowCount() && m_source.canFetchMore())
        m_source.fetchMore();
    if (m_recNo + 1 >= m_proxy.rowCount()) {
        m_recNo = m_proxy.rowCount(); // past the last row
        return;
    }
    setRecNo(m_recNo + 1);
}

bool TDataSet::eof() const
{
    return m_recNo < 0 || m_recNo >= m_proxy.rowCount();
}

int TDataSet::sourceRow(int row) const
{
    return m_proxy.mapToSource(m_proxy.index(row, 0)).row();
}

QVariant TDataSet::valueAt(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("字段不存在：%1").arg(field));
    if (row < 0 || row >= m_proxy.rowCount())
        return {};
    // One cell, not the whole record: grids ask for this on every row they lay out.
    return m_source.data(m_source.index(sourceRow(row), column), Qt::EditRole);
}

QSqlRecord TDataSet::recordAt(int row) const
{
    if (row < 0 || row >= m_proxy.rowCount())
        return m_source.record();
    return m_source.record(sourceRow(row));
}

QVariant TDataSet::value(const QString &field) const
{
    return valueAt(m_recNo, field);
}

void TDataSet::sortBy(const QList<SortKey> &keys)
{
    fetchAll();
    m_proxy.sortByKeys(keys);
}

void TDataSet::clearSort()
{
    m_proxy.clearSort();
}

} // namespace orvo
