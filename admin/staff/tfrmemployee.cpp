/*
 * Employee list screen: a flat grid over rsxx_view, with a left panel holding a category combo box
 * and a department tree, each of which reopens the grid with its own statement. Tool bar commands
 * run the slots below. Add, modify, delete, photo delete and paste reread the list and, where they
 * can, keep the row they touched. The checkable photo command gates dbgEmployeeCellClick, which
 * reads one photo per grid click and shows it in TfrmPicture next to the grid. m_copied holds the
 * number taken by "复制"; it drives "粘切" and whether setcontrol enables that command.
 */
#include "admin/staff/tfrmemployee.h"

#include "admin/staff/deptstore.h"
#include "admin/staff/employeestore.h"
#include "admin/staff/tfrmemployeeadd.h"
#include "admin/staff/tfrmemployeeedit.h"
#include "admin/staff/tfrmpicture.h"
#include "common/data/codetree.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/gridtools.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"
#include "common/util/helpers.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvo::admin {

namespace {

// Item data of the "全部记录" entry; applyEmployeeType picks the full list by index 0, not by this
// value.
const QString AllEmployees = QStringLiteral("0");

// Each inner list arranges the command ids registered in the constructor, with "|" marking a
// separator between groups.
ScreenCommands::Layout commandLayout()
{
    return {{"add", "modify", "delete", "|", "refresh", "|", "fit", "displayFields", "sort", "query", "|",
             "linkPhoto", "deletePhoto", "showPhoto"},
            {"add", "modify", "delete", "|", "refresh", "|", "displayFields", "sort", "fit", "query", "|", "linkPhoto",
             "deletePhoto", "showPhoto", "|", "copy", "paste"},
            {"refresh", "|", "add", "modify", "delete", "|", "displayFields", "sort", "fit", "query", "|", "linkPhoto",
             "deletePhoto", "showPhoto", "|", "copy", "paste"},
            // The rest of the tool bar, on a second row of its own.
            {"copy", "paste", "|", "exit"}};
}

// Both texts of the row guard get the same message, read from the UTF-8 literal.
RowGuardTexts guard(const char *text)
{
    return {QString::fromUtf8(text), QString::fromUtf8(text)};
}

} // namespace

// The statement and grid are set before the commands, and the left panel exists before the combo
// box and tree are filled at the end.
Tfrmemployee::Tfrmemployee(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("员工管理"), QStringLiteral("rsxx_view"), parent)
    , m_cbEmployeeType(new QComboBox)
    , m_depts(new QStandardItemModel(this))
    , m_tvwDept(new QTreeView)
{
    setObjectName(QStringLiteral("Tfrmemployee"));
    setWindowTitle(QStringLiteral("职工管理"));
    setOpeningStatement(EmployeesStatement());
    SetUpEmployeeList(dstgrid());
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "新建员工", &Tfrmemployee::btnnewClick, "2002001"},
                                       {"modify", "修改员工", &Tfrmemployee::btnmodifyClick, "2002002"},
                                       {"delete", "删除员工", &Tfrmemployee::btndeleteClick, "2002003"},
                                       {"refresh", "刷新...", &Tfrmemployee::btnrefreshClick},
                                       {"fit", "自适应列宽", &Tfrmemployee::btnfitClick},
                                       {"displayFields", "自定义显示字段", &Tfrmemployee::btndspClick},
                                       {"sort", "自定义排序", &Tfrmemployee::btnordClick},
                                       {"query", "查询...", &Tfrmemployee::btnqryClick},
                                       {"linkPhoto", "连接照片", &Tfrmemployee::btnlinkpicClick, "2002004"},
                                       {"deletePhoto", "删除照片", &Tfrmemployee::btndelpicClick, "2002005"},
                                       {"showPhoto", "允许显示照片", &Tfrmemployee::btnshowpicClick},
                                       {"copy", "复制", &Tfrmemployee::btncopyClick, "2002006"},
                                       {"paste", "粘切", &Tfrmemployee::btnpasteClick},
                                       {"exit", "退出", &Tfrmemployee::btnexitClick},
                                   }),
                commandLayout());
    setRecordHistory(EmployeeRecords(), QStringLiteral("2002002"), QStringLiteral("xm"));
    // Checkable, so its checked state can serve as the switch that dbgEmployeeCellClick and
    // btnshowpicClick read.
    commandAction(QStringLiteral("showPhoto"))->setCheckable(true);
    setLeftPanel(buildLeftPanel(), 185, 120);
    // A click on any cell may show that row's photo; dbgEmployeeCellClick decides whether it does.
    connect(grid(), &QTableView::clicked, this, &Tfrmemployee::dbgEmployeeCellClick);
    // Column titles get blue text through the header's own palette, which leaves the grid's
    // palette alone.
    QPalette titles = grid()->horizontalHeader()->palette();
    titles.setColor(QPalette::ButtonText, Qt::blue);
    grid()->horizontalHeader()->setPalette(titles);
    // Filled last, once the combo box and tree exist inside the panel.
    RefreshEmployeeType();
    RefreshDept();
}

