/*
 * Builds the employee form shared by both dialogs, fills its department tree and two lookups from
 * the database, checks it, and moves values between the form and EmployeeValues. The constructor
 * runs buildFields, then loadLists, then resetPerson, so the lookup combos exist before rows are
 * added to them. checked gates OK in each subclass's btnOKClick. typedValues reads the form into
 * EmployeeValues for saving. showValues writes a stored row back, matching the two lookups by key
 * and the four free-text lists by their text.
 */
#include "admin/staff/employeedialog.h"

#include "admin/staff/deptstore.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/widgets/dialogchrome.h"
#include "common/ui/messageseam.h"
#include "common/widgets/codetreecombo.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/formdialog.h"
#include "common/widgets/optionaldateedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>

namespace orvo::admin {

namespace {

// Starts with no entry chosen (index -1), so an untouched list reads as empty text. In FreeText
// mode the combo is editable and also keeps text that is in none of its entries.
QComboBox *listField(QWidget *area, const char *name, const QStringList &entries, EmployeeDialog::Lists lists)
{
    auto *combo = Named(new QComboBox(area), name);
    combo->addItems(entries);
    combo->setEditable(lists == EmployeeDialog::Lists::FreeText);
    combo->setCurrentIndex(-1);
    return combo;
}

// The key of the chosen entry; an empty text when none is chosen.
QString chosenKey(const QComboBox *combo)
{
    // The item data holds the trimmed key that fillLookup stored. The index check means a cleared
    // combo reads as empty.
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

void showText(QComboBox *combo, const QString &text)
{
    // An editable list shows any stored text. A choice-only list selects the matching entry, and
    // findText's -1 for unknown text leaves nothing chosen.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

// Column 0 is the key, trimmed and kept as item data, and column 1 is the shown name; a row ("01
// ", "x") shows x with key "01". Rows keep the statement's order, and the combo ends with nothing
// chosen.
void fillLookup(TdmMain &dm, QComboBox *combo, const QString &sql)
{
    QSqlQuery rows = dm.exec(sql);
    while (rows.next())
        combo->addItem(rows.value(1).toString(), rows.value(0).toString().trimmed());
    combo->setCurrentIndex(-1);
}

} // namespace

EmployeeDialog::EmployeeDialog(TdmMain &dm, MessageSeam &messages, const QString &caption, Lists lists,
                               QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
{
    setWindowTitle(caption);
    // Must run before loadLists, which fills the tree and lookup combos created here.
    buildFields(lists);
    loadLists();
    resetPerson();
}

void EmployeeDialog::buildFields(Lists lists)
{
    auto *area = new QWidget(this);
    // Created in tab order.
    m_edtName = TextField(area, "edtName", 20);
    m_cbSex = listField(area, "cbSex", {QStringLiteral("男"), QStringLiteral("女")}, Lists::ChoiceOnly);
    m_mz = listField(area, "mz",
                     {"汉族", "维吾尔族", "蒙古族", "哈萨克族", "俄罗斯族", "锡伯族", "达吾尔族", "克尔克孜", "回族",
                      "壮族", "满族", "东乡族", "藏族"},
                     lists);
    m_dtpBirthday = Named(new OptionalDateEdit(area), "dtpBirthday");
    m_dtpBirthday->dateEdit()->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    m_zzmm = listField(area, "zzmm", {"党员", "团员", "民主党派", "其它"}, lists);
    m_xl = listField(area, "xl", {"博士研究生", "硕士研究生", "大学本科", "大专", "中专", "高中", "初中", "小学"}, lists);
    m_zc = listField(area, "zc", {"高级职称", "中级职称", "初级职称"}, lists);
    m_byyx = TextField(area, "byyx", 40);
    m_bysj = Named(new OptionalDateEdit(area), "bysj");
    m_gzsj = Named(new OptionalDateEdit(area), "gzsj");
    m_edtPlace = TextField(area, "edtPlace", 40);
    m_tcbDept = Named(new CodeTreeCombo(area), "tcbDept");
    m_tcbDept->setMaxVisibleItems(30);
    m_lcbType = Named(new QComboBox(area), "lcbType");
    m_lcbTitle = Named(new QComboBox(area), "lcbTitle");
    m_bz = TextField(area, "bz", 40);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("职员姓名:"), m_edtName);
    grid.put(0, 1, QStringLiteral("职员性别:"), m_cbSex);
    grid.put(1, 0, QStringLiteral("民    族:"), m_mz);
    grid.put(1, 1, QStringLiteral("出生日期:"), m_dtpBirthday);
    grid.put(2, 0, QStringLiteral("政治面貌:"), m_zzmm);
    grid.put(2, 1, QStringLiteral("学    历:"), m_xl);
    grid.put(3, 0, QStringLiteral("职    称:"), m_zc);
    grid.put(3, 1, QStringLiteral("毕业院校:"), m_byyx);
    grid.put(4, 0, QStringLiteral("毕业时间:"), m_bysj);
    grid.put(4, 1, QStringLiteral("工作时间:"), m_gzsj);
    grid.put(5, 0, QStringLiteral("职员籍贯:"), m_edtPlace);
    grid.put(5, 1, QStringLiteral("所属部门:"), m_tcbDept);
    grid.put(6, 0, QStringLiteral("人员类别:"), m_lcbType);
    grid.put(6, 1, QStringLiteral("所任职位:"), m_lcbTitle);
    grid.put(7, 0, QStringLiteral("备    注:"), m_bz, 3);
    area->setMinimumWidth(560);

    auto *form = new QFormLayout;
    form->addRow(area);
    LayOutFormDialog(*this, form, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { btnOKClick(); });
}

void EmployeeDialog::loadLists()
{
    try {
        const DeptTree tree = ReadDeptTree(m_dm);
        if (tree.organisation.exists) {
            // The organisation is the root, with code "0". Starting on it means checked refuses
            // until a real department is picked.
            m_tcbDept->setTree(tree.departments, tree.organisation.dwmc, OrganisationCode);
            m_tcbDept->setCurrentCode(OrganisationCode);
        } else {
            // No tree to choose from; the dialog stays usable for cancelling.
            m_messages.ShowInfo(MissingOrganisationText);
        }
        // The lookups share the try block with the tree read, so a DbError from the tree leaves
        // both lookups empty.
        fillLookup(m_dm, m_lcbType, QStringLiteral("SELECT rylbbh, rylbmc FROM rylb ORDER BY rylbbh"));
        fillLookup(m_dm, m_lcbTitle, QStringLiteral("SELECT zwbh, zwmc FROM zwdy ORDER BY zwbh"));
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

QComboBox *EmployeeDialog::list(const char *name) const
{
    // Finds a combo among the dialog's children by object name, and returns null when none has
    // that name.
    return findChild<QComboBox *>(QString::fromLatin1(name));
}

void EmployeeDialog::resetPerson()
{
    m_edtName->clear();
    // Sex goes back to its first entry, not to empty, so the sex check passes after a reset.
    // Place, department and the other lists keep their values.
    m_cbSex->setCurrentIndex(0);
    m_dtpBirthday->clear();
    m_lcbType->setCurrentIndex(-1);
    m_lcbTitle->setCurrentIndex(-1);
}

bool EmployeeDialog::checked()
{
    // Each failed check returns RefuseField's result at once, so later checks do not run.
    const auto refuse = [this](QWidget *field, const char *text) { return RefuseField(m_messages, field, text); };
    if (m_edtName->text().trimmed().isEmpty())
        return refuse(m_edtName, "请输入姓名！");
    if (m_cbSex->currentText().isEmpty())
        return refuse(m_cbSex, "请选择性别！");
    // Null when no node is chosen. The organisation's code "0" is refused separately below.
    const QVariant dept = m_tcbDept->currentCode();
    if (dept.isNull())
        return refuse(m_tcbDept, "请选择部门！");
    if (dept.toString() == OrganisationCode)
        return refuse(m_tcbDept, "您目前选择的是单位，不是部门，请选择一个具体的部门！");
    // A lookup whose load failed has no entries, so this check always refuses until the dialog is
    // reopened.
    if (m_lcbType->currentIndex() < 0)
        return refuse(m_lcbType, "请选择所属人员类别！");
    if (m_lcbTitle->currentIndex() < 0)
        return refuse(m_lcbTitle, "请选择所任职位！");
    return true;
}

EmployeeValues EmployeeDialog::typedValues() const
{
    // ygbh is left empty here; InsertEmployee writes the taken number into it. Sex comes from a
    // fixed list and is not trimmed. The four lists are trimmed, which drops spaces typed around
    // free text.
    return {.ygbh = {},
            .xm = m_edtName->text().trimmed(),
            .xb = m_cbSex->currentText(),
            .csrq = m_dtpBirthday->value(),
            .jg = m_edtPlace->text().trimmed(),
            .bmbh = m_tcbDept->currentCode().toString(),
            .rylbbh = chosenKey(m_lcbType),
            .zwbh = chosenKey(m_lcbTitle),
            .mz = m_mz->currentText().trimmed(),
            .zzmm = m_zzmm->currentText().trimmed(),
            .xl = m_xl->currentText().trimmed(),
            .zc = m_zc->currentText().trimmed(),
            .byyx = m_byyx->text().trimmed(),
            .bysj = m_bysj->value(),
            .cjgzsj = m_gzsj->value(),
            .bz = m_bz->text().trimmed()};
}

void EmployeeDialog::showValues(const EmployeeValues &values)
{
    m_edtName->setText(values.xm);
    // A stored sex not in the list gives -1, leaving none chosen, which checked then refuses.
    m_cbSex->setCurrentIndex(m_cbSex->findText(values.xb));
    m_edtPlace->setText(values.jg);
    m_dtpBirthday->setValue(values.csrq);
    m_bysj->setValue(values.bysj);
    m_gzsj->setValue(values.cjgzsj);
    // Matched by item data, so these keys must be trimmed the same way as fillLookup's keys.
    // EmployeeFromRecord trims them.
    m_lcbType->setCurrentIndex(m_lcbType->findData(values.rylbbh));
    m_lcbTitle->setCurrentIndex(m_lcbTitle->findData(values.zwbh));
    showText(m_mz, values.mz);
    showText(m_zzmm, values.zzmm);
    showText(m_xl, values.xl);
    showText(m_zc, values.zc);
    m_byyx->setText(values.byyx);
    m_bz->setText(values.bz);
    m_tcbDept->setCurrentCode(values.bmbh);
}

void EmployeeDialog::keyPressEvent(QKeyEvent *event)
{
    // When EnterMovesFocus takes the key, Enter steps to the next field in creation order instead
    // of reaching QDialog. All other keys keep QDialog's handling.
    if (EnterMovesFocus(*this, event, true)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo::admin
