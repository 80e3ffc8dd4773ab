#include "common/login/loginsystem.h"

#include "common/config/settings.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/login/tfrm_login.h"
#include "common/login/tfrmlogin.h"
#include "common/ui/messageseam.h"

#include <QSqlQuery>

namespace orvo {

namespace {

const QString SuperUser = QStringLiteral("sa");

// The operator's employee number when the operator may work: an unlocked row
// whose employee still exists. Empty otherwise.
QString usableOperatorEmployee(TdmMain &dm, const QString &login)
{
    try {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM czyjl WHERE czy = ? AND sfyx = 1 "
                                                 "AND glygbh IN (SELECT ygbh FROM rsxx)"),
                                  {login});
        return query.next() ? query.value(QStringLiteral("glygbh")).toString() : QString();
    } catch (const DbError &error) {
        // An operator who cannot even read the table cannot work either.
        TraceRefusal("operator not read", error);
        return {};
    }
}

QString employeeName(TdmMain &dm, const QString &employeeNo, const QString &current)
{
    try {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM rsxx WHERE ygbh = ?"), {employeeNo});
        return query.next() ? query.value(QStringLiteral("xm")).toString() : current;
    } catch (const DbError &error) {
        TraceRefusal("employee name not read", error);
        return current;
    }
}

void refuse(TdmMain &dm, MessageSeam &messages, const QString &text)
{
    dm.session.LoginOperator.clear();
    dm.session.LoginEmployeeNo.clear();
    dm.close();
    messages.ShowInfo(text);
}

} // namespace

bool CrmLoginSystem(TdmMain &dm, MessageSeam &messages, QWidget *parent, const QString &database)
{
    const ConnectionSettings last = ReadConnectionSettings(KeldorIniPath(), LoginClient::Crm);
    Tfrm_Login dialog(dm, messages, last.DBServer, last.DBUser, database, parent);
    if (messages.ExecDialog(dialog) != QDialog::Accepted) {
        dm.session.LoginOperator.clear();
        dm.session.LoginEmployeeNo.clear();
        return false;
    }
    dm.session.LoginOperator = dialog.login();

    // The administrator's login is for maintenance only; "SA" is an ordinary name.
    if (dm.session.LoginOperator == SuperUser) {
        refuse(dm, messages, QStringLiteral("超级用户不能操作业务系统"));
        return false;
    }
    const QString employeeNo = usableOperatorEmployee(dm, dm.session.LoginOperator);
    if (employeeNo.isEmpty()) {
        refuse(dm, messages, QStringLiteral("可能您的帐号已被锁定，请与系统管理员联系！"));
        return false;
    }
    dm.session.LoginEmployeeNo = employeeNo;
    WriteConnectionSettings(KeldorIniPath(), {dialog.server(), dialog.login()}, LoginClient::Crm);
    dm.session.LoginEmployeeName = employeeName(dm, employeeNo, dm.session.LoginEmployeeName);
    return true;
}

bool AdminLoginSystem(TdmMain &dm, MessageSeam &messages, QWidget *parent, const QString &database)
{
    const ConnectionSettings last = ReadConnectionSettings(KeldorIniPath());
    TfrmLogin dialog(dm, messages, last.DBServer, last.DBUser, database, parent);
    if (messages.ExecDialog(dialog) != QDialog::Accepted) {
        dm.session.LoginOperator.clear();
        return false;
    }
    dm.session.LoginOperator = dialog.login();
    WriteConnectionSettings(KeldorIniPath(), {dialog.server(), dialog.login()});
    return true;
}

} // namespace orvo
