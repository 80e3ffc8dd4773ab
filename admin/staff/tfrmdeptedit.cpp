/*
 * Shows a department's code as a fixed, unfocusable field and lets the user edit only its name. OK
 * accepts only when both fields hold text; otherwise it reports the missing field through
 * MessageSeam and focuses that field. The caller reads the result through deptName().
 */
#include "admin/staff/tfrmdeptedit.h"

#include "common/widgets/dialogchrome.h"
#include "common/ui/messageseam.h"
#include "common/widgets/formdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::admin {

TfrmDeptEdit::TfrmDeptEdit(MessageSeam &messages, const QString &code, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_edtDeptID(new QLineEdit(code, this))
    , m_edtDeptName(new QLineEdit(name, this))
{
    setObjectName(QStringLiteral("TfrmDeptEdit"));
    setWindowTitle(QStringLiteral("部门设置"));
    m_edtDeptID->setObjectName(QStringLiteral("edtDeptID"));
    m_edtDeptID->setMaxLength(10);
    // Read-only, disabled and NoFocus together, so neither typing nor the Enter-driven focus moves
    // in keyPressEvent can reach the code.
    m_edtDeptID->setReadOnly(true);
    m_edtDeptID->setEnabled(false);
    m_edtDeptID->setFocusPolicy(Qt::NoFocus);
    m_edtDeptName->setObjectName(QStringLiteral("edtDeptName"));
    m_edtDeptName->setMaxLength(20);
    m_edtDeptName->setMinimumWidth(220);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("部门编号:"), m_edtDeptID);
    form->addRow(QStringLiteral("部门名称:"), m_edtDeptName);

    // The OK button runs btnOKClick, which decides whether the dialog is accepted; it is not wired
    // straight to accept().
    LayOutFormDialog(*this, form, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { btnOKClick(); });
    // The name is the only field that can be edited, so it takes the first focus.
    m_edtDeptName->setFocus();
}

QString TfrmDeptEdit::deptName() const
{
    return m_edtDeptName->text();
}

void TfrmDeptEdit::btnOKClick()
{
    // The code cannot be typed here, so an empty code can only have come from the caller; the
    // dialog then stays open.
    if (m_edtDeptID->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("请输入部门编号！"));
        m_edtDeptID->setFocus();
        return;
    }
    // Only blanks count as empty (for example "   "), but deptName() returns the text untrimmed.
    if (m_edtDeptName->text().trimmed().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("请输入部门名称！"));
        m_edtDeptName->setFocus();
        return;
    }
    accept();
}

void TfrmDeptEdit::keyPressEvent(QKeyEvent *event)
{
    // A key that EnterMovesFocus claims moves focus to the next field and never reaches QDialog's
    // default-button handling.
    if (EnterMovesFocus(*this, event, true)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo::admin
