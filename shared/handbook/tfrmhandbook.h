#pragma once

#include "common/data/dataset.h"
#include "common/kit/listscreen.h"
#include "shared/handbook/handbookstore.h"
#include "shared/handbook/tfrmlinkman.h"

#include <optional>

class QAbstractItemView;
class QAction;
class QActionGroup;
class QItemSelectionModel;
class QLineEdit;
class QListView;
class QMenu;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvo::handbook {

class LinkmanListModel;

// The personal address book: the owner's groups and categories on the left,
// the entries of the chosen node on the right in four view styles over one
// model and one selection.
class Tfrmhandbook : public ListScreen
{
    Q_OBJECT
public:
    enum class ViewStyle { LargeIcons, SmallIcons, List, Details };

    Tfrmhandbook(const ScreenContext &context, HandbookClient client, QWidget *parent = nullptr);
    ~Tfrmhandbook() override;

    // Loads the tree, which selects the root and so lists the whole book.
    void FormCreate();
    void setcontrol(const Permissions &permissions) override;

    QString owner() const { return m_owner; }
    QTreeWidget *tvwType() const { return m_tree; }
    // The view of a style: three list views and a table, one model, one selection.
    QAbstractItemView *view(ViewStyle style) const;
    QAbstractItemView *currentView() const { return view(m_style); }
    QListView *listView(ViewStyle style) const { return m_lists[qMin(int(style), 2)]; }
    QTableView *detailView() const { return m_details; }
    QItemSelectionModel *selection() const { return m_selection; }
    QLineEdit *nameBox() const { return m_nameBox; }
    QMenu *treePopup() const { return m_treePopup; }
    QMenu *listPopup() const { return popup(); }
    TDataSet &dstlist() { return m_dstlist; }
    ViewStyle viewStyle() const { return m_style; }
    // The entry numbers of the selected rows, last row first.
    QList<int> selectedEntries() const;
    std::optional<int> copiedEntry() const { return m_copied; }

    // Helpers of the tree for the commands and the tests.
    QTreeWidgetItem *rootNode() const;
    NodeLevel levelOf(const QTreeWidgetItem *node) const;
    int numberOf(const QTreeWidgetItem *node) const;

public slots:
    void refreshTree();
    void refreshList();
    void addNode();
    void renameNode();
    void deleteNode();
    void addEntry();
    void modifyEntry();
    void deleteEntries();
    void copyEntry();
    void pasteEntry();
    void showLargeIcons();
    void showSmallIcons();
    void showList();
    void showDetails();
    void searchName();

private:
    void buildCommands();
    void buildViews();
    void setViewStyle(ViewStyle style);
    void treePopupRequested(const QPoint &at);
    void nodeEdited(QTreeWidgetItem *node);
    QTreeWidgetItem *addTreeNode(QTreeWidgetItem *parent, const QString &name, int number);
    void loadList();
    void updatePasteCommands();
    QList<BookNode> categoriesForDialog();

    HandbookClient m_client;
    QString m_owner;
    QActionGroup *m_styleGroup = nullptr;
    TDataSet m_dstlist{m_context.dm};
    LinkmanListModel *m_model = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListView *m_lists[3] = {};
    QTableView *m_details = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QMenu *m_treePopup = nullptr;
    ViewStyle m_style = ViewStyle::LargeIcons;
    std::optional<int> m_copied;
    bool m_loadingTree = false;
};

} // namespace orvo::handbook
