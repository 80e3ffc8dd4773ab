/*
 * The address-book screen: a tree of the root, groups and categories on the left, and four views
 * on the right (large icons, small icons, list, details) stacked over one proxy model and one
 * selection model on the entry data set. Making a tree node current reopens the data set with that
 * node's statement. Tree edits and entry commands go through the handbookstore functions, then
 * reload the tree or the list. m_loadingTree and signal blockers keep the tree's own rebuilding
 * and programmatic edits from reaching loadList or nodeEdited. FormCreate applies the permissions
 * and then loads the tree, which ends by loading the list.
 */
#include "shared/handbook/tfrmhandbook.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"
#include "shared/handbook/linkmanlistmodel.h"

#include <QActionGroup>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <functional>

namespace orvo::handbook {

namespace {

// A node's group or category number; the root holds 0.
constexpr int NumberRole = Qt::UserRole + 1;
// The name as the database holds it, to put back when a rename is refused.
constexpr int SavedNameRole = Qt::UserRole + 2;

// Widths of the detail view's columns 1 to 18, the eighteen columns after the hidden entry number;
// loadList sets them again after every opening.
const int DetailWidths[] = {87, 108, 130, 87, 65, 65, 54, 130, 65, 87, 65, 65, 65, 65, 65, 87, 87, 130};

// The in-place editor of a group's or category's name takes no more than
// the column holds.
class NodeNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor is limited; any other editor is returned as it was made.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(NodeNameLength);
        return editor;
    }
};

// An item of a list view is the size of its cell, whatever its name.
class FixedCellDelegate : public QStyledItemDelegate
{
public:
    FixedCellDelegate(const QSize &size, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_size(size)
    {}

    // Ignores the name, so every item reports the same size, as setUniformItemSizes expects.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return m_size; }

private:
    QSize m_size;
};

// A list view that does not add up the rectangles of a large selection one
// by one (thousands of names chosen by the search): it repaints what it shows,
// and nothing while another view is shown.
class EntryListView : public QListView
{
public:
    using QListView::QListView;

protected:
    QRegion visualRegionForSelection(const QItemSelection &selection) const override
    {
        if (!isVisible())
            return {};
        // Ranges are summed as they stand: two ranges of 200 and 100 rows give 300, more than 256,
        // so the whole viewport is repainted.
        qsizetype rows = 0;
        for (const QItemSelectionRange &range : selection)
            rows += range.height();
        if (rows > ManyRows)
            return viewport()->rect();
        return QListView::visualRegionForSelection(selection);
    }

private:
    static constexpr qsizetype ManyRows = 256;
};

ScreenCommands::Layout commandLayout()
{
    // Three layouts for setCommands; each id must be one declared in buildCommands, and "|" stands
    // between groups, as it does in the tree popup.
    return {{"new", "modify", "delete", "|", "query", "refresh", "largeIcons", "smallIcons", "list", "details", "copy",
             "paste"},
            {"new", "modify", "delete", "|", "refresh", "|", "largeIcons", "smallIcons", "list", "details", "|", "copy",
             "paste"},
            {"refreshList", "|", "addEntry", "modifyEntry", "deleteEntry", "|", "copyEntry", "pasteEntry"}};
}

} // namespace

Tfrmhandbook::Tfrmhandbook(const ScreenContext &context, HandbookClient client, QWidget *parent)
    : ListScreen(context, QStringLiteral("通信录管理"), parent)
    , m_client(client)
    , m_owner(context.dm.session.LoginEmployeeNo)
{
    setObjectName(QStringLiteral("Tfrmhandbook"));
    setWindowTitle(QStringLiteral("通信录管理系统"));
    // The bar layout is kept only in the Admin client.
    if (m_client == HandbookClient::Admin)
        keepBarLayout();
    // Keyed on lxrbh, so keyValuesAt(row).value(0) is a row's entry number everywhere below.
    m_dstlist.setKeyFields({QStringLiteral("lxrbh")});
    // Labels and headings are paired by index, so EntryListHeadings() needs at least as many items
    // as EntryListColumns().
    for (int i = 0; i < EntryListColumns().size(); ++i)
        m_dstlist.setFieldLabel(EntryListColumns().at(i), EntryListHeadings().at(i));
    // Views first: buildCommands attaches its popups to them.
    buildViews();
    buildCommands();
}

