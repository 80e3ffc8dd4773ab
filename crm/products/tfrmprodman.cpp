/*
 * The product management screen: a flat list over productinfo_view beside the product-type tree,
 * with commands for products, pictures, reports and types. Commands are registered by id in
 * ScreenCommands with a handler and, for some, a code string; the feature registration and the
 * side bar reach them through commandAction. The tree's productsChosen reopens the list with a new
 * statement, while the list opens on the newest 100 products. The property card Tfrmprodprop is
 * created on first use, kept in m_card and deleted in the destructor. Product and type writes go
 * through productstore functions.
 */
#include "crm/products/tfrmprodman.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/organisation.h"
#include "common/grid/gridtools.h"
#include "common/report/showreport.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"
#include "common/widgets/imagefield.h"
#include "common/records/saving.h"
#include "crm/products/productstore.h"
#include "crm/products/producttypetree.h"
#include "crm/products/tfrmprodprop.h"
#include "crm/products/tfrmtype.h"
#include "crm/products/tproductinfofrm.h"

#include <QAction>
#include <QMenu>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeView>

namespace orvo::crm {

namespace {

// Guard texts for a recordset that is not open and for no chosen row. The modify texts are also
// used by both report commands; the delete texts are also used by picture deletion.
const RowGuardTexts ProductModifyGuard{QStringLiteral("记录集没有打开，无法执行修改！"),
                                       QStringLiteral("没有选择记录,请重新选择!")};
const RowGuardTexts ProductDeleteGuard{QStringLiteral("记录集没有打开，无法执行删除！"),
                                       QStringLiteral("没有选择记录,请重新选择!")};

// Pictures are kept in productinfo.img under idnum and are read and written directly, not through
// the list.
const ImageColumn ProductPicture{QStringLiteral("productinfo"), QStringLiteral("idnum"), QStringLiteral("img")};

// Each list is a sequence of command ids with "|" as a separator. Every id must be one registered
// in the constructor's ScreenCommands.
ScreenCommands::Layout commandLayout()
{
    return {{"add", "modify", "delete", "|", "refresh", "|", "fit", "query", "sort", "displayFields", "|",
             "linkPicture", "deletePicture", "|", "showCard"},
            {"add", "modify", "delete", "|", "refresh", "|", "query", "displayFields", "fit", "sort", "|",
             "linkPicture", "deletePicture", "|", "printDetail", "printList"},
            {"refresh", "|", "add", "modify", "delete", "|", "fit", "query", "sort", "displayFields", "|",
             "linkPicture", "deletePicture", "|", "printDetail", "printList", "|", "exit"},
            // The rest of the tool bar, on a second row of its own.
            {"printDetail", "printList", "|", "exit"}};
}

} // namespace

Tfrmprodman::Tfrmprodman(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("产品管理"), QStringLiteral("productinfo_view"), parent)
    , m_tree(new ProductTypeTree(context.dm, context.messages))
    , m_treePopup(new QMenu(this))
{
    setObjectName(QStringLiteral("Tfrmprodman"));
    setWindowTitle(QStringLiteral("销售产品管理"));
    setOpeningStatement(NewestProductsStatement());
    SetUpProductList(dstgrid());
    // Each entry holds an id, a caption, a handler and an optional code string. The id is what
    // commandAction, commandLayout, the popup in buildTree and the feature's screen-command map
    // look up, so renaming one means changing all of them.
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "添加产品", &Tfrmprodman::btnnewClick, "1902004"},
                                       {"modify", "产品修改", &Tfrmprodman::btnmodClick, "1902005"},
                                       {"delete", "删除产品", &Tfrmprodman::btndelClick, "1902006"},
                                       {"refresh", "刷新", &Tfrmprodman::btnrefreshClick},
                                       {"fit", "自适应列宽", &Tfrmprodman::btnfitClick},
                                       {"query", "万能查询", &Tfrmprodman::btnqryClick},
                                       {"sort", "自定义排序", &Tfrmprodman::btnordClick},
                                       {"displayFields", "自定义显示字段", &Tfrmprodman::btndspClick},
                                       {"linkPicture", "连接图片", &Tfrmprodman::btnlinkpicClick, "1902007"},
                                       {"deletePicture", "删除图片", &Tfrmprodman::btndelpicClick, "1902008"},
                                       {"showCard", "显示属性页面", &Tfrmprodman::btnpropClick},
                                       {"printDetail", "打印报表", &Tfrmprodman::btnprintClick, "1902010"},
                                       {"printList", "产品一览报表", &Tfrmprodman::btnreportbrowClick, "1902009"},
                                       {"exit", "退出产品管理", &Tfrmprodman::btnexitClick},
                                       {"newType", "新建产品目录", &Tfrmprodman::btnnewtypeClick, "1902001"},
                                       {"modifyType", "修改产品目录", &Tfrmprodman::btnmodtypeClick, "1902002"},
                                       {"deleteType", "删除产品目录", &Tfrmprodman::btndeltypeClick, "1902003"},
                                       {"refreshTypes", "刷新目录", &Tfrmprodman::refreshtree},
                                   }),
                commandLayout());
    // The record history uses the same code string as the modify command and names a record by its
    // prodname.
    setRecordHistory(ProductRecords(), QStringLiteral("1902005"), QStringLiteral("prodname"));
    buildTree();
    setLeftPanel(m_tree);
    connect(grid(), &QTableView::doubleClicked, this, &Tfrmprodman::btnpropClick);
    // Runs after every open of the data set, so bound views follow each new statement the tree or
    // the query sets.
    connect(&dstgrid(), &TDataSet::afterOpen, this, [this] { RefreshBoundViews(dstgrid()); });
    // The organisation header for reports is read once, here; reportVariables hands it out.
    readHeaders();
}

