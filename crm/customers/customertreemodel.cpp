#include "crm/customers/customertreemodel.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"

#include <QBrush>
#include <QFont>
#include <QSqlQuery>

namespace orvo::crm {

namespace {

// internalId: 0 for a customer row, customer row + 1 for the rows under it.
constexpr quintptr TopLevel = 0;
constexpr int HeadingRows = 1;

const QStringList &linkerLabels()
{
    static const QStringList labels{QStringLiteral("编号"),     QStringLiteral("联系人"),   QStringLiteral("生日"),
                                    QStringLiteral("电话"),     QStringLiteral("移动电话"), QStringLiteral("家庭电话"),
                                    QStringLiteral("爱好"),     QStringLiteral("职位"),     QStringLiteral("电子邮件"),
                                    QStringLiteral("个人网站"), QStringLiteral("备注信息")};
    return labels;
}

} // namespace

const QStringList &CustomerTreeModel::linkerColumns()
{
    static const QStringList columns{QStringLiteral("idnum"), QStringLiteral("personname"), QStringLiteral("birth"),
                                     QStringLiteral("tel"),   QStringLiteral("handphone"),  QStringLiteral("ftel"),
                                     QStringLiteral("love"),  QStringLiteral("ocupy"),      QStringLiteral("email"),
                                     QStringLiteral("web"),   QStringLiteral("bz")};
    return columns;
}

CustomerTreeModel::CustomerTreeModel(TDataSet &customers, TdmMain &dm, QObject *parent)
    : QAbstractItemModel(parent)
    , m_customers(customers)
    , m_dm(dm)
{
    connectSource();
}

void CustomerTreeModel::connectSource()
{
    QAbstractItemModel *source = m_customers.model();
    // Rows fetched at the end come in as they are. Anything else the source
    // does is taken as a new start once it is done, when the source is whole again.
    const auto restart = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(source, &QAbstractItemModel::modelReset, this, restart);
    connect(source, &QAbstractItemModel::layoutChanged, this, restart);
    connect(source, &QAbstractItemModel::rowsRemoved, this, restart);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        emit dataChanged(index(from.row(), from.column()), index(to.row(), to.column()));
    });
    // Field labels are the column titles.
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

QModelIndex CustomerTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, TopLevel) : QModelIndex();
    if (parent.internalId() != TopLevel || row >= rowCount(parent))
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex CustomerTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevel)
        return {};
    return createIndex(int(child.internalId() - 1), 0, TopLevel);
}

QString CustomerTreeModel::customerNo(int row) const
{
    return m_customers.valueAt(row, QStringLiteral("idnum")).toString();
}

const QList<QSqlRecord> *CustomerTreeModel::loadedLinkers(int row) const
{
    // The view asks this of every row it lays out; nothing expanded, nothing to look up.
    if (m_linkers.isEmpty())
        return nullptr;
    const auto found = m_linkers.constFind(customerNo(row));
    return found == m_linkers.constEnd() ? nullptr : &found.value();
}

int CustomerTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_customers.model()->rowCount();
    if (parent.internalId() != TopLevel || parent.column() != 0)
        return 0;
    const QList<QSqlRecord> *linkers = loadedLinkers(parent.row());
    return linkers && !linkers->isEmpty() ? int(linkers->size()) + HeadingRows : 0;
}

int CustomerTreeModel::columnCount(const QModelIndex &) const
{
    return m_customers.model()->columnCount();
}

bool CustomerTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    if (parent.internalId() != TopLevel || parent.column() != 0)
        return false;
    const QList<QSqlRecord> *linkers = loadedLinkers(parent.row());
    return !linkers || !linkers->isEmpty();
}

bool CustomerTreeModel::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_customers.model()->canFetchMore({});
    return parent.internalId() == TopLevel && !loadedLinkers(parent.row());
}

void CustomerTreeModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) {
        // Growing steps: the tree lays out all rows read so far after each step.
        QAbstractItemModel *source = m_customers.model();
        const int target = qMax(2 * source->rowCount(), 256);
        while (source->rowCount() < target && source->canFetchMore({}))
            source->fetchMore({});
        return;
    }
    if (!canFetchMore(parent))
        return;
    QList<QSqlRecord> linkers;
    try {
        QSqlQuery rows = m_dm.exec(QStringLiteral("SELECT %1, linkid FROM linker WHERE idnum = ? ORDER BY personname")
                                       .arg(linkerColumns().join(QStringLiteral(", "))),
                                   {customerNo(parent.row())});
        while (rows.next())
            linkers << rows.record();
    } catch (const DbError &error) {
        // Shown as a customer without contacts; the next refresh reads them again.
        qWarning("contact persons not read: %s", error.what());
    }
    if (linkers.isEmpty()) {
        m_linkers.insert(customerNo(parent.row()), linkers);
        return;
    }
    const QModelIndex first = index(parent.row(), 0);
    beginInsertRows(first, 0, int(linkers.size()) - 1 + HeadingRows);
    m_linkers.insert(customerNo(parent.row()), linkers);
    endInsertRows();
}

QVariant CustomerTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == TopLevel)
        return m_customers.model()->index(index.row(), index.column()).data(role);
    const QList<QSqlRecord> *linkers = loadedLinkers(int(index.internalId() - 1));
    if (!linkers || index.column() >= linkerColumns().size())
        return {};
    if (index.row() < HeadingRows) {
        if (role == Qt::DisplayRole)
            return linkerLabels().at(index.column());
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xe4, 0xec, 0xf5));
        if (role == Qt::ToolTipRole)
            return QStringLiteral("客户联系人");
        return {};
    }
    const QSqlRecord &linker = linkers->at(index.row() - HeadingRows);
    const QVariant value = linker.value(linkerColumns().at(index.column()));
    if (role == Qt::DisplayRole)
        return FieldDisplayText(value);
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(0xf7, 0xf9, 0xfc));
    return {};
}

QVariant CustomerTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_customers.model()->headerData(section, orientation, role);
}

Qt::ItemFlags CustomerTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() != TopLevel && index.row() < HeadingRows)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int CustomerTreeModel::customerRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    return index.internalId() == TopLevel ? index.row() : int(index.internalId() - 1);
}

std::optional<QSqlRecord> CustomerTreeModel::linkerAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == TopLevel || index.row() < HeadingRows)
        return std::nullopt;
    const QList<QSqlRecord> *linkers = loadedLinkers(int(index.internalId() - 1));
    if (!linkers || index.row() - HeadingRows >= linkers->size())
        return std::nullopt;
    return linkers->at(index.row() - HeadingRows);
}

void CustomerTreeModel::reloadLinkers()
{
    beginResetModel();
    m_linkers.clear();
    endResetModel();
}

} // namespace orvo::crm