Tfrmhandbook::~Tfrmhandbook()
{
    // The views read the data set's model, which goes before the widget's children.
    for (QListView *list : m_lists)
        delete list;
    delete m_details;
}

QAbstractItemView *Tfrmhandbook::view(ViewStyle style) const
{
    if (style == ViewStyle::Details)
        return m_details;
    // Relies on LargeIcons, SmallIcons and List being 0, 1 and 2, the order in which buildViews
    // fills m_lists.
    return m_lists[int(style)];
}

void Tfrmhandbook::buildViews()
{
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvwType"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    // Renaming starts only from the edit key or a click on the already selected node.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tree->setItemDelegate(new NodeNameDelegate(m_tree));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setToolTip(QStringLiteral("在目录上点右键增加、修改或删除组和类别"));
    m_tree->setMinimumWidth(120);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &Tfrmhandbook::treePopupRequested);
    // Reloading while refreshTree rebuilds would list the tree half built; refreshTree loads the
    // list once itself at the end.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_loadingTree)
            loadList();
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &Tfrmhandbook::nodeEdited);

    m_model = new LinkmanListModel(this);
    m_model->setSourceModel(m_dstlist.model());
    // One selection shared by all four views, so switching views keeps what is chosen.
    m_selection = new QItemSelectionModel(m_model, this);

    // With a line height of 16, the large-icon cell is 84 by 70 (32 + 32 + 6), and the small-icon
    // and list cells are 118 by 20.
    const int lineHeight = fontMetrics().height();
    const struct
    {
        const char *name;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int icon;
        QSize cell;
    } styles[] = {
        {"lvwLinkman", QListView::IconMode, QListView::LeftToRight, 32, QSize(84, 32 + 2 * lineHeight + 6)},
        {"lvwLinkmanSmall", QListView::ListMode, QListView::LeftToRight, 16, QSize(118, qMax(18, lineHeight + 4))},
        {"lvwLinkmanList", QListView::ListMode, QListView::TopToBottom, 16, QSize(118, qMax(18, lineHeight + 4))},
    };
    for (int i = 0; i < 3; ++i) {
        auto *list = new EntryListView;
        list->setObjectName(QString::fromLatin1(styles[i].name));
        list->setModel(m_model);
        list->setSelectionModel(m_selection);
        list->setViewMode(styles[i].mode);
        list->setFlow(styles[i].flow);
        list->setWrapping(true);
        // Only icon mode sets the name under its icon, where it may take two lines.
        list->setWordWrap(styles[i].mode == QListView::IconMode);
        list->setIconSize(QSize(styles[i].icon, styles[i].icon));
        // Every entry the same size, so that a long list is laid out
        // without reading its rows; the cell holds the name.
        list->setUniformItemSizes(true);
        // The item is the cell less a margin: an 84 by 70 cell gives 80 by 68.
        list->setItemDelegate(new FixedCellDelegate(styles[i].cell - QSize(4, 2), list));
        list->setGridSize(styles[i].cell);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        m_lists[i] = list;
    }

    m_details = new QTableView;
    m_details->setObjectName(QStringLiteral("lvwLinkmanDetails"));
    m_details->setModel(m_model);
    m_details->setSelectionModel(m_selection);
    m_details->setShowGrid(true);
    m_details->verticalHeader()->hide();
    m_details->verticalHeader()->setDefaultSectionSize(m_details->fontMetrics().height() + 6);
    m_details->horizontalHeader()->setHighlightSections(false);

    // Double-clicking calls modifyEntry, which ignores the clicked index and takes chosenRow from
    // the shared selection.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_lists[0]), static_cast<QAbstractItemView *>(m_lists[1]),
                                    static_cast<QAbstractItemView *>(m_lists[2]), static_cast<QAbstractItemView *>(m_details)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::doubleClicked, this, &Tfrmhandbook::modifyEntry);
    }

    m_stack = new QStackedWidget;
    // Three lists, then details; setViewStyle switches by widget, not by index.
    for (QListView *list : m_lists)
        m_stack->addWidget(list);
    m_stack->addWidget(m_details);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_stack);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({218, 800});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // Matches the largeIcons action that buildCommands checks.
    setViewStyle(ViewStyle::LargeIcons);
}