Tfrmemployee::~Tfrmemployee() = default;

QWidget *Tfrmemployee::buildLeftPanel()
{
    auto *panel = new QWidget;
    m_cbEmployeeType->setObjectName(QStringLiteral("cbEmployeeType"));
    m_tvwDept->setObjectName(QStringLiteral("tvwDept"));
    m_tvwDept->setModel(m_depts);
    m_tvwDept->header()->hide();
    // The tree is only for choosing a node; its names are never edited in place.
    m_tvwDept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvwDept->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A right click chooses the node too.
    m_tvwDept->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right click only moves the current node and opens no menu. A right click on empty space
    // leaves the current node as it was. The list itself changes only through clicked, which runs
    // tvwDeptClick.
    connect(m_tvwDept, &QTreeView::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex node = m_tvwDept->indexAt(at);
        if (node.isValid())
            m_tvwDept->setCurrentIndex(node);
    });
    connect(m_tvwDept, &QTreeView::clicked, this, &Tfrmemployee::tvwDeptClick);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(2);
    layout->addWidget(m_cbEmployeeType);
    layout->addWidget(m_tvwDept, 1);
    return panel;
}

void Tfrmemployee::RefreshEmployeeType()
{
    // The blocker keeps clear, addItem and setCurrentIndex from running applyEmployeeType while
    // the list is refilled.
    const QSignalBlocker quiet(m_cbEmployeeType);
    m_cbEmployeeType->clear();
    // Index 0 is always "全部记录", so a failed read still leaves a usable combo box with that one
    // entry.
    m_cbEmployeeType->addItem(QStringLiteral("全部记录"), AllEmployees);
    try {
        QSqlQuery rows = context().dm.exec(QStringLiteral("SELECT rylbbh, rylbmc FROM rylb ORDER BY rylbbh"));
        // Each entry shows the category name (rylbmc) and carries the trimmed code (rylbbh) as its
        // item data, which applyEmployeeType binds to the query.
        while (rows.next())
            m_cbEmployeeType->addItem(rows.value(1).toString(), rows.value(0).toString().trimmed());
    } catch (const DbError &error) {
        ReportRefusal(context().messages, error);
    }
    m_cbEmployeeType->setCurrentIndex(0);
    // UniqueConnection makes every refresh after the first a no-op here, so one index change never
    // runs the slot twice.
    connect(m_cbEmployeeType, &QComboBox::currentIndexChanged, this, &Tfrmemployee::applyEmployeeType,
            Qt::UniqueConnection);
}

void Tfrmemployee::applyEmployeeType()
{
    // The current text is empty while the combo box has been cleared and holds no entry.
    if (m_cbEmployeeType->currentText().isEmpty())
        return;
    // Index 0 means all employees. Any later entry filters by its item data; choosing the third
    // entry, for example, binds the code stored in that entry.
    if (m_cbEmployeeType->currentIndex() <= 0)
        openList(EmployeesStatement());
    else
        openList(EmployeesOfCategoryStatement(), {m_cbEmployeeType->currentData()});
}

void Tfrmemployee::RefreshDept()
{
    // Cleared first, so a missing organisation or a failed read leaves an empty tree rather than
    // the old one.
    m_depts->clear();
    try {
        const DeptTree tree = ReadDeptTree(context().dm);
        // Without an organisation row there is no root to hang departments on, so the tree stays
        // empty and the user is told.
        if (!tree.organisation.exists) {
            context().messages.ShowInfo(MissingOrganisationText);
            return;
        }
        const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
        // The same folder icon is passed for both icon arguments. The returned root becomes the
        // current node, so the tree opens fully expanded with the organisation chosen.
        QStandardItem *root = FillCodeTreeModel(*m_depts, tree.departments, tree.organisation.dwmc, OrganisationCode,
                                                icon, icon);
        m_tvwDept->expandAll();
        m_tvwDept->setCurrentIndex(root->index());
    } catch (const DbError &error) {
        // Cleared again, so a read that fails partway leaves no partial tree.
        m_depts->clear();
        ReportRefusal(context().messages, error);
    }
}

