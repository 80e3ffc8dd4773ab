/*
 * Shows a data set's rows as the top-level items of a tree model and, under each, detail records
 * read on first demand with one parameterised query. Top-level calls pass through to the data
 * set's model. The internal id tells master items (0) from detail items (master row + 1), so
 * parent() needs no lookup. Detail lists are cached in a mutable hash keyed by master row, cleared
 * on a reset of the source and trimmed when source rows are removed. The rows under a master row
 * are an optional heading row, the records and an optional footer of sums.
 */
#include "common/grid/masterdetailmodel.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/data/money.h"

#include <QBrush>
#include <QFont>
#include <QSqlQuery>

namespace orvo {

namespace {

// internalId: 0 for a master row, master row + 1 for the rows under it.
constexpr quintptr TopLevel = 0;

QFont boldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

} // namespace

MasterDetailModel::MasterDetailModel(TDataSet &master, TdmMain &dm, DetailRows detail, QObject *parent)
    : QAbstractItemModel(parent)
    , m_master(master)
    , m_dm(dm)
    , m_detail(std::move(detail))
{
    // The source's signals are relayed here, so views over this model follow master changes
    // without reading the data set themselves.
    connectSource();
}

void MasterDetailModel::connectSource()
{
    QAbstractItemModel *source = m_master.model();
    // The master rows change only as a whole (opening, refresh, sort); the
    // details read so far belonged to the rows as they stood.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The cache is cleared between beginResetModel and endResetModel, so no view reads details
        // cached for the old rows after the reset has begun.
        beginResetModel();
        m_details.clear();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // Rows come and go only behind the first page, when a long list is counted.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        beginRemoveRows({}, first, last);
        for (auto it = m_details.begin(); it != m_details.end();)
            it = it.key() >= first ? m_details.erase(it) : std::next(it);
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // Field labels are the column titles.
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    // A saved value or a new format of master cells shows in place.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                // A master cell has the same row and column here as in the source, so each changed
                // range maps one to one.
                emit dataChanged(index(from.row(), from.column()), index(to.row(), to.column()), roles);
            });
}

QModelIndex MasterDetailModel::index(int row, int column, const QModelIndex &parent) const
{
    // The column bound comes from the master model for detail rows too, so every level has the
    // same columns.
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, TopLevel) : QModelIndex();
    // A detail item never has children, and rowCount gives 0 for a master item outside column 0,
    // so details hang only under column 0.
    if (parent.internalId() != TopLevel || row >= rowCount(parent))
        return {};
    // Storing master row + 1 keeps 0 free for top level: a detail row under master row 4 gets id
    // 5.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex MasterDetailModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevel)
        return {};
    // The reverse of index(): id 5 gives master row 4, column 0.
    return createIndex(int(child.internalId() - 1), 0, TopLevel);
}

QString MasterDetailModel::masterKey(int row) const
{
    return m_master.valueAt(row, m_detail.masterKeyField).toString();
}

const QList<QSqlRecord> *MasterDetailModel::loadedDetails(int row) const
{
    const auto found = m_details.constFind(row);
    return found == m_details.constEnd() ? nullptr : &found.value();
}

int MasterDetailModel::detailRowCount(const QList<QSqlRecord> &details) const
{
    // With labels and sum columns, 3 records give 5 rows (heading, 3 records, footer); no records
    // give no rows at all, not even the heading.
    return details.isEmpty() ? 0 : int(details.size()) + headingRows() + footerRows();
}

int MasterDetailModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_master.model()->rowCount();
    if (parent.internalId() != TopLevel || parent.column() != 0)
        return 0;
    // Asking for the count reads the details when they are not cached yet.
    return detailRowCount(detailsOf(parent.row()));
}

int MasterDetailModel::columnCount(const QModelIndex &) const
{
    return m_master.model()->columnCount();
}

bool MasterDetailModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    if (parent.internalId() != TopLevel || parent.column() != 0)
        return false;
    const QList<QSqlRecord> *details = loadedDetails(parent.row());
    // A row not read yet claims children so the view can show an expander without reading it; once
    // read, an empty list removes the expander.
    return !details || !details->isEmpty();
}