void Tfrmhandbook::buildCommands()
{
    // Listed in no particular order: commandLayout() and the tree popup place them.
    auto *table = new ScreenCommands(this, {
                                              {"new", "新建...", &Tfrmhandbook::addEntry},
                                              {"modify", "修改信息", &Tfrmhandbook::modifyEntry},
                                              {"delete", "删除纪录", &Tfrmhandbook::deleteEntries},
                                              {"refresh", "刷新通信录...", &Tfrmhandbook::refreshList},
                                              {"largeIcons", "大图标", &Tfrmhandbook::showLargeIcons},
                                              {"smallIcons", "小图标", &Tfrmhandbook::showSmallIcons},
                                              {"list", "列表显示", &Tfrmhandbook::showList},
                                              {"details", "列表详细信息", &Tfrmhandbook::showDetails},
                                              {"copy", "复制", &Tfrmhandbook::copyEntry},
                                              {"paste", "粘切", &Tfrmhandbook::pasteEntry},
                                              {"refreshList", "刷新数据", &Tfrmhandbook::refreshList},
                                              {"addEntry", "增加记录", &Tfrmhandbook::addEntry},
                                              {"modifyEntry", "修改记录", &Tfrmhandbook::modifyEntry},
                                              {"deleteEntry", "删除记录", &Tfrmhandbook::deleteEntries},
                                              {"copyEntry", "复制记录", &Tfrmhandbook::copyEntry},
                                              {"pasteEntry", "粘贴记录", &Tfrmhandbook::pasteEntry},
                                              {"refreshTree", "刷新数据", &Tfrmhandbook::refreshTree},
                                              {"addNode", "增加类别", &Tfrmhandbook::addNode},
                                              {"renameNode", "修改类别", &Tfrmhandbook::renameNode},
                                              {"deleteNode", "删除类别", &Tfrmhandbook::deleteNode},
                                          });
    // Declared but answered by nothing: it stays disabled and says so.
    table->declare({{"query", "万能查询"}});
    m_styleGroup = new QActionGroup(this);
    // In a QActionGroup, which is exclusive unless told otherwise, checking one view action
    // unchecks the others.
    for (const char *id : {"largeIcons", "smallIcons", "list", "details"}) {
        QAction *action = table->action(QString::fromLatin1(id));
        action->setCheckable(true);
        m_styleGroup->addAction(action);
    }
    table->action(QStringLiteral("largeIcons"))->setChecked(true);
    setCommands(table, commandLayout());
    // Popups attach after setCommands, which gives the screen its commands().
    for (QListView *list : m_lists)
        commands()->attachPopup(list);
    commands()->attachPopup(m_details);

    QToolBar *bar = toolBar1();
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("姓名:")));
    m_nameBox = new QLineEdit;
    m_nameBox->setObjectName(QStringLiteral("edtName"));
    m_nameBox->setFixedWidth(200);
    m_nameBox->setToolTip(QStringLiteral("输入姓名的开头，按回车键选中"));
    bar->addWidget(m_nameBox);
    // Enter runs the search; typing alone does nothing.
    connect(m_nameBox, &QLineEdit::returnPressed, this, &Tfrmhandbook::searchName);

    m_treePopup = new QMenu(this);
    // treePopupRequested enables these entries each time before the menu is shown.
    commands()->fill(m_treePopup, {"refreshTree", "|", "addNode", "renameNode", "deleteNode"});
}

