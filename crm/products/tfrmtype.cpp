/*
 * Dialog for a product type's code, name and remark: the code arrives fixed, and OKBtnClick closes
 * the dialog with accept only once name and remark are both filled, leaving the storing to the
 * caller through typeName() and remark().
 */
#include "crm/products/tfrmtype.h"

#include "common/ui/messageseam.h"
#include "common/widgets/fieldgrid.h"

#include <QLineEdit>
#include <QPushButton>

namespace orvo::crm {

Tfrmtype::Tfrmtype(MessageSeam &messages, const QString &code, const QString &name, const QString &remark,
                   QWidget *parent)
    : TFrm_bassDialogs(parent)
    , m_messages(messages)
{
    QWidget *area = contentArea();
    edtbh = TextField(area, "edtbh", 12);
    edtbh->setText(code);
    edtbh->setEnabled(false);
    edtname = TextField(area, "edtname", 20);
    edtname->setText(name);
    edtbz = TextField(area, "edtbz", 50);
    edtbz->setText(remark);
    // One column of label and field; the stretch on row 3 keeps the three rows at the top.
    FieldGrid grid(area, 1);
    grid.put(0, 0, QStringLiteral("目录编号"), edtbh);
    grid.put(1, 0, QStringLiteral("目录名称"), edtname);
    grid.put(2, 0, QStringLiteral("备注信息"), edtbz);
    grid.stretchRow(3);
    connect(OKBtn(), &QPushButton::clicked, this, &Tfrmtype::OKBtnClick);
    setPanelSize(QSize(330, 170));
    setWindowTitle(QStringLiteral("产品目录管理"));
}

QString Tfrmtype::typeName() const
{
    return edtname->text();
}

QString Tfrmtype::remark() const
{
    return edtbz->text();
}

void Tfrmtype::OKBtnClick()
{
    // Only an empty text is refused; a name of blanks passes this test.
    if (edtname->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("确认没有输入类型名称，请重新输入！"));
        edtname->setFocus();
        return;
    }
    if (edtbz->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("确认没有输入说明信息，请重新输入！"));
        edtbz->setFocus();
        return;
    }
    accept();
}

} // namespace orvo::crm