Tfrmprodman::~Tfrmprodman()
{
    // m_card is owned by this screen and deleted here; btnpropClick creates it on first use.
    delete m_card;
}

void Tfrmprodman::buildTree()
{
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup reuses the QActions that commandAction returns, so its entries share state with
    // the registered commands.
    for (const char *id : {"refreshTypes", "|", "newType", "modifyType", "deleteType"}) {
        if (QLatin1String(id) == QLatin1String("|"))
            m_treePopup->addSeparator();
        else
            m_treePopup->addAction(commandAction(QString::fromLatin1(id)));
    }
    // The history request is built only when the entry is chosen, from the type selected at that
    // moment; typeHistory gives none when no valid type is selected.
    AddRecordHistoryItem(m_treePopup, context().navigator, [this] { return typeHistory(); });
    connect(m_tree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &at) { m_treePopup->popup(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_tree, &ProductTypeTree::productsChosen, this,
            [this](const QString &sql, const QVariantList &params) { openList(sql, params); });
}

void Tfrmprodman::readHeaders()
{
    try {
        const Organisation organisation = ReadOrganisation(context().dm);
        // Without an organisation row, m_info1 and m_info2 keep their values, which are empty
        // unless set earlier.
        if (organisation.exists) {
            m_info1 = organisation.dwmc + QStringLiteral("     地址：") + organisation.dwdz;
            m_info2 = QStringLiteral("电话：") + organisation.lxdh;
        }
    } catch (const DbError &error) {
        ReportRefusal(context().messages, error);
    }
}

QTreeView *Tfrmprodman::tree() const
{
    return m_tree;
}

void Tfrmprodman::refreshtree()
{
    m_tree->refreshtree();
}

void Tfrmprodman::treeClick(const QModelIndex &node)
{
    m_tree->treeClick(node);
}

void Tfrmprodman::btnnewClick()
{
    TProductinfoFrm dialog(context(), TProductinfoFrm::Add, this);
    // The dialog saves the product itself; on acceptance the list is reread with the saved number
    // passed to rereadKeeping.
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmprodman::btnmodClick()
{
    const std::optional<QSqlRecord> product = rowToModify(ProductModifyGuard);
    // Nothing is returned when there is no row to modify, and the handler stops there.
    if (!product)
        return;
    TProductinfoFrm dialog(context(), TProductinfoFrm::Modify, this);
    dialog.fillFrom(*product);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmprodman::btndelClick()
{
    const std::optional<QSqlRecord> product = rowToDelete(QStringLiteral("确认要删除当前的产品！"), ProductDeleteGuard);
    // The list is reread only after a successful delete; DeleteProduct has already shown any
    // failure.
    if (product && DeleteProduct(context().dm, context().messages, product->value(QStringLiteral("idnum"))))
        rereadKeeping();
}

void Tfrmprodman::btnordClick()
{
    CustomSort(dstgrid(), {}, context().messages, this);
}

void Tfrmprodman::btnlinkpicClick()
{
    // Needs an open, non-empty list and a current row, and uses its own prompt rather than the
    // guard texts.
    if (!dstgrid().active() || dstgrid().isEmpty() || dstgrid().recNo() < 0) {
        context().messages.ShowInfo(QStringLiteral("请选择需要链接照片的产品记录！"));
        return;
    }
    // The key and caption are read from the current row before the file chooser opens.
    const QVariant idnum = dstgrid().value(QStringLiteral("idnum"));
    FileChoice choice;
    choice.caption = QStringLiteral("请选择 [%1] 的图片").arg(dstgrid().value(QStringLiteral("prodname")).toString());
    choice.filters = QStringLiteral("JPG (*.jpg *.jpeg);;图片 (*.jpg *.jpeg *.png *.bmp)");
    const QString file = ChooseFile(context().messages, this, choice);
    // Cancelling the chooser gives an empty name, and nothing is written.
    if (file.isEmpty())
        return;
    const QString failed = QStringLiteral("链接图片出错，请重试或与系统管理员联系！");
    try {
        const ImageStored stored = StoreImageFile(context().dm, ProductPicture, idnum, file);
        // Only Stored refreshes an open card. TooLarge gets its own text, and any other outcome
        // gets the generic failure.
        if (stored == ImageStored::Stored) {
            context().messages.ShowInfo(QStringLiteral("链接产品图片成功！"));
            if (m_card)
                m_card->showCurrent();
            return;
        }
        context().messages.ShowInfo(stored == ImageStored::TooLarge ? ImageTooLargeText() : failed);
    } catch (const DbError &error) {
        context().messages.ShowInfo(RefusalText(error, failed));
    }
}

void Tfrmprodman::btndelpicClick()
{
    if (!RequireCurrentRow(dstgrid(), context().messages, ProductDeleteGuard))
        return;
    const QVariant idnum = dstgrid().value(QStringLiteral("idnum"));
    const QString failed = QStringLiteral("删除数据发生错误，查看是否有权限！");
    try {
        // An empty picture means there is nothing to delete; this is checked before the user is
        // asked to confirm.
        if (ReadImage(context().dm, ProductPicture, idnum).isEmpty()) {
            context().messages.ShowMessage(QStringLiteral("本产品记录没有图片，不能删除!"));
            return;
        }
        if (!context().messages.AskConfirm(QStringLiteral("确认要删除当前的产品的照片！")))
            return;
        if (RemoveImage(context().dm, ProductPicture, idnum))
            context().messages.ShowInfo(QStringLiteral("删除照片成功！"));
        else
            context().messages.ShowMessage(failed);
    } catch (const DbError &error) {
        context().messages.ShowMessage(RefusalText(error, failed));
    }
    // Reached after success, a failure text or a DbError. The early returns (no picture, not
    // confirmed) skip the reread and the card refresh.
    rereadKeeping();
    if (m_card)
        m_card->showCurrent();
}

void Tfrmprodman::btnpropClick()
{
    if (!dstgrid().active() || dstgrid().isEmpty())
        return;
    // The card shows or hides; it follows the grid's row while shown.
    if (m_card && m_card->isVisible() && sender() == commandAction(QStringLiteral("showCard"))) {
        m_card->close();
        return;
    }
    if (!m_card)
        m_card = new Tfrmprodprop(context(), dstgrid());
    m_card->showCurrent();
    m_card->show();
    m_card->raise();
}

QMap<QString, QVariant> Tfrmprodman::reportVariables() const
{
    // info1 holds name and address and info2 the phone; both are empty unless readHeaders found an
    // organisation.
    return {{QStringLiteral("info1"), m_info1}, {QStringLiteral("info2"), m_info2}};
}

void Tfrmprodman::btnprintClick()
{
    // Both reports need a current row, use the modify guard's texts, and pass the whole data set
    // with the header variables.
    if (RequireCurrentRow(dstgrid(), context().messages, ProductModifyGuard))
        ShowReport(QStringLiteral("reportdate.frf"), dstgrid(), reportVariables(), context().messages, this);
}

void Tfrmprodman::btnreportbrowClick()
{
    if (RequireCurrentRow(dstgrid(), context().messages, ProductModifyGuard))
        ShowReport(QStringLiteral("reportbrow.frf"), dstgrid(), reportVariables(), context().messages, this);
}

void Tfrmprodman::btnnewtypeClick()
{
    // The root is a valid parent here; its code "0" leads to a first-level code.
    if (!m_tree->currentIndex().isValid()) {
        context().messages.ShowMessage(QStringLiteral("请选择需要增加下级目录的节点！"));
        return;
    }
    // This code is computed only to show in the dialog. InsertType computes it again inside its
    // own transaction, so the stored code can differ if another type was added in the meantime.
    const TypeChange next = NextTypeCode(context().dm, m_tree->selectedCode());
    if (!next.done) {
        context().messages.ShowMessage(next.message);
        return;
    }
    Tfrmtype dialog(context().messages, next.code, {}, {}, this);
    if (context().messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    const TypeChange stored = InsertType(context().dm, m_tree->selectedCode(), dialog.typeName(), dialog.remark());
    if (!stored.done)
        context().messages.ShowMessage(stored.message);
}

std::optional<QString> Tfrmprodman::typeToModify()
{
    if (!m_tree->currentIndex().isValid()) {
        context().messages.ShowMessage(QStringLiteral("没有选择需要修改的目录，请选择！"));
        return std::nullopt;
    }
    // Level 0 is the root. typeToModify also serves typeHistory, so the root has no history
    // either.
    if (m_tree->selectedLevel() == 0) {
        context().messages.ShowMessage(QStringLiteral("不能修改根目录，请重新选择！"));
        return std::nullopt;
    }
    return m_tree->selectedCode();
}

std::optional<RecordHistoryRequest> Tfrmprodman::typeHistory()
{
    std::optional<RecordHistoryRequest> request;
    const std::optional<QString> code = typeToModify();
    if (!code)
        return request;
    // The history restores through ProductTypeRecords, checks the modifyType code string, and
    // reloads the tree afterwards.
    request = RecordHistoryOf(ProductTypeRecords(), *code, QStringLiteral("1902002"), [this] { refreshtree(); });
    // The title is the code followed by the node's displayed text.
    request->title = QStringLiteral("%1 %2").arg(*code, m_tree->currentIndex().data().toString());
    request->headings = ProductTypeCaptions();
    return request;
}

void Tfrmprodman::btnmodtypeClick()
{
    const std::optional<QString> chosen = typeToModify();
    if (!chosen)
        return;
    const QString code = *chosen;
    QString name;
    QString remark;
    try {
        QSqlQuery row = context().dm.exec(QStringLiteral("SELECT typename, bz FROM prodtype WHERE idnum = ?"), {code});
        // If the row has vanished since the tree was loaded, the handler stops without a message.
        if (!row.next())
            return;
        name = row.value(0).toString();
        remark = row.value(1).toString();
    } catch (const DbError &error) {
        ReportRefusal(context().messages, error);
        return;
    }
    Tfrmtype dialog(context().messages, code, name, remark, this);
    if (context().messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The code stays the same; only the name and remark are written.
    const TypeChange stored = UpdateType(context().dm, code, dialog.typeName(), dialog.remark());
    if (!stored.done)
        context().messages.ShowMessage(stored.message);
}

void Tfrmprodman::btndeltypeClick()
{
    if (!m_tree->currentIndex().isValid()) {
        context().messages.ShowMessage(QStringLiteral("请选择需要删除的目录！"));
        return;
    }
    // Refuses the root by its level before asking to confirm; DeleteTypeWithChildren refuses it
    // again by its code.
    if (m_tree->selectedLevel() == 0) {
        context().messages.ShowMessage(QStringLiteral("不能删除根目录，请重新选择！"));
        return;
    }
    if (!context().messages.AskConfirm(QStringLiteral("确认要删除当前的产品目录！")))
        return;
    const TypeChange deleted = DeleteTypeWithChildren(context().dm, m_tree->selectedCode());
    if (!deleted.done)
        context().messages.ShowMessage(deleted.message);
    // The tree is reloaded whether or not the delete succeeded.
    refreshtree();
}

} // namespace orvo::crm
