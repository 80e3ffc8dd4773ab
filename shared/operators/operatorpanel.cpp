/*
 * A panel listing operators in a grid beside a tree of the subsystem's permissions, with commands
 * to maintain both. openScreen must run after construction: it fills the tree from module,
 * category and permission records, then opens the operator list. Each change of current row
 * reloads that operator's grants into the tree and renames the lock command. Commands act on the
 * current row and write to the database first; only then do they refresh the list or mark the
 * tree, reporting any DbError through the message seam. Captions, visible fields and column sizing
 * differ between the Crm client and the others.
 */
#include "shared/operators/operatorpanel.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/gridtools.h"
#include "common/login/passwordchange.h"
#include "shared/operators/permissiontree.h"
#include "shared/operators/tfrmaddoperator.h"
#include "common/records/oplog.h"
#include "common/report/reportrenderer.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"
#include "common/util/helpers.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvo {

namespace {

// In pixels. Since the splitter's children cannot collapse, this keeps the grid from being
// squeezed away.
constexpr int MinimumGridWidth = 120;

// The documented print fonts first, then the ones every printed document falls back to.
QStringList headingFonts()
{
    return QStringList{QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi")} + PrintFontFamilies();
}

QStringList lineFonts()
{
    return QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun")} + PrintFontFamilies();
}

// Captions of the five per-client commands as UTF-8 literals, converted with QString::fromUtf8 in
// the constructor.
struct ClientTexts
{
    const char *refresh;
    const char *add;
    const char *remove;
    const char *lock;
    const char *password;
};

// Crm gets the first set of captions; every other client gets the second.
ClientTexts textsOf(OperatorClient client)
{
    if (client == OperatorClient::Crm)
        return {"刷新数据", "增加记录", "删除记录", "锁定解锁", "设置口令"};
    return {"刷新...", "新建操作员", "删除操作员", "锁定操作员", "设置密码"};
}

// A bit column shown as a check box.
class BitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Draws a check box ticked for any non-zero value and clears the text, so the raw 0/1 is not
    // shown. The grid's NoEditTriggers keeps it display-only.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = index.data(Qt::EditRole).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

} // namespace

OperatorPanel::OperatorPanel(TdmMain &dm, MessageSeam &messages, OperatorClient client, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_client(client)
    , m_operators(dm)
    , m_grid(new QTableView(this))
    , m_tree(new PermissionTree(this))
    , m_treeMenu(new QMenu(this))
{
    const ClientTexts texts = textsOf(client);
    // Each action is parented to the panel, so Qt deletes it with the panel. Its triggered signal
    // calls the given parameterless slot.
    const auto command = [this](const char *caption, void (OperatorPanel::*slot)()) {
        auto *action = new QAction(QString::fromUtf8(caption), this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The grant, deny and print actions also go into the tree's context menu below. The grid's
    // menu arrives later through setGridMenu.
    m_commands = {
        command(texts.refresh, &OperatorPanel::Refresh),       command(texts.add, &OperatorPanel::AddOperator),
        command(texts.remove, &OperatorPanel::DeleteOperator), command(texts.lock, &OperatorPanel::LockOperator),
        command(texts.password, &OperatorPanel::SetPassword),  command("全部赋予", &OperatorPanel::GrantAll),
        command("全部禁止", &OperatorPanel::DenyAll),          command("打印权限", &OperatorPanel::PrintPermissions)};

    m_treeMenu->addAction(m_commands.grantAll);
    m_treeMenu->addAction(m_commands.denyAll);
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(m_commands.print);

    m_operators.setCommandText(OperatorListStatement(client));
    // The Crm list shows the valid flag as a check box and hides the employee number. Other
    // clients hide both and set character widths, which fitColumns turns into pixel widths.
    if (client == OperatorClient::Crm) {
        m_operators.setFieldLabel(QStringLiteral("czy"), QStringLiteral("操作员"));
        m_operators.setFieldLabel(QStringLiteral("czyxm"), QStringLiteral("关联员工"));
        m_operators.setFieldLabel(QStringLiteral("sfyx"), QStringLiteral("是否有效"));
        m_operators.setFieldType(QStringLiteral("sfyx"), QMetaType::Bool);
        m_operators.setFieldLabel(QStringLiteral("glygbh"), QStringLiteral("关联员工编号"));
        m_operators.setFieldDisplayWidth(QStringLiteral("glygbh"), 8);
        m_operators.setFieldVisible(QStringLiteral("glygbh"), false);
        m_operators.setFieldOrder(
            {QStringLiteral("czy"), QStringLiteral("czyxm"), QStringLiteral("sfyx"), QStringLiteral("glygbh")});
    } else {
        m_operators.setFieldLabel(QStringLiteral("czy"), QStringLiteral("操作员"));
        m_operators.setFieldDisplayWidth(QStringLiteral("czy"), 10);
        m_operators.setFieldLabel(QStringLiteral("glygbh"), QStringLiteral("关联员工"));
        m_operators.setFieldVisible(QStringLiteral("glygbh"), false);
        m_operators.setFieldLabel(QStringLiteral("czyxm"), QStringLiteral("操作员姓名"));
        m_operators.setFieldDisplayWidth(QStringLiteral("czyxm"), 20);
        m_operators.setFieldLabel(QStringLiteral("sfyx"), QStringLiteral("是否有效"));
        m_operators.setFieldVisible(QStringLiteral("sfyx"), false);
        m_operators.setFieldOrder(
            {QStringLiteral("czy"), QStringLiteral("glygbh"), QStringLiteral("czyxm"), QStringLiteral("sfyx")});
    }

    m_grid->setObjectName(QStringLiteral("dbgOperator"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height follows the font plus 8 pixels of padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setMinimumWidth(MinimumGridWidth);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    BindView(m_operators, m_grid);
    // fitColumns runs after every open, including the reopen in Refresh, so widths and the check
    // box delegate follow the freshly opened fields.
    connect(&m_operators, &TDataSet::afterOpen, this, &OperatorPanel::fitColumns);
    connect(&m_operators, &TDataSet::currentChanged, this, &OperatorPanel::operatorChanged);
    // Nothing pops up until setGridMenu has supplied a menu.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_gridMenu)
            m_gridMenu->popup(m_grid->viewport()->mapToGlobal(pos));
    });

    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos)); });
    connect(m_tree, &PermissionTree::toggleRequested, this, &OperatorPanel::TogglePermission);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_grid);
    splitter->addWidget(m_tree);
    splitter->setChildrenCollapsible(false);
    // Only the tree stretches when the panel widens; 330/470 is the starting split.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({330, 470});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

