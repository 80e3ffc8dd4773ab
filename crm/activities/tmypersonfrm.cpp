/*
 * A dialog for picking an employee: a department tree in a QStandardItemModel filled from
 * LoadCodeTree, beside a grid bound to the m_employees data set. FormCreate has to succeed before
 * the dialog is shown, because it fills the tree and the first employee list. Clicking a tree node
 * reopens m_employees with a department-code prefix, and OK accepts only when the list is open and
 * not empty. PickEmployee runs these steps in order and reads the name on the grid's current row.
 */
#include "crm/activities/tmypersonfrm.h"

#include "common/data/codetree.h"
#include "common/data/dberror.h"
#include "common/data/organisation.h"
#include "common/grid/gridbinding.h"
#include "common/ui/messageseam.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace orvo::crm {

TMyPersonFrm::TMyPersonFrm(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TFrm_bassDialogs(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_employees(dm)
    , m_departments(new QStandardItemModel(this))
    , m_tree(new QTreeView)
    , m_grid(new QTableView)
{
    setWindowTitle(QStringLiteral("人事信息"));
    setPanelSize(QSize(480, 340));
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setModel(m_departments);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *splitter = new QSplitter(contentArea());
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    // Extra width goes to the grid side.
    splitter->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    BindView(m_employees, m_grid);
    connect(m_tree, &QTreeView::clicked, this, &TMyPersonFrm::treeClick);
    connect(OKBtn(), &QPushButton::clicked, this, &TMyPersonFrm::OKBtnClick);
}

TMyPersonFrm::~TMyPersonFrm()
{
    // The grid reads the data set, which goes before the widget's children.
    delete m_grid;
}

bool TMyPersonFrm::FormCreate()
{
    try {
        // The organisation row is read first, because its dwmc becomes the text of the tree root.
        const Organisation organisation = ReadOrganisation(m_dm);
        if (!organisation.exists) {
            // What the user typed in the dialog beneath stays: only the picker is given up.
            m_messages.ShowInfo(QStringLiteral("系统找不到单位记录，数据库已严重出错，请与开发商联系！"));
            return false;
        }
        const CodeTree departments
            = LoadCodeTree(m_dm, {QStringLiteral("bmjl"), QStringLiteral("bmbh"), QStringLiteral("bmmc")}, CodeScheme{});
        // FillCodeTreeModel returns the root node, which is selected and expanded so the first
        // level of departments is visible.
        QStandardItem *root = FillCodeTreeModel(*m_departments, departments, organisation.dwmc, QStringLiteral("0"));
        m_tree->setCurrentIndex(root->index());
        m_tree->expand(root->index());
        // An empty code means no filter, so every employee is listed at first.
        listEmployees({});
        return true;
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        return false;
    }
}

void TMyPersonFrm::listEmployees(const QString &departmentCode)
{
    m_employees.close();
    // The list is closed before its statement changes.
    if (departmentCode.isEmpty())
        m_employees.setCommandText(QStringLiteral("SELECT xm FROM rsxx_View"));
    else
        m_employees.setCommandText(QStringLiteral("SELECT xm FROM rsxx_View WHERE bmbh LIKE ?"),
                                   {departmentCode + QLatin1Char('%')});
    // The label is set again after each new statement.
    m_employees.setFieldLabel(QStringLiteral("xm"), QStringLiteral("姓名"));
    m_employees.open();
}

void TMyPersonFrm::treeClick(const QModelIndex &index)
{
    // The root (the organisation) lists everybody.
    const bool root = index.data(LevelRole).toInt() == 0;
    try {
        listEmployees(root ? QString() : index.data(CodeRole).toString());
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

QString TMyPersonFrm::selectedName() const
{
    return m_employees.value(QStringLiteral("xm")).toString();
}

void TMyPersonFrm::OKBtnClick()
{
    // With a closed or empty list, the message is shown and the dialog stays open.
    if (!m_employees.active() || m_employees.isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("您没有选中我方人员！"));
        return;
    }
    accept();
}

std::optional<QString> PickEmployee(TdmMain &dm, MessageSeam &messages, QWidget *parent)
{
    TMyPersonFrm picker(dm, messages, parent);
    // When FormCreate fails, the dialog is never executed; the failure has already been reported
    // inside it.
    if (!picker.FormCreate() || messages.ExecDialog(picker) != QDialog::Accepted)
        return std::nullopt;
    // The name is read after exec returns but before the picker is destroyed, at the end of this
    // scope.
    return picker.selectedName();
}

} // namespace orvo::crm
