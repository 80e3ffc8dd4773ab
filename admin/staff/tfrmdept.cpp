/*
 * Shows the organisation and its departments as one tree that is always fully open, and runs the
 * department commands on the chosen node. Each node carries its code in CodeRole and its level in
 * LevelRole; level 0 is the organisation, with code "0". New, modify and delete write through the
 * deptstore functions and then change the model in place, without rereading. Refresh rebuilds the
 * whole model. The organisation node is edited with TfrmCompany and cannot be deleted.
 */
#include "admin/staff/tfrmdept.h"

#include "admin/staff/deptstore.h"
#include "admin/staff/tfrmcompany.h"
#include "admin/staff/tfrmdeptedit.h"
#include "common/data/dberror.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvo::admin {

Tfrmdept::Tfrmdept(const ScreenContext &context, QWidget *parent)
    : ListScreen(context, QStringLiteral("部门管理"), parent)
    , m_model(new QStandardItemModel(this))
    , m_tvwdept(new QTreeView(this))
{
    setObjectName(QStringLiteral("Tfrmdept"));
    setWindowTitle(QStringLiteral("部门设置管理"));
    keepBarLayout();
    setCommands(new ScreenCommands(this,
                                   {
                                       {"refresh", "部门刷新", &Tfrmdept::RefreshData},
                                       {"new", "新建部门", &Tfrmdept::btnnewClick},
                                       {"modify", "部门修改", &Tfrmdept::btnmodifyClick},
                                       {"delete", "部门删除", &Tfrmdept::btndeleteClick},
                                       {"exit", "退出部门管理", &Tfrmdept::btnexitClick},
                                   }),
                {{"refresh", "|", "new", "modify", "delete", "|", "exit"},
                 {"refresh", "|", "new", "modify", "delete"},
                 {"refresh", "|", "new", "modify", "delete"}});

    m_tvwdept->setObjectName(QStringLiteral("tvwdept"));
    m_tvwdept->setModel(m_model);
    m_tvwdept->header()->hide();
    // Read-only and not collapsible. With expandAll in RefreshData, every level stays visible.
    m_tvwdept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvwdept->setRootIsDecorated(false);
    m_tvwdept->setItemsExpandable(false);
    // The tree is always fully open: no expand buttons.
    m_tvwdept->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    m_tvwdept->setIndentation(23);
    commands()->attachPopup(m_tvwdept);
    AddRecordHistoryItem(popup(), m_context.navigator, [this] { return departmentHistory(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tvwdept);
}

Tfrmdept::~Tfrmdept() = default;

void Tfrmdept::FormCreate()
{
    RefreshData();
}

void Tfrmdept::RefreshData()
{
    // Cleared first, so a refused read leaves an empty tree rather than the old one.
    m_model->clear();
    try {
        const DeptTree tree = ReadDeptTree(m_context.dm);
        if (!tree.organisation.exists) {
            // Nothing to hang departments on; the program goes on without them.
            m_context.messages.ShowInfo(MissingOrganisationText);
            return;
        }
        const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
        QStandardItem *root
            = FillCodeTreeModel(*m_model, tree.departments, tree.organisation.dwmc, OrganisationCode, icon, icon);
        m_tvwdept->expandAll();
        // The root is selected so that "新建部门" works at once and adds a top-level department.
        m_tvwdept->setCurrentIndex(root->index());
    } catch (const DbError &error) {
        // Cleared again so that no partly filled tree remains after a failure.
        m_model->clear();
        ReportRefusal(m_context.messages, error);
    }
}

QStandardItem *Tfrmdept::selectedNode() const
{
    const QModelIndex current = m_tvwdept->currentIndex();
    return current.isValid() ? m_model->itemFromIndex(current) : nullptr;
}

void Tfrmdept::btnnewClick()
{
    QStandardItem *parent = selectedNode();
    if (!parent) {
        m_context.messages.ShowInfo(QStringLiteral("请选择需要增加下级部门的节点！"));
        return;
    }
    // Refused here without asking the database. A node at the deepest level of DeptScheme can have
    // no child.
    if (parent->data(LevelRole).toInt() >= DeptScheme().maxDepth) {
        m_context.messages.ShowInfo(QStringLiteral("部门级数最大只能到5级，不能再增加下级部门！"));
        return;
    }
    const QString parentCode = parent->data(CodeRole).toString();
    const DeptChange proposed = NextDeptCode(m_context.dm, parentCode);
    if (!proposed.done) {
        m_context.messages.ShowInfo(proposed.message);
        return;
    }
    // The dialog shows the proposed code. The code that InsertDept stores can differ from it.
    TfrmDeptEdit dialog(m_context.messages, proposed.code, QString(), this);
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Another workstation may have taken the proposed code meanwhile; the
    // stored code is the one the node gets.
    const DeptChange stored = InsertDept(m_context.dm, parentCode, dialog.deptName());
    if (!stored.done) {
        m_context.messages.ShowError(stored.message);
        return;
    }
    auto *node = new QStandardItem(parent->icon(), dialog.deptName());
    node->setData(stored.code, CodeRole);
    // The level is taken from the stored code, so a later New on this node checks the right depth.
    node->setData(DeptScheme().levelOf(stored.code), LevelRole);
    parent->appendRow(node);
    m_tvwdept->expand(parent->index());
    m_tvwdept->setCurrentIndex(node->index());
}

std::optional<RecordHistoryRequest> Tfrmdept::departmentHistory()
{
    std::optional<RecordHistoryRequest> request;
    QStandardItem *node = selectedNode();
    if (!node)
        return request;
    // The organisation row is read only and is found by its table xtsydw, which has no key.
    if (node->data(LevelRole).toInt() == 0) {
        // The organisation row: its changes, read only.
        request = RecordHistoryRequest{{QStringLiteral("xtsydw")}, QString(), node->text()};
        return request;
    }
    const QString code = node->data(CodeRole).toString();
    // Restoring a value reruns RefreshData, so the tree shows the restored name.
    request = RecordHistoryOf(DeptRecords(), code, QStringLiteral("2001001"), [this] { RefreshData(); });
    request->title = QStringLiteral("%1 %2").arg(code, node->text());
    request->headings = {{QStringLiteral("bmbh"), QStringLiteral("部门编号")}, {QStringLiteral("bmmc"), QStringLiteral("部门名称")}};
    return request;
}

void Tfrmdept::btnmodifyClick()
{
    QStandardItem *node = selectedNode();
    if (!node)
        return;
    if (node->data(LevelRole).toInt() == 0) {
        Organisation organisation;
        try {
            // The row is read again rather than taken from the node, so the dialog gets all four
            // fields, not only the name.
            organisation = ReadOrganisation(m_context.dm);
        } catch (const DbError &error) {
            ReportRefusal(m_context.messages, error);
            return;
        }
        if (!organisation.exists) {
            m_context.messages.ShowInfo(MissingOrganisationText);
            return;
        }
        TfrmCompany dialog(m_context.dm, m_context.messages, organisation, this);
        if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
            node->setText(dialog.organisation().dwmc);
        return;
    }
    const QString code = node->data(CodeRole).toString();
    TfrmDeptEdit dialog(m_context.messages, code, node->text(), this);
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    const DeptChange renamed = RenameDept(m_context.dm, code, dialog.deptName());
    if (!renamed.done) {
        m_context.messages.ShowError(renamed.message);
        return;
    }
    node->setText(dialog.deptName());
}

void Tfrmdept::btndeleteClick()
{
    QStandardItem *node = selectedNode();
    if (!node)
        return;
    if (node->data(LevelRole).toInt() == 0) {
        m_context.messages.ShowInfo(QStringLiteral("不能删除单位！"));
        return;
    }
    if (!m_context.messages.AskConfirm(QStringLiteral("真的删除吗？")))
        return;
    const DeptChange deleted = DeleteDept(m_context.dm, node->data(CodeRole).toString());
    if (!deleted.done) {
        m_context.messages.ShowInfo(deleted.message);
        return;
    }
    // Removes the node together with its sub-nodes under its parent's index, or at the top level
    // when it has no parent.
    m_model->removeRow(node->row(), node->parent() ? node->parent()->index() : QModelIndex());
}

} // namespace orvo::admin