OperatorPanel::~OperatorPanel()
{
    m_operators.close();
}

void OperatorPanel::openScreen()
{
    if (!LoadPermission()) {
        // Queued, so that whoever made the screen has connected to it by then.
        QMetaObject::invokeMethod(this, &OperatorPanel::terminateRequested, Qt::QueuedConnection);
        return;
    }
    try {
        // A failure to open the list is only reported, and the screen stays up with its filled
        // tree.
        m_operators.open();
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

bool OperatorPanel::LoadPermission()
{
    m_tree->clear();
    try {
        // Levels are read in order. Modules become top-level nodes at level 0, categories hang
        // under the node whose key is their parentKey at level 1, and permissions go under their
        // category at PermissionLevel. An entry whose parent key is not in the tree is skipped
        // silently. An empty level stops with an info message and false.
        const QList<PermissionDefinition> modules = ReadModules(m_dm, m_client);
        if (modules.isEmpty()) {
            m_messages.ShowInfo(QStringLiteral("系统在模块记录中找不到本子系统的记录，请与开发商联系！"));
            return false;
        }
        for (const PermissionDefinition &module : modules)
            m_tree->addNode(nullptr, module.text, module.key, 0);

        const QList<PermissionDefinition> categories = ReadCategories(m_dm, m_client);
        if (categories.isEmpty()) {
            m_messages.ShowInfo(QStringLiteral("系统在权限类别记录中找不到本子系统的记录，请与开发商联系！"));
            return false;
        }
        for (const PermissionDefinition &category : categories)
            if (QTreeWidgetItem *parent = m_tree->findKey(category.parentKey))
                m_tree->addNode(parent, category.text, category.key, 1);

        const QList<PermissionDefinition> permissions = ReadPermissions(m_dm, m_client);
        if (permissions.isEmpty()) {
            m_messages.ShowInfo(QStringLiteral("系统在权限定义表中找不到本子系统的权限记录，请与开发商联系！"));
            return false;
        }
        for (const PermissionDefinition &permission : permissions)
            if (QTreeWidgetItem *parent = m_tree->findKey(permission.parentKey))
                m_tree->addNode(parent, permission.text, permission.key, PermissionTree::PermissionLevel);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        return false;
    }
    // Only the Crm client opens the first module at start.
    if (m_client == OperatorClient::Crm && m_tree->topLevelItemCount() > 0)
        m_tree->topLevelItem(0)->setExpanded(true);
    return true;
}

void OperatorPanel::SetPermission(const QString &czy)
{
    // ReadGrants may throw DbError; the caller catches it.
    m_tree->markGrants(ReadGrants(m_dm, czy));
}

bool OperatorPanel::hasOperator() const
{
    // False before the list is open and when it is empty or past its last row. Every command
    // checks this before acting.
    return m_operators.active() && !m_operators.eof();
}

void OperatorPanel::setGridMenu(QMenu *menu, const Navigator *navigator)
{
    // The history item is added only when a navigator is given, with operatorHistory as its
    // callback.
    m_gridMenu = menu;
    if (navigator)
        AddRecordHistoryItem(menu, navigator, [this] { return operatorHistory(); });
}

std::optional<RecordHistoryRequest> OperatorPanel::operatorHistory()
{
    // Stays empty with no current operator. Otherwise it names the log tables czyjl and czyqx,
    // keys them by the login and titles the request "login name". It then takes the list's layout
    // before adding a heading for the permission number.
    std::optional<RecordHistoryRequest> request;
    if (!hasOperator())
        return request;
    const QString login = currentOperator();
    request = RecordHistoryRequest{{QStringLiteral("czyjl"), QStringLiteral("czyqx")},
                                   login,
                                   QStringLiteral("%1 %2").arg(login, m_operators.value(QStringLiteral("czyxm")).toString())};
    TakeListLayout(m_operators, *request);
    request->headings.insert(QStringLiteral("czyqx.qxbh"), QStringLiteral("权限编号"));
    return request;
}

QString OperatorPanel::currentOperator() const
{
    return hasOperator() ? m_operators.value(QStringLiteral("czy")).toString() : QString();
}

bool OperatorPanel::currentValid() const
{
    // Reads the current row without checking hasOperator, so callers check it first.
    return m_operators.value(QStringLiteral("sfyx")).toInt() != 0;
}

void OperatorPanel::operatorChanged(int row)
{
    // The tree always shows the grants of the row the commands act on, so
    // this runs on every change of row, visible or not.
    if (row < 0 || !hasOperator())
        return;
    // The caption follows the row's valid flag. LockOperator words its messages with it and passes
    // it on to SetOperatorValid.
    m_commands.lock->setText(LockCaption(currentValid()));
    try {
        SetPermission(currentOperator());
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

void OperatorPanel::fitColumns()
{
    // The delegate is installed once; later opens find it already set.
    const int bit = m_operators.fieldIndex(QStringLiteral("sfyx"));
    if (bit >= 0 && !m_grid->itemDelegateForColumn(bit))
        m_grid->setItemDelegateForColumn(bit, new BitDelegate(m_grid));
    if (m_client == OperatorClient::Crm) {
        AutoFitColumns(m_operators, m_grid, GridKind::Standard);
        return;
    }
    // Other clients size only visible fields with a display width, converting characters to
    // pixels.
    for (const TField &field : m_operators.fields())
        if (field.visible && field.displayWidth > 0)
            m_grid->setColumnWidth(m_operators.fieldIndex(field.name), ColumnPixels(*m_grid, field.displayWidth));
}

void OperatorPanel::Refresh()
{
    // Remembered before the reopen. If that operator is gone afterwards, the row the reopen left
    // current stays.
    const QString czy = currentOperator();
    try {
        m_operators.reopen();
        // Rows may come back in another order (the maintenance list has
        // none): stay on the same operator.
        if (!czy.isEmpty() && currentOperator() != czy) {
            const int count = m_operators.recordCount();
            for (int row = 0; row < count; ++row)
                if (m_operators.valueAt(row, QStringLiteral("czy")).toString() == czy) {
                    m_operators.setRecNo(row);
                    break;
                }
        }
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

void OperatorPanel::AddOperator()
{
    try {
        // Constructing the dialog can throw DbError as well as running it. A cancelled dialog
        // leaves the list untouched.
        TfrmAddOperator dialog(m_dm, m_messages, m_client, this);
        if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
            return;
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        return;
    }
    // The log row went in with the operator.
    Refresh();
}

bool OperatorPanel::refusedForOtherModules(const QString &czy, const QString &message)
{
    // Only Crm checks for other modules; for other clients nothing is refused here.
    if (m_client != OperatorClient::Crm)
        return false;
    try {
        if (!HoldsOtherModules(m_dm, czy))
            return false;
        m_messages.ShowInfo(message);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
    // A DbError during the check also counts as a refusal, so the command does not go on
    // unchecked.
    return true;
}

void OperatorPanel::DeleteOperator()
{
    if (!hasOperator()) {
        m_messages.ShowInfo(QStringLiteral("请选择需要删除的操作员！"));
        return;
    }
    const QString czy = currentOperator();
    // Checks run in order: a row is selected, no other modules are held, and the user confirms.
    // Only then is the record deleted and the list refreshed.
    if (refusedForOtherModules(czy, QStringLiteral("该操作员还有其他模块的权限，不能删除！\n"
                                                   "如需要删除该操作员请与系统管理员联系！")))
        return;
    if (!m_messages.AskConfirm(QStringLiteral("真的删除  %1  操作员吗？").arg(czy)))
        return;
    try {
        DeleteOperatorRecord(m_dm, m_client, czy);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, RefusalText(error, QStringLiteral("删除操作员失败，请重试！")));
        return;
    }
    Refresh();
}

void OperatorPanel::LockOperator()
{
    // Reads "lock" or "unlock" as operatorChanged set it from the valid flag. SetOperatorValid
    // receives this caption with the flipped flag.
    const QString caption = m_commands.lock->text();
    if (!hasOperator()) {
        m_messages.ShowInfo(QStringLiteral("请选择需要锁定或解锁的操作员！"));
        return;
    }
    const QString czy = currentOperator();
    if (refusedForOtherModules(
            czy, QStringLiteral("该操作员还有其他模块的权限，不能%1！\n如需要%1请与系统管理员联系！").arg(caption)))
        return;
    if (!m_messages.AskConfirm(QStringLiteral("真的%1  %2  吗？").arg(caption, czy)))
        return;
    try {
        SetOperatorValid(m_dm, m_client, czy, !currentValid(), caption);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, RefusalText(error, QStringLiteral("%1  %2失败, 请重试！").arg(caption, czy)));
        return;
    }
    Refresh();
}

void OperatorPanel::SetPassword()
{
    if (!hasOperator()) {
        m_messages.ShowInfo(QStringLiteral("请选择需要修改口令的操作员！"));
        return;
    }
    const QString czy = currentOperator();
    if (refusedForOtherModules(czy, QStringLiteral("该操作员还有其他模块的权限，不能为其设置口令！\n"
                                                   "如需要设置口令请与系统管理员联系！")))
        return;
    // The last argument tells the dialog whether this is the Crm client. A false result ends the
    // command with no log row and no message.
    if (!ChangeUserPassword(m_dm, m_messages, czy, m_client == OperatorClient::Crm, this))
        return;
    try {
        WriteLog(m_dm, OperatorLogText(m_client, OperatorEvent::PasswordSet, czy));
    } catch (const DbError &error) {
        // The password is set all the same; only its log row is missing.
        TraceRefusal("operation log row not written", error);
    }
    m_messages.ShowInfo(QStringLiteral("设置口令成功，请谨记！"));
}

bool OperatorPanel::toggle(QTreeWidgetItem *node)
{
    // The database is written first, and the tree mark changes only on success, so the tree never
    // shows a refused grant. Returns false after reporting a refusal.
    const bool grant = !PermissionTree::isGranted(node);
    try {
        SetGrant(m_dm, m_client, currentOperator(), PermissionTree::key(node), node->text(0), grant);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, RefusalText(error, QStringLiteral("设置权限出错，请重试！")));
        return false;
    }
    m_tree->setGranted(node, grant);
    return true;
}

void OperatorPanel::TogglePermission()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // Only leaf permissions toggle; modules and categories are handled by GrantAll and DenyAll.
    if (!hasOperator() || !node || PermissionTree::level(node) != PermissionTree::PermissionLevel)
        return;
    toggle(node);
}

void OperatorPanel::applyToAll(bool grant)
{
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (!hasOperator() || !selected)
        return;
    const QString prefix = PermissionTree::key(selected);
    // The prefix length is counted in code points, not UTF-16 units.
    const int length = int(prefix.toUcs4().size());
    // Codes begin with their category's key, not with their module's, so a
    // module node reaches the permissions below it.
    const auto below = [selected](const QTreeWidgetItem *node) {
        for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
            if (up == selected)
                return true;
        return false;
    };
    // Skips nodes that are not permissions or are already in the wanted state. A permission
    // qualifies when its key starts with the selected key (selected "01" reaches "0103") or when
    // it lies below the selected node.
    for (QTreeWidgetItem *node : m_tree->nodesInOrder()) {
        if (PermissionTree::level(node) != PermissionTree::PermissionLevel || PermissionTree::isGranted(node) == grant)
            continue;
        if (LeftText(PermissionTree::key(node), length) != prefix && !below(node))
            continue;
        // Each node becomes current before its write. Writes done before a refusal stay in place.
        m_tree->setCurrentItem(node);
        // One refusal is enough: the rest would fail the same way.
        if (!toggle(node))
            return;
    }
}

void OperatorPanel::GrantAll()
{
    applyToAll(true);
}

void OperatorPanel::DenyAll()
{
    applyToAll(false);
}

std::unique_ptr<QTextDocument> OperatorPanel::permissionDocument() const
{
    // The caller owns the document. The tree is read as it stands, so it shows the current
    // operator's grants.
    auto document = std::make_unique<QTextDocument>();
    QTextCharFormat heading;
    heading.setFontFamilies(headingFonts());
    heading.setFontPointSize(20);
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat line;
    line.setFontFamilies(lineFonts());
    line.setFontPointSize(12);
    QFont base;
    base.setFamilies(lineFonts());
    base.setPointSize(12);
    document->setDefaultFont(base);

    QTextCursor cursor(document.get());
    bool first = true;
    // A block is inserted before every line but the first, so the document has no empty opening
    // paragraph.
    const auto newLine = [&cursor, &first](const QTextCharFormat &format) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), format);
        first = false;
    };
    // The 20-point bold heading appears only when a row is current.
    if (hasOperator()) {
        newLine(heading);
        cursor.insertText(QStringLiteral("%1的权限").arg(m_operators.value(QStringLiteral("czyxm")).toString()),
                          heading);
    }
    for (const QTreeWidgetItem *node : m_tree->nodesInOrder()) {
        newLine(line);
        const QString mark = PermissionTree::isGranted(node) ? QStringLiteral("√") : QStringLiteral("  ");
        // Indents four spaces per level and marks a granted node "√", otherwise two spaces. For
        // example, a granted level-1 node "客户" prints as four spaces, "√", "客户".
        cursor.insertText(QString(4 * PermissionTree::level(node), QLatin1Char(' ')) + mark + node->text(0), line);
    }
    return document;
}

