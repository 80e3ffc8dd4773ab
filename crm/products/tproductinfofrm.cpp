/*
 * Edits one product in a RecordDialog. The constructor lays out the fields and fills the type tree
 * and the company lists, and showRecord copies a product row into them. checked refuses a missing
 * type or name and bad amounts, and store writes typedValues through InsertProduct or
 * UpdateProduct. Texts are trimmed on the way out, and prices travel as Money.
 */
#include "crm/products/tproductinfofrm.h"

#include "common/data/codetree.h"
#include "common/data/dberror.h"
#include "common/ui/messageseam.h"
#include "common/widgets/codetreecombo.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "common/widgets/textlimit.h"
#include "crm/products/productstore.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvo::crm {

TProductinfoFrm::TProductinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent)
    : RecordDialog(context, mode, parent)
{
    // buildFields must come first, because fillLists fills the combos it creates.
    buildFields();
    fillLists();
    setPanelSize(QSize(520, 360));
    setWindowTitle(QStringLiteral("产品信息"));
}

void TProductinfoFrm::buildFields()
{
    // Created in tab order.
    QWidget *area = contentArea();
    EdtName = TextField(area, "EdtName", 30);
    EdtPjj = TextField(area, "EdtPjj", 20);
    CmbPType = Named(new CodeTreeCombo(area), "CmbPType");
    EdtYpm = TextField(area, "EdtYpm", 10);
    EdtDw = TextField(area, "EdtDw", 10);
    EdtScCj = Named(new KeyedCombo(area), "EdtScCj");
    EdtSP = Named(new MoneyEdit(area), "EdtSP");
    EdtCp = Named(new MoneyEdit(area), "EdtCp");
    EdtBp = Named(new MoneyEdit(area), "EdtBp");
    EdtA1 = Named(new KeyedCombo(area), "EdtA1");
    EdtA2 = Named(new KeyedCombo(area), "EdtA2");
    EdtA3 = Named(new KeyedCombo(area), "EdtA3");
    for (KeyedCombo *company : {EdtScCj, EdtA1, EdtA2, EdtA3})
        company->lineEdit()->setMaxLength(50);
    EdtPXn = Named(new QPlainTextEdit(area), "EdtPXn");
    // QPlainTextEdit has no maximum length of its own, so the limit is attached from outside.
    LimitTextLength(EdtPXn, 50);
    EdtBz = TextField(area, "EdtBz", 50);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("产品名称"), EdtName);
    grid.put(0, 1, QStringLiteral("规格型号"), EdtPjj);
    grid.put(1, 0, QStringLiteral("产品分类"), CmbPType);
    grid.put(1, 1, QStringLiteral("拼音码"), EdtYpm);
    grid.put(2, 0, QStringLiteral("单位"), EdtDw);
    grid.put(2, 1, QStringLiteral("生产厂家"), EdtScCj);
    grid.put(3, 0, QStringLiteral("销售价"), EdtSP);
    grid.put(3, 1, QStringLiteral("成本价"), EdtCp);
    grid.put(4, 0, QStringLiteral("批发价"), EdtBp);
    grid.put(4, 1, QStringLiteral("一级代理"), EdtA1);
    grid.put(5, 0, QStringLiteral("二级代理"), EdtA2);
    grid.put(5, 1, QStringLiteral("三级代理"), EdtA3);
    // The last two rows span three grid columns, and the stretch on row 6 gives the spare height
    // to the performance text.
    grid.put(6, 0, QStringLiteral("性能介绍"), EdtPXn, 3);
    grid.put(7, 0, QStringLiteral("备注信息"), EdtBz, 3);
    grid.stretchRow(6);
}

void TProductinfoFrm::fillLists()
{
    try {
        CmbPType->setTree(LoadCodeTree(m_context.dm, ProductTypeTable(), ProductTypeScheme()), RootTypeCaption,
                          RootTypeCode);
    } catch (const DbError &error) {
        // A failed tree load is reported and the dialog still opens, with the type combo left
        // without a tree.
        ReportRefusal(m_context.messages, error);
    }
    // Manufacturer and agents are offered the customers' names, read when first needed.
    for (KeyedCombo *company : {EdtScCj, EdtA1, EdtA2, EdtA3}) {
        // Each combo gets its own source and reports its own read failures.
        company->setSource(m_context.dm, QStringLiteral("SELECT idnum, custerm FROM custerminfo"), {},
                           [this](const DbError &error) { ReportRefusal(m_context.messages, error); });
    }
}

void TProductinfoFrm::showRecord(const QSqlRecord &product)
{
    const auto text = [&product](const char *column) { return product.value(QLatin1String(column)).toString(); };
    // The stored type code is trimmed before it is matched against the tree's codes.
    CmbPType->setCurrentCode(text("type").trimmed());
    EdtName->setText(text("prodname"));
    EdtPjj->setText(text("spec"));
    EdtDw->setText(text("unit"));
    EdtSP->setValue(Money::fromField(product.value(QStringLiteral("sailprice"))));
    EdtBp->setValue(Money::fromField(product.value(QStringLiteral("batchprice"))));
    EdtCp->setValue(Money::fromField(product.value(QStringLiteral("coatprice"))));
    EdtYpm->setText(text("pym"));
    EdtPXn->setPlainText(text("performence"));
    EdtScCj->showStored(text("factory"));
    EdtA1->showStored(text("agneter1"));
    EdtA2->showStored(text("agneter2"));
    EdtA3->showStored(text("agneter3"));
    EdtBz->setText(text("bz"));
    CmbPType->setFocus();
}

bool TProductinfoFrm::checked()
{
    const auto refuse = [this](QWidget *field, const char *text) { return RefuseField(m_context.messages, field, text); };
    // A null code means no type is chosen; each check returns at the first refusal, so only one
    // field is reported at a time.
    if (CmbPType->currentCode().isNull())
        return refuse(CmbPType, "产品分类不能为空！");
    // A name of blanks only would be stored empty.
    if (EdtName->text().trimmed().isEmpty())
        return refuse(EdtName, "产品名称不能为空！");
    // The prices are checked in form order: sale, cost, batch.
    for (MoneyEdit *price : {EdtSP, EdtCp, EdtBp})
        if (!price->isValidAmount())
            return refuse(price, "请输入正确的金额！");
    return true;
}

ProductValues TProductinfoFrm::typedValues() const
{
    // A price without a value becomes Money(), and m_idnum, inherited from RecordDialog, names the
    // product being modified.
    return {.idnum = m_idnum,
            .type = CmbPType->currentCode().toString(),
            .prodname = EdtName->text().trimmed(),
            .spec = EdtPjj->text().trimmed(),
            .unit = EdtDw->text().trimmed(),
            .sailprice = EdtSP->value().value_or(Money()),
            .batchprice = EdtBp->value().value_or(Money()),
            .coatprice = EdtCp->value().value_or(Money()),
            .pym = EdtYpm->text().trimmed(),
            .performence = EdtPXn->toPlainText().trimmed(),
            .factory = EdtScCj->currentText().trimmed(),
            .agneter1 = EdtA1->currentText().trimmed(),
            .agneter2 = EdtA2->currentText().trimmed(),
            .agneter3 = EdtA3->currentText().trimmed(),
            .bz = EdtBz->text().trimmed()};
}

bool TProductinfoFrm::store()
{
    // storeWith receives both the insert and the update function along with the typed values.
    return storeWith(typedValues(), InsertProduct, UpdateProduct);
}

} // namespace orvo::crm