void Tfrmhandbook::FormCreate()
{
    // Permissions first, so that refreshTree's list loads under the screen's final controls.
    setcontrol(m_context.permissions);
    refreshTree();
}

void Tfrmhandbook::setcontrol(const Permissions &permissions)
{
    ListScreen::setcontrol(permissions);
    // Whatever the base set, the paste commands are enabled only once an entry has been copied.
    updatePasteCommands();
}

// --- the tree ---

QTreeWidgetItem *Tfrmhandbook::rootNode() const
{
    // refreshTree always adds the root first, as the only top-level item.
    return m_tree->topLevelItem(0);
}

NodeLevel Tfrmhandbook::levelOf(const QTreeWidgetItem *node) const
{
    // Counts the node's ancestors: root 0, group 1, category 2; a null node counts as the root.
    int level = 0;
    for (const QTreeWidgetItem *up = node ? node->parent() : nullptr; up; up = up->parent())
        ++level;
    return NodeLevel(level);
}

int Tfrmhandbook::numberOf(const QTreeWidgetItem *node) const
{
    // A null node gives 0, the root's own number.
    return node ? node->data(0, NumberRole).toInt() : 0;
}

QTreeWidgetItem *Tfrmhandbook::addTreeNode(QTreeWidgetItem *parent, const QString &name, int number)
{
    auto *node = new QTreeWidgetItem;
    node->setText(0, name);
    node->setData(0, NumberRole, number);
    node->setData(0, SavedNameRole, name);
    // The top-level root gets a drive icon, every other node a folder icon; only nodes with a
    // parent are editable, so the root cannot be renamed.
    node->setIcon(0, style()->standardIcon(parent ? QStyle::SP_DirIcon : QStyle::SP_DriveHDIcon));
    if (parent) {
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        parent->addChild(node);
    } else {
        m_tree->addTopLevelItem(node);
    }
    return node;
}

void Tfrmhandbook::refreshTree()
{
    {
        // The inner block ends the flag and the blocker before loadList runs.
        m_loadingTree = true;
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
        // The root is added before the load, so a refused load still leaves it current and its
        // list loaded.
        QTreeWidgetItem *root = addTreeNode(nullptr, QStringLiteral("全部记录"), 0);
        try {
            const BookTree tree = LoadBookTree(m_context.dm, m_owner);
            QHash<int, QTreeWidgetItem *> groups;
            for (const BookNode &group : tree.groups)
                groups.insert(group.number, addTreeNode(root, group.name, group.number));
            // A category whose group did not come back is left out of the tree.
            for (const BookNode &category : tree.categories)
                if (QTreeWidgetItem *group = groups.value(category.group))
                    addTreeNode(group, category.name, category.number);
        } catch (const DbError &error) {
            ReportRefusal(m_context.messages, error);
        }
        m_tree->expandAll();
        m_tree->setCurrentItem(root);
        m_loadingTree = false;
    }
    loadList();
}

void Tfrmhandbook::treePopupRequested(const QPoint &at)
{
    // A right-click on a node makes it current, which reloads the list; one on empty space keeps
    // the current node.
    if (QTreeWidgetItem *node = m_tree->itemAt(at))
        m_tree->setCurrentItem(node);
    const QTreeWidgetItem *node = m_tree->currentItem();
    const NodeLevel level = levelOf(node);
    // Add is offered on the root and on groups, rename and delete on groups and categories; with
    // no current node none of the three is.
    commands()->action(QStringLiteral("addNode"))->setEnabled(node && level != NodeLevel::Category);
    commands()->action(QStringLiteral("renameNode"))->setEnabled(node && level != NodeLevel::Root);
    commands()->action(QStringLiteral("deleteNode"))->setEnabled(node && level != NodeLevel::Root);
    m_treePopup->popup(m_tree->viewport()->mapToGlobal(at));
}