QString OperatorPanel::askPdfFile()
{
    // The suggested file name uses the operator's name. An empty result makes PrintPermissions
    // stop.
    const QString name = hasOperator() ? m_operators.value(QStringLiteral("czyxm")).toString() : QString();
    FileChoice choice;
    choice.kind = FileChoice::Kind::SaveFile;
    choice.caption = QStringLiteral("打印权限");
    choice.filters = QStringLiteral("PDF (*.pdf)");
    choice.defaultSuffix = QStringLiteral("pdf");
    choice.fileName = QStringLiteral("%1的权限.pdf").arg(name);
    return ChooseFile(m_messages, this, choice);
}

void OperatorPanel::PrintPermissions()
{
    const std::unique_ptr<QTextDocument> document = permissionDocument();
    // The default printer is used when there is one; otherwise the output goes to a PDF file the
    // user picks.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    QPrinter printer(QPrinter::HighResolution);
    QString file;
    if (!printerInfo.isNull()) {
        printer.setPrinterName(printerInfo.printerName());
    } else {
        // No printer here: the print-out becomes a PDF file.
        file = askPdfFile();
        if (file.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    printer.setDocName(QStringLiteral("打印权限"));
    document->print(&printer);
    // For PDF output, a missing file after printing also counts as failure. The message names the
    // file, or the printer when one was used.
    if (printer.printerState() == QPrinter::Error || (!file.isEmpty() && !QFileInfo(file).isFile()))
        m_messages.ShowError(QStringLiteral("打印权限失败：%1").arg(file.isEmpty() ? printerInfo.printerName() : file));
}

} // namespace orvo