void Tfrmemployee::tvwDeptClick(const QModelIndex &node)
{
    if (!node.isValid())
        return;
    // Level 0 is the organisation root and shows every employee. Any deeper node binds the
    // parameters DeptBelowParams builds from that node's code.
    if (node.data(LevelRole).toInt() == 0)
        openList(EmployeesStatement());
    else
        openList(EmployeesOfDeptStatement(), DeptBelowParams(node.data(CodeRole).toString()));
}

void Tfrmemployee::setcontrol(const Permissions &permissions)
{
    // The base class runs first, so the paste state set next is the one that stays.
    FlatListScreen::setcontrol(permissions);
    // Administrators may always paste; anyone else may paste only after a copy. For an
    // administrator with nothing copied, btnpasteClick then explains what to do.
    commandAction(QStringLiteral("paste"))->setEnabled(permissions.isAdministrator() || !m_copied.isEmpty());
}

void Tfrmemployee::regate()
{
    // The rights are read again from the server each time; the login is the only thing kept from
    // the context.
    const QString login = context().permissions.login();
    try {
        // If the rights cannot be read, the screen is gated with an empty set of rights and the
        // error is still reported.
        setcontrol(Permissions::Read(context().dm, login));
    } catch (const DbError &error) {
        // Rights that cannot be read are not held.
        setcontrol(Permissions::Granting(login, {}));
        ReportRefusal(context().messages, error);
    }
}

void Tfrmemployee::childActivated(TMainFrame &frame)
{
    FlatListScreen::childActivated(frame);
    // Runs after the base handler on every activation, so rights changed elsewhere take effect
    // when the screen comes to the front.
    regate();
}

QString Tfrmemployee::currentValue(const QString &field)
{
    TDataSet &list = dstgrid();
    // An inactive dataset, or one with no current record (recNo below 0), gives an empty string
    // instead of a read.
    return list.active() && list.recNo() >= 0 ? list.value(field).toString() : QString();
}

QString Tfrmemployee::currentName()
{
    return currentValue(QStringLiteral("xm"));
}

QString Tfrmemployee::currentNumber()
{
    return currentValue(QStringLiteral("ygbh"));
}

void Tfrmemployee::btnnewClick()
{
    // The add dialog stays open for a series of entries, so its result says nothing about whether
    // rows were stored.
    TfrmEmployeeAdd dialog(context().dm, context().messages, this);
    context().messages.ExecDialog(dialog);
    // Whatever the result: several employees may have been added.
    rereadKeeping(dialog.lastStored().isEmpty() ? QVariant() : QVariant(dialog.lastStored()));
}

void Tfrmemployee::btnmodifyClick()
{
    // rowToModify shows the guard text and returns nothing when no row is chosen.
    const std::optional<QSqlRecord> row = rowToModify(guard("请选择需要修改的职员！"));
    if (!row)
        return;
    const QString ygbh = row->value(QStringLiteral("ygbh")).toString();
    TfrmEmployeeEdit dialog(context().dm, context().messages, ygbh, this);
    // The list is reread only when the edit was accepted, and the edited number stays the current
    // row.
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(ygbh);
}

void Tfrmemployee::btndeleteClick()
{
    const std::optional<QSqlRecord> row
        = rowToDelete(QStringLiteral("确认删除 [%1] 吗？").arg(currentName()), guard("请选择需要删除的职员记录！"));
    if (!row)
        return;
    // DeleteEmployee gets the message seam and the number of the confirmed row; the list is reread
    // with no row to keep.
    DeleteEmployee(context().dm, context().messages, row->value(QStringLiteral("ygbh")).toString());
    rereadKeeping();
}

void Tfrmemployee::btnordClick()
{
    CustomSort(dstgrid(), {}, context().messages, this);
}

void Tfrmemployee::btnlinkpicClick()
{
    // RequireCurrentRow shows the guard text and returns false when no row is chosen.
    if (!RequireCurrentRow(dstgrid(), context().messages, guard("请选择需要链接照片的职员记录！")))
        return;
    // Any picture is stored as it is; the bitmap filter stays for those who look for it.
    FileChoice choice;
    // The dialog opens in the program folder and suggests a .bmp name, while ImageFileFilters
    // offers the wider image filters the existing comment mentions.
    choice.caption = QStringLiteral("请选择 [%1] 的照片").arg(currentName());
    choice.folder = ProgramDir();
    choice.filters = ImageFileFilters(QStringLiteral("位图文件(*.bmp)"));
    choice.defaultSuffix = QStringLiteral("bmp");
    const QString file = ChooseFile(context().messages, this, choice);
    // A cancelled dialog gives an empty name, and nothing is stored.
    if (!file.isEmpty())
        linkPhoto(file);
}