void Tfrmhandbook::addNode()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    const NodeLevel level = levelOf(node);
    std::optional<int> number;
    QString name;
    // On a category neither branch runs, number stays empty and nothing is added.
    if (level == NodeLevel::Root) {
        number = AddGroup(m_context.dm, m_context.messages, m_owner);
        name = QStringLiteral("组%1");
    } else if (level == NodeLevel::Group) {
        number = AddCategory(m_context.dm, m_context.messages, numberOf(node));
        name = QStringLiteral("类别%1");
    }
    if (!number)
        return;
    QTreeWidgetItem *child;
    {
        // Blocked, so the insertion reaches neither nodeEdited nor loadList; the next
        // setCurrentItem is unblocked and lists the new, empty node.
        const QSignalBlocker blocker(m_tree);
        // The same pattern the store uses: group number 7 shows as "组7".
        child = addTreeNode(node, name.arg(*number), *number);
        node->setExpanded(true);
    }
    m_tree->setCurrentItem(child);
    m_tree->scrollToItem(child);
    // The editor opens at once so the default name can be replaced; committing it goes through
    // nodeEdited.
    m_tree->editItem(child);
}

void Tfrmhandbook::renameNode()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (node && levelOf(node) != NodeLevel::Root)
        m_tree->editItem(node);
}

void Tfrmhandbook::nodeEdited(QTreeWidgetItem *node)
{
    // itemChanged fires for any data change, SavedNameRole included, hence the blockers around
    // programmatic changes and the check against the saved name.
    if (m_loadingTree || !node)
        return;
    const QString saved = node->data(0, SavedNameRole).toString();
    const QString typed = node->text(0);
    if (typed == saved)
        return;
    try {
        // False means the node is gone from the database; the tree is rebuilt as it now stands.
        if (RenameNode(m_context.dm, levelOf(node), numberOf(node), typed)) {
            const QSignalBlocker blocker(m_tree);
            node->setData(0, SavedNameRole, typed);
            return;
        }
        // Deleted by another workstation meanwhile: the tree as it is now.
        refreshTree();
    } catch (const DbError &error) {
        {
            // Blocked, so restoring the old text does not come back here as a new edit.
            const QSignalBlocker blocker(m_tree);
            node->setText(0, saved);
        }
        ReportRefusal(m_context.messages, error);
    }
}

void Tfrmhandbook::deleteNode()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    const NodeLevel level = levelOf(node);
    if (level == NodeLevel::Group) {
        if (!m_context.messages.AskConfirm(QStringLiteral("真的删除选定的联系人组吗？")))
            return;
        try {
            DeleteGroup(m_context.dm, numberOf(node));
        } catch (const DbError &error) {
            // A failed group delete is reported with text that mentions entries the group may
            // still hold.
            ReportRefusal(m_context.messages, error, QStringLiteral("删除联系人组时出错，可能该组已存在联系人记录！"));
            return;
        }
    } else if (level == NodeLevel::Category) {
        if (!m_context.messages.AskConfirm(QStringLiteral("真的删除选定的联系人类别吗？")))
            return;
        try {
            DeleteCategory(m_context.dm, numberOf(node));
        } catch (const DbError &error) {
            ReportRefusal(m_context.messages, error);
            return;
        }
    } else {
        return;
    }
    delete node; // the parent becomes current and lists its entries
}

// --- the list ---