QString MasterDetailModel::detailStatement() const
{
    // The master key is bound as the first parameter and the condition values follow it, in the
    // order of the placeholders; extraColumns are read but never shown, because data() looks only
    // at columns.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg((m_detail.columns + m_detail.extraColumns).join(QStringLiteral(", ")), m_detail.table,
                           m_detail.keyColumn);
    if (!m_detail.condition.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(m_detail.condition);
    if (!m_detail.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_detail.orderBy;
    return sql;
}

const QList<QSqlRecord> &MasterDetailModel::detailsOf(int row) const
{
    if (const QList<QSqlRecord> *loaded = loadedDetails(row))
        return *loaded;
    // Read when the view first asks how many rows there are under it, which
    // it does only for an expanded row; the rows come as they are, so
    // nothing is inserted.
    QList<QSqlRecord> details;
    try {
        QSqlQuery rows = m_dm.exec(detailStatement(), QVariantList{masterKey(row)} + m_detail.conditionValues);
        while (rows.next())
            details << rows.record();
    } catch (const DbError &error) {
        // Shown as a master row without details; the next refresh reads them again.
        qWarning("detail rows not read: %s", error.what());
    }
    // The list is cached even when it is empty or the read failed, so the same master row is not
    // queried again until the cache is cleared.
    return *m_details.insert(row, details);
}

QVariant MasterDetailModel::headingData(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // labels.value gives an empty text for a column beyond the labels.
        return m_detail.labels.value(column);
    case Qt::FontRole:
        return boldFont();
    case Qt::BackgroundRole:
        return QBrush(QColor(0xe4, 0xec, 0xf5));
    case Qt::ToolTipRole:
        return m_detail.heading;
    default:
        return {};
    }
}

QVariant MasterDetailModel::footerData(const QList<QSqlRecord> &details, int column, int role) const
{
    if (role == Qt::FontRole)
        return boldFont();
    if (role != Qt::DisplayRole)
        return {};
    if (column == 0)
        return m_detail.sumCaption;
    const QString field = m_detail.columns.value(column);
    if (!m_detail.sumColumns.contains(field))
        return {};
    const FieldFormat format = m_detail.formats.value(field);
    // Money columns are added as Money so the total stays exact; every other format is added as
    // double and formatted afterwards.
    if (format == FieldFormat::Money) {
        Money sum;
        for (const QSqlRecord &row : details)
            sum = sum + Money::fromField(row.value(field)).value_or(Money());
        return sum.toDisplayText();
    }
    double sum = 0;
    for (const QSqlRecord &row : details)
        sum += row.value(field).toDouble();
    return FieldDisplayText(sum, format);
}

QVariant MasterDetailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == TopLevel)
        return m_master.model()->index(index.row(), index.column()).data(role);
    const QList<QSqlRecord> *details = loadedDetails(int(index.internalId() - 1));
    // Details not read yet, and columns beyond the detail columns, show empty.
    if (!details || index.column() >= m_detail.columns.size())
        return {};
    if (index.row() < headingRows())
        return headingData(index.column(), role);
    const QString field = m_detail.columns.at(index.column());
    const FieldFormat format = m_detail.formats.value(field);
    // Alignment is answered before the footer check, so a footer sum in a money column is
    // right-aligned too.
    if (role == Qt::TextAlignmentRole && format == FieldFormat::Money)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // With a heading row, index row 1 is record 0; with 3 records, index row 4 falls past them and
    // is the footer.
    const int at = index.row() - headingRows();
    if (at >= details->size())
        return footerData(*details, index.column(), role);
    const QVariant value = details->at(at).value(field);
    if (role == Qt::DisplayRole)
        return FieldDisplayText(value, format);
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(0xf7, 0xf9, 0xfc));
    return {};
}

QVariant MasterDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_master.model()->headerData(section, orientation, role);
}

Qt::ItemFlags MasterDetailModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Heading and footer rows are enabled but not selectable, so a selection lands only on master
    // rows and records.
    if (index.internalId() != TopLevel && !detailAt(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int MasterDetailModel::masterRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // A detail index resolves to its master row, which lets choosing a detail row move the data
    // set's current row as well.
    return index.internalId() == TopLevel ? index.row() : int(index.internalId() - 1);
}

std::optional<QSqlRecord> MasterDetailModel::detailAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == TopLevel || index.row() < headingRows())
        return std::nullopt;
    const QList<QSqlRecord> *details = loadedDetails(int(index.internalId() - 1));
    const int at = index.row() - headingRows();
    if (!details || at >= details->size())
        return std::nullopt;
    return details->at(at);
}

QVariant MasterDetailModel::detailKeyAt(const QModelIndex &index) const
{
    const std::optional<QSqlRecord> detail = detailAt(index);
    // When no detailKey is configured, every row gives an invalid value.
    return detail && !m_detail.detailKey.isEmpty() ? detail->value(m_detail.detailKey) : QVariant();
}

QModelIndex MasterDetailModel::detailIndex(int masterRow, const QVariant &detailKey)
{
    const QModelIndex master = index(masterRow, 0);
    if (!master.isValid() || m_detail.detailKey.isEmpty())
        return {};
    const QList<QSqlRecord> &details = detailsOf(masterRow);
    for (int at = 0; at < details.size(); ++at)
        if (details.at(at).value(m_detail.detailKey) == detailKey)
            return index(at + headingRows(), 0, master);
    return {};
}

void MasterDetailModel::reloadDetails()
{
    beginResetModel();
    m_details.clear();
    endResetModel();
}

void MasterDetailModel::setDetailCondition(const QString &condition, const QVariantList &values)
{
    // The new condition and its values replace the old pair together; the values must match the
    // placeholders in the condition.
    m_detail.condition = condition;
    m_detail.conditionValues = values;
    reloadDetails();
}

} // namespace orvo