void Tfrmemployee::linkPhoto(const QString &file)
{
    const QString failed = QStringLiteral("链接照片出错，请重试或与系统管理员联系！");
    try {
        // Each outcome of StoreImageFile has its own message. Unreadable and RowGone share the
        // general failure text. The grid is not reread, because it never shows photos.
        switch (StoreImageFile(context().dm, EmployeePhoto(), currentNumber(), file)) {
        case ImageStored::Stored:
            context().messages.ShowInfo(QStringLiteral("链接照片成功！"));
            return;
        case ImageStored::NotAnImage:
            context().messages.ShowInfo(QStringLiteral("所选文件不是图片，不能作为照片！"));
            return;
        case ImageStored::TooLarge:
            context().messages.ShowInfo(ImageTooLargeText());
            return;
        case ImageStored::Unreadable:
        case ImageStored::RowGone:
            context().messages.ShowInfo(failed);
            return;
        }
    } catch (const DbError &error) {
        // Both texts that RefusalText takes are the same failure message here.
        ReportRefusal(context().messages, error, RefusalText(error, failed, failed));
    }
}

void Tfrmemployee::btndelpicClick()
{
    if (!RequireCurrentRow(dstgrid(), context().messages, guard("请选择需要删除照片的职员！")))
        return;
    if (!context().messages.AskConfirm(QStringLiteral("确认删除 [%1] 的照片吗？").arg(currentName())))
        return;
    const QString failed = QStringLiteral("删除照片时出错，请重试或与系统管理员联系！");
    try {
        // The list is reread whether or not a photo was removed; false shows the failure text, not
        // an error.
        const bool removed = RemoveImage(context().dm, EmployeePhoto(), currentNumber());
        rereadKeeping();
        if (removed)
            context().messages.ShowInfo(QStringLiteral("删除照片成功！"));
        else
            context().messages.ShowInfo(failed);
    } catch (const DbError &error) {
        ReportRefusal(context().messages, error, RefusalText(error, failed, failed));
    }
}

void Tfrmemployee::btnshowpicClick()
{
    // Turned on over a chosen employee: the photo at once, as a click would.
    if (commandAction(QStringLiteral("showPhoto"))->isChecked())
        dbgEmployeeCellClick();
}

void Tfrmemployee::dbgEmployeeCellClick()
{
    // Nothing is read while the switch is off or when there is no current employee number.
    if (!commandAction(QStringLiteral("showPhoto"))->isChecked() || currentNumber().isEmpty())
        return;
    QPixmap photo;
    try {
        photo = PixmapFromBytes(ReadImage(context().dm, EmployeePhoto(), currentNumber()));
    } catch (const DbError &error) {
        ReportRefusal(context().messages, error);
        return;
    }
    // A null pixmap is dropped without a message.
    if (photo.isNull())
        return;
    // The grid viewport in global coordinates, which TfrmPicture uses as the anchor for its lower
    // right corner.
    const QRect anchor(grid()->viewport()->mapToGlobal(QPoint(0, 0)), grid()->viewport()->size());
    TfrmPicture picture(photo, anchor, this);
    context().messages.ExecDialog(picture);
}

void Tfrmemployee::btncopyClick()
{
    if (!RequireCurrentRow(dstgrid(), context().messages, guard("请选择需要复制的职员记录！")))
        return;
    // The number is taken as it stands when copied; paste is enabled at once, without waiting for
    // the next rights check.
    m_copied = currentNumber();
    commandAction(QStringLiteral("paste"))->setEnabled(true);
}

void Tfrmemployee::btnpasteClick()
{
    // Reachable for an administrator, whose paste is enabled before any copy.
    if (m_copied.isEmpty()) {
        context().messages.ShowInfo(QStringLiteral("请先选择一个职员，再按“复制”！"));
        return;
    }
    QString stored;
    // The copied number stays: every further paste makes another copy.
    if (CopyEmployee(context().dm, context().messages, m_copied, stored))
        rereadKeeping(stored);
}

} // namespace orvo::admin
