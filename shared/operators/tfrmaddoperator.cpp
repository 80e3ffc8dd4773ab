/*
 * A dialog that collects a new operator's name, the password twice and a linked employee, checks
 * them, then passes them to AddOperatorRecord. The employee choices come from the dialog's own
 * data set, which is opened in the constructor and closed in the destructor and lists only
 * employees not yet linked to an operator. The dialog accepts only after the record is written. A
 * failed check or a database refusal keeps it open with a message.
 */
#include "shared/operators/tfrmaddoperator.h"

#include "common/data/dberror.h"
#include "common/widgets/dialogchrome.h"
#include "common/ui/messageseam.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int MaxUserNameLength = 20;
constexpr int MaxPasswordLength = 20;
constexpr int EmployeeRows = 20;

// The administrator's name in any spelling: "SA" would get the
// administrator's commands in both main windows.
bool isSuperUserName(const QString &name)
{
    // The comparison ignores case, so sa, Sa and SA are all refused, while every other name
    // passes.
    return name.compare(QLatin1String("sa"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmAddOperator::TfrmAddOperator(TdmMain &dm, MessageSeam &messages, OperatorClient client, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_client(client)
    , m_employees(dm)
    , m_edtUserName(new QLineEdit(this))
    , m_edtPassword1(new QLineEdit(this))
    , m_edtPassword2(new QLineEdit(this))
    , m_lcbEmployee(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmAddOperator"));
    setWindowTitle(QStringLiteral("增加操作员"));
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    m_edtPassword2->setObjectName(QStringLiteral("edtPassword2"));
    m_lcbEmployee->setObjectName(QStringLiteral("lcbEmployee"));
    // setMaxLength stops typing and pasting at 20 characters, so a longer name never reaches
    // AddOperatorRecord.
    m_edtUserName->setMaxLength(MaxUserNameLength);
    for (QLineEdit *edit : {m_edtPassword1, m_edtPassword2}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(MaxPasswordLength);
    }
    for (QWidget *field : {static_cast<QWidget *>(m_edtUserName), static_cast<QWidget *>(m_edtPassword1),
                           static_cast<QWidget *>(m_edtPassword2), static_cast<QWidget *>(m_lcbEmployee)})
        field->setMinimumWidth(180);

    // Each name with its number: two employees of one name stay apart.
    m_employees.setCommandText(QStringLiteral(
        "SELECT rsxx.*, COALESCE(xm, '') || '（' || ygbh || '）' AS xmygbh FROM rsxx"
        " WHERE ygbh NOT IN (SELECT glygbh FROM czyjl) ORDER BY ygbh"));
    m_employees.open();
    m_lcbEmployee->setModel(m_employees.model());
    m_lcbEmployee->setModelColumn(m_employees.fieldIndex(QStringLiteral("xmygbh")));
    m_lcbEmployee->setMaxVisibleItems(EmployeeRows);
    // Starting with no row selected forces an explicit choice: employeeNo() returns an empty
    // number for index -1, and btnOkClick refuses it.
    m_lcbEmployee->setCurrentIndex(-1);

    auto *fields = new QFormLayout;
    fields->setVerticalSpacing(10);
    fields->setHorizontalSpacing(12);
    fields->addRow(QStringLiteral("用户名称:"), m_edtUserName);
    fields->addRow(QStringLiteral("用户口令:"), m_edtPassword1);
    fields->addRow(QStringLiteral("确认口令:"), m_edtPassword2);
    fields->addRow(QStringLiteral("关联员工:"), m_lcbEmployee);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // Only the OK button's click is connected, not the box's accepted signal, so the dialog is
    // accepted only through accept() in btnOkClick after a successful write.
    connect(ok, &QPushButton::clicked, this, &TfrmAddOperator::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CenterOnScreen(*this);
    m_edtUserName->setFocus();
}

TfrmAddOperator::~TfrmAddOperator()
{
    m_employees.close();
}

QString TfrmAddOperator::employeeNo() const
{
    // The combo box shows the rows of m_employees in order, so its index reads ygbh from the same
    // row; index -1 gives an empty string.
    const int row = m_lcbEmployee->currentIndex();
    return row < 0 ? QString() : m_employees.valueAt(row, QStringLiteral("ygbh")).toString();
}

// The checks run in order: name present, not the administrator's name, passwords equal, employee
// chosen. The first failure shows its message and moves focus to the field at fault. Two empty
// passwords are equal and pass.
void TfrmAddOperator::btnOkClick()
{
    const QString user = m_edtUserName->text();
    if (user.isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("必须输入用户名称！"));
        m_edtUserName->setFocus();
        return;
    }
    if (isSuperUserName(user)) {
        m_messages.ShowInfo(QStringLiteral("不能增加超级用户！"));
        m_edtUserName->setFocus();
        return;
    }
    if (m_edtPassword1->text() != m_edtPassword2->text()) {
        m_messages.ShowInfo(QStringLiteral("口令输入不一致！"));
        m_edtPassword1->setFocus();
        return;
    }
    const QString employee = employeeNo();
    if (employee.isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请选择该操作员相对应的职员！"));
        m_lcbEmployee->setFocus();
        return;
    }
    try {
        AddOperatorRecord(m_dm, m_client, user, m_edtPassword1->text(), employee);
    } catch (const DbError &error) {
        // Only a login or operator that exists already is what the documented
        // text speaks of; any other refusal shows the server's reason.
        if (error.isDuplicate())
            ReportRefusal(m_messages, error, QStringLiteral("增加操作员失败，可能该操作员已存在！"));
        else
            ReportRefusal(m_messages, error);
        // Either way the dialog stays open with the entered values, so the user can correct them
        // and press OK again.
        return;
    }
    accept();
}

void TfrmAddOperator::keyPressEvent(QKeyEvent *event)
{
    // When EnterMovesFocus returns true the key moves focus to the next field; otherwise QDialog
    // handles it as usual.
    if (EnterMovesFocus(*this, event, true))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace orvo
