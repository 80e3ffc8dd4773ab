#pragma once

#include "common/data/dataset.h"
#include "common/kit/recordhistory.h"
#include "shared/operators/operatorstore.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QTableView;
class QTextDocument;
class QTreeWidgetItem;

namespace orvo {

class MessageSeam;
class Navigator;
class PermissionTree;
class TdmMain;

// What both operator screens are made of: the operator grid dbgOperator on
// the left, the permission tree tvwPermission on the right, and every command
// on them. The screens add their own bars and menus around it.
class OperatorPanel : public QWidget
{
    Q_OBJECT
public:
    // The commands; their captions are the client's.
    struct Commands
    {
        QAction *refresh;
        QAction *add;
        QAction *remove;
        QAction *lock; // its caption follows the current operator
        QAction *password;
        QAction *grantAll;
        QAction *denyAll;
        QAction *print;
    };

    OperatorPanel(TdmMain &dm, MessageSeam &messages, OperatorClient client, QWidget *parent = nullptr);
    ~OperatorPanel() override;

    OperatorClient client() const { return m_client; }
    const Commands &commands() const { return m_commands; }
    QTableView *dbgOperator() const { return m_grid; }
    PermissionTree *tvwPermission() const { return m_tree; }
    TDataSet &operators() { return m_operators; }

    // Opening the screen: the tree, then the list, then the first operator's
    // grants. A tree without its definitions asks for the program's end.
    void openScreen();
    // Builds the tree; false (after saying why) when definitions are missing.
    bool LoadPermission();
    // Shows the grants of `czy` on the permission nodes; throws DbError.
    void SetPermission(const QString &czy);

    bool hasOperator() const;
    QString currentOperator() const;

    // The pop-up menu of the grid, opened at the mouse.
    // The grid's popup; with a navigator it ends with "修改历史" of the chosen operator.
    void setGridMenu(QMenu *menu, const Navigator *navigator = nullptr);
    QMenu *treeMenu() const { return m_treeMenu; }

    // The print-out of the tree: the current operator's name, then each node.
    std::unique_ptr<QTextDocument> permissionDocument() const;

public slots:
    void Refresh();
    void AddOperator();
    void DeleteOperator();
    void LockOperator();
    void SetPassword();
    void TogglePermission();
    void GrantAll();
    void DenyAll();
    void PrintPermissions();

signals:
    void terminateRequested();

private:
    void operatorChanged(int row);
    // The chosen operator and his permission codes, read only: a change of
    // either is made with the screen's own commands.
    std::optional<RecordHistoryRequest> operatorHistory();
    void fitColumns();
    bool currentValid() const;
    bool refusedForOtherModules(const QString &czy, const QString &message);
    bool toggle(QTreeWidgetItem *node);
    void applyToAll(bool grant);
    QString askPdfFile();

    TdmMain &m_dm;
    MessageSeam &m_messages;
    OperatorClient m_client;
    TDataSet m_operators;
    QTableView *m_grid;
    PermissionTree *m_tree;
    Commands m_commands;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_treeMenu;
};

} // namespace orvo