void Tfrmhandbook::loadList()
{
    // With no current node, levelOf gives Root and numberOf gives 0.
    const QTreeWidgetItem *node = m_tree->currentItem();
    const TDataSet::Statement statement = EntryListStatement(m_owner, levelOf(node), numberOf(node));
    // Closed before its command text changes.
    m_dstlist.close();
    m_dstlist.setCommandText(statement.sql, statement.params);
    try {
        m_dstlist.openSorted({{LinkmanListModel::NameColumn, Qt::AscendingOrder}});
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    // Set again after every opening: a view ignores a column its model does not have yet.
    for (QListView *list : m_lists)
        list->setModelColumn(LinkmanListModel::NameColumn);
    // Column 0 is the entry number; the widths cover columns 1 to 18.
    m_details->setColumnHidden(0, true);
    for (int i = 0; i < int(std::size(DetailWidths)); ++i)
        m_details->setColumnWidth(i + 1, DetailWidths[i]);
    // A refused opening leaves the data set inactive, and the count shows 0.
    reportRecordCountText(QStringLiteral("共%1条记录").arg(m_dstlist.active() ? m_dstlist.recordCount() : 0));
}

void Tfrmhandbook::refreshList()
{
    loadList();
}

QList<int> Tfrmhandbook::selectedEntries() const
{
    QList<int> rows;
    // Rows are gathered once each, then ordered from the bottom up: ranges 2 to 3 and 7 give rows
    // 7, 3, 2.
    for (const QItemSelectionRange &range : m_selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!rows.contains(row))
                rows << row;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<int> numbers;
    for (int row : rows)
        numbers << m_dstlist.keyValuesAt(row).value(0).toInt();
    return numbers;
}

namespace {

// The entry the commands on one entry act on: the current one if it is
// selected, else the first selected.
int chosenRow(const QItemSelectionModel &selection)
{
    // If the current row is selected it wins; otherwise the topmost range start is used, and with
    // no selection the result is -1.
    const QModelIndex current = selection.currentIndex();
    if (current.isValid() && selection.isRowSelected(current.row()))
        return current.row();
    // Current row 5 unselected, ranges starting at 9 and 3: the result is 3.
    int first = -1;
    for (const QItemSelectionRange &range : selection.selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

} // namespace

QList<BookNode> Tfrmhandbook::categoriesForDialog()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    // Under a group only that group's categories are offered; on the root or a category, all of
    // the owner's.
    const std::optional<int> group
        = levelOf(node) == NodeLevel::Group ? std::optional<int>(numberOf(node)) : std::nullopt;
    return LoadCategories(m_context.dm, m_owner, group);
}

void Tfrmhandbook::addEntry()
{
    QList<BookNode> categories;
    try {
        categories = categoriesForDialog();
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    // An entry needs a category, and categories are made only on the tree.
    if (categories.isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("请先在左侧目录上点右键增加类别"));
        return;
    }
    TfrmLinkman dialog(m_context.dm, m_context.messages, m_client, QStringLiteral("增加联系人"), categories, this);
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The list is reloaded and the new entry selected by its key; a row of -1 (the entry is not in
    // this node's list) selects nothing.
    if (const std::optional<int> stored = InsertEntry(m_context.dm, m_context.messages, dialog.values())) {
        loadList();
        try {
            const int row = m_dstlist.rowOfKey({*stored});
            if (row >= 0) {
                const QModelIndex index = m_model->index(row, LinkmanListModel::NameColumn);
                m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
        } catch (const DbError &error) {
            // Only traced: the entry is already stored, and only selecting it failed.
            TraceRefusal("finding the new entry", error);
        }
    }
}

void Tfrmhandbook::modifyEntry()
{
    const int row = chosenRow(*m_selection);
    if (row < 0) {
        m_context.messages.ShowInfo(QStringLiteral("请选择需要修改的联系人！"));
        return;
    }
    const int number = m_dstlist.keyValuesAt(row).value(0).toInt();
    std::optional<QSqlRecord> entry;
    QList<BookNode> categories;
    try {
        // The entry is read afresh; that record is what UpdateEntry later compares against to see
        // another workstation's change.
        entry = ReadEntry(m_context.dm, number);
        // Unlike adding, editing offers every category of the owner, whatever node is current.
        categories = LoadCategories(m_context.dm, m_owner);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    if (!entry) {
        m_context.messages.ShowInfo(QStringLiteral("该联系人在数据库中已不存在！"));
        loadList();
        return;
    }
    TfrmLinkman dialog(m_context.dm, m_context.messages, m_client, QStringLiteral("修改联系人信息"), categories, this);
    dialog.fillFrom(*entry);
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    UpdateEntry(m_context.dm, m_context.messages, number, dialog.values(), *entry);
    // Reloaded whatever UpdateEntry returned, so a gone or changed entry shows as it now is.
    loadList();
}

void Tfrmhandbook::deleteEntries()
{
    const QList<int> numbers = selectedEntries();
    if (numbers.isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("请选择需要删除的联系人！"));
        return;
    }
    if (!m_context.messages.AskConfirm(QStringLiteral("确认删除选定的联系人信息吗？")))
        return;
    // The list is reloaded only when every entry was deleted.
    if (DeleteEntries(m_context.dm, m_context.messages, numbers))
        loadList();
}

void Tfrmhandbook::copyEntry()
{
    const int row = chosenRow(*m_selection);
    if (row < 0) {
        m_context.messages.ShowInfo(QStringLiteral("请选择需要复制的联系人！"));
        return;
    }
    // Only the number is kept; it stays through tree changes and reloads until another copy.
    m_copied = m_dstlist.keyValuesAt(row).value(0).toInt();
    updatePasteCommands();
}

void Tfrmhandbook::pasteEntry()
{
    if (!m_copied)
        return;
    if (PasteEntry(m_context.dm, m_context.messages, *m_copied))
        loadList();
}

// Both paste ids, on the bars and in the popup, follow whether a number is held.
void Tfrmhandbook::updatePasteCommands()
{
    for (const char *id : {"paste", "pasteEntry"})
        commands()->action(QString::fromLatin1(id))->setEnabled(m_copied.has_value());
}

// --- the four views over one model and one selection ---

void Tfrmhandbook::setViewStyle(ViewStyle style)
{
    m_style = style;
    QAbstractItemView *shown = view(style);
    m_stack->setCurrentWidget(shown);
    // A hidden view does not follow the current index, so the newly shown one scrolls to it.
    if (m_selection->currentIndex().isValid())
        shown->scrollTo(m_selection->currentIndex());
}

void Tfrmhandbook::showLargeIcons()
{
    setViewStyle(ViewStyle::LargeIcons);
}

void Tfrmhandbook::showSmallIcons()
{
    setViewStyle(ViewStyle::SmallIcons);
}

void Tfrmhandbook::showList()
{
    setViewStyle(ViewStyle::List);
}

void Tfrmhandbook::showDetails()
{
    setViewStyle(ViewStyle::Details);
}

void Tfrmhandbook::searchName()
{
    const QString prefix = m_nameBox->text();
    // An empty prefix, a closed list or an empty list leaves the selection as it was.
    if (prefix.isEmpty() || !m_dstlist.active() || m_dstlist.isEmpty())
        return;
    // Cleared before searching, so a refused search leaves nothing selected.
    m_selection->clearSelection();
    QList<int> rows;
    try {
        rows = RowsWithNamePrefix(m_dstlist, prefix);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    QItemSelection chosen;
    const int last = m_model->columnCount() - 1;
    // Rows that follow one another become one range over every column: rows 3, 4, 5 and 9 give
    // ranges 3 to 5 and 9 to 9.
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        chosen.select(m_model->index(rows.at(i), 0), m_model->index(rows.at(j), last));
        i = j + 1;
    }
    m_selection->select(chosen, QItemSelectionModel::Select);
    if (!rows.isEmpty()) {
        const QModelIndex first = m_model->index(rows.first(), LinkmanListModel::NameColumn);
        // NoUpdate moves the current index without changing the selection just made.
        m_selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        currentView()->scrollTo(first);
    }
}

} // namespace orvo::handbook
