/*
 * Edits the organisation row in a dialog. The fields start from the Organisation passed in,
 * organisation() reads them back, and btnOKClick saves them through SaveOrganisation. The dialog
 * closes only when the save succeeds.
 */
#include "admin/staff/tfrmcompany.h"

#include "admin/staff/deptstore.h"
#include "common/widgets/dialogchrome.h"
#include "common/ui/messageseam.h"
#include "common/widgets/formdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::admin {

namespace {

QLineEdit *textField(QWidget *parent, const char *name, int maxLength, const QString &text)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(maxLength);
    return field;
}

} // namespace

TfrmCompany::TfrmCompany(TdmMain &dm, MessageSeam &messages, const Organisation &organisation, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_dwmc(textField(this, "dwmc", 60, organisation.dwmc))
    , m_dwdz(textField(this, "dwdz", 60, organisation.dwdz))
    , m_lxdh(textField(this, "lxdh", 32, organisation.lxdh))
    , m_yhxz(new QPlainTextEdit(organisation.yhxz, this))
{
    setObjectName(QStringLiteral("TfrmCompany"));
    setWindowTitle(QStringLiteral("系统使用单位设置"));
    m_dwmc->setMinimumWidth(360);
    m_yhxz->setObjectName(QStringLiteral("yhxz"));
    // Tab leaves the memo instead of inserting a tab character.
    m_yhxz->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单位名称:"), m_dwmc);
    form->addRow(QStringLiteral("单位地址:"), m_dwdz);
    form->addRow(QStringLiteral("联系电话:"), m_lxdh);
    form->addRow(QStringLiteral("用户须知:"), m_yhxz);

    LayOutFormDialog(*this, form, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { btnOKClick(); }, false);
}

Organisation TfrmCompany::organisation() const
{
    Organisation organisation;
    // exists is set because these values describe a row that is to be written.
    organisation.exists = true;
    organisation.dwmc = m_dwmc->text();
    organisation.dwdz = m_dwdz->text();
    organisation.lxdh = m_lxdh->text();
    organisation.yhxz = m_yhxz->toPlainText();
    return organisation;
}

void TfrmCompany::btnOKClick()
{
    // The name is checked after trimming but is saved as typed, spaces included.
    if (m_dwmc->text().trimmed().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请输入单位名称！"));
        m_dwmc->setFocus();
        return;
    }
    const DeptChange saved = SaveOrganisation(m_dm, organisation());
    if (!saved.done) {
        // On a refusal the dialog stays open with everything typed, so the user can retry or
        // cancel.
        m_messages.ShowInfo(saved.message);
        return;
    }
    accept();
}

void TfrmCompany::keyPressEvent(QKeyEvent *event)
{
    // The memo keeps Enter for its new lines and never passes it here.
    if (EnterMovesFocus(*this, event, true)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo::admin
