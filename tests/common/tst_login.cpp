// Login dialogs, the login routines of both clients and the password change,
// on the engine of the run.
#include "common/config/settings.h"
#include "common/data/serverlogins.h"
#include "common/login/loginsystem.h"
#include "common/widgets/dialogchrome.h"
#include "common/login/passwordchange.h"
#include "common/login/tchangepassword.h"
#include "common/login/tfrm_login.h"
#include "common/login/tfrmlogin.h"
#include "common/login/tfrmpassword.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace orvo;

namespace {

// Crm pairs Tfrm_Login with CrmLoginSystem, and Admin pairs TfrmLogin with AdminLoginSystem.
enum Client { Crm, Admin };
// The row a login has in czyjl.
enum Operator { NoRow, Usable, Locked, WithoutEmployee, Manager };
// Who runs a password change.
enum Caller { Self, ManagingLogin, OtherOperator };

// The password mixes non-ASCII letters, a quote and a space, so any quoting slip in SQL or in the
// ini file would show. loginRoutines also checks that the ini never contains it.
const QString RightPassword = QStringLiteral("口令'1 x");
const QString Right = QStringLiteral("{right}"); // stands for RightPassword in the tables
const QString EmployeeNo = QStringLiteral("00000001");
const QString EmployeeName = QStringLiteral("王丽");

// Compared word for word with what the routines show. TwoLeft, OneLeft and GiveUp follow the
// first, second and third refused attempt.
const QString TwoLeft = QStringLiteral("登录错误，您还有2次机会！");
const QString OneLeft = QStringLiteral("登录错误，您还有1次机会！");
const QString GiveUp = QStringLiteral("对不起，您不能正确登录，请与系统管理员联系！");
const QString SuperUser = QStringLiteral("超级用户不能操作业务系统");
const QString LockedOut = QStringLiteral("可能您的帐号已被锁定，请与系统管理员联系！");
const QString ChangeFailed = QStringLiteral("修改口令失败！");

// Only the Right placeholder is replaced. Any other text, including "", is typed exactly as given.
QString typed(const QString &text)
{
    return text == Right ? RightPassword : text;
}

// The two dialogs spell their password field differently, so these overloads let typeIntoLogin use
// one name for both.
QLineEdit *passwordField(Tfrm_Login &dialog)
{
    return dialog.edtPassWord();
}
QLineEdit *passwordField(TfrmLogin &dialog)
{
    return dialog.edtPassword();
}

// What a login dialog went through while a test typed into it.
struct LoginTyping
{
    // shownServer, shownLogin and shownPassword hold what the dialog showed before the test typed
    // anything.
    QString shownServer;
    QString shownLogin;
    QString shownPassword;
    // The database name the dialog reports when it is handed over.
    QString database;
    // The password field's text after each refused OK. loginRoutines expects each entry to be
    // empty.
    QStringList passwordLeftAfterFailure;
    // Set by the dialog's finished signal. That signal fires on accept and on reject, including
    // the test's own reject at the end.
    bool closedByItself = false;
};

// Fills the dialog, presses OK once per password until it closes, and
// presses Cancel when the passwords run out first.
template<class Dialog>
int typeIntoLogin(QDialog &base, const QString &server, const QString &login, const QStringList &passwords,
                  LoginTyping &seen)
{
    // A dialog of the wrong type makes dynamic_cast throw std::bad_cast instead of producing a bad
    // reference.
    auto &dialog = dynamic_cast<Dialog &>(base);
    seen.shownServer = dialog.edtServer()->text();
    seen.shownLogin = dialog.edtUserName()->text();
    seen.shownPassword = passwordField(dialog)->text();
    seen.database = dialog.database();
    QObject::connect(&dialog, &QDialog::finished, [&seen] { seen.closedByItself = true; });
    dialog.edtServer()->setText(server);
    dialog.edtUserName()->setText(login);
    for (const QString &password : passwords) {
        passwordField(dialog)->setText(typed(password));
        dialog.btnOkClick();
        // With {"wrong", Right}, the first OK is refused and its leftover password is recorded;
        // the second OK closes the dialog, and its result is returned.
        if (seen.closedByItself)
            return dialog.result();
        seen.passwordLeftAfterFailure << passwordField(dialog)->text();
    }
    // Reached when the passwords run out with the dialog still open. An empty list cancels at
    // once, which is how the cancel rows work.
    dialog.reject();
    return dialog.result();
}

} // namespace

class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    // Removes the ini so no earlier last login is offered, then adds employee 00000001, which the
    // operator rows point at.
    void init()
    {
        QFile::remove(KeldorIniPath());
        m_db = std::make_unique<test::TestDatabase>();
        m_db->dm().exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES (?, ?)"), {EmployeeNo, EmployeeName});
    }
    // Drops every server login that addLogin made, then the database and the ini. Per addLogin's
    // note, PostgreSQL logins belong to the whole server.
    void cleanup()
    {
        ServerLogins logins(m_db->dm());
        for (const QString &login : std::as_const(m_created))
            logins.Drop(login);
        m_created.clear();
        m_db.reset();
        QFile::remove(KeldorIniPath());
    }

    void loginRoutines_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<QString>("login"); // made unique per process unless it is "sa" or "SA"
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("messages");

        const QStringList none;
        // In the crm rows the case of the name matters. Lowercase "sa" is refused even with an
        // operator row, while "SA" logs in when it has one. The admin rows log in without any
        // operator row.
        QTest::newRow("crm: operator") << int(Crm) << "op" << int(Usable) << QStringList{Right} << true << none;
        QTest::newRow("crm: right at the second attempt")
            << int(Crm) << "op" << int(Usable) << QStringList{"wrong", Right} << true << QStringList{TwoLeft};
        QTest::newRow("crm: three wrong passwords") << int(Crm) << "op" << int(Usable) << QStringList{"a", "", "c"}
                                                    << false << QStringList{TwoLeft, OneLeft, GiveUp};
        QTest::newRow("crm: cancel") << int(Crm) << "op" << int(Usable) << none << false << none;
        QTest::newRow("crm: cancel after a failure")
            << int(Crm) << "op" << int(Usable) << QStringList{"wrong"} << false << QStringList{TwoLeft};
        QTest::newRow("crm: sa, even with an operator row")
            << int(Crm) << "sa" << int(Usable) << QStringList{Right} << false << QStringList{SuperUser};
        QTest::newRow("crm: SA without operator row")
            << int(Crm) << "SA" << int(NoRow) << QStringList{Right} << false << QStringList{LockedOut};
        QTest::newRow("crm: SA with operator row")
            << int(Crm) << "SA" << int(Usable) << QStringList{Right} << true << none;
        QTest::newRow("crm: locked operator")
            << int(Crm) << "op" << int(Locked) << QStringList{Right} << false << QStringList{LockedOut};
        QTest::newRow("crm: operator without employee")
            << int(Crm) << "op" << int(WithoutEmployee) << QStringList{Right} << false << QStringList{LockedOut};
        QTest::newRow("crm: login without operator row")
            << int(Crm) << "op" << int(NoRow) << QStringList{Right} << false << QStringList{LockedOut};
        QTest::newRow("admin: sa") << int(Admin) << "sa" << int(NoRow) << QStringList{Right} << true << none;
        QTest::newRow("admin: login without operator row")
            << int(Admin) << "op" << int(NoRow) << QStringList{Right} << true << none;
        QTest::newRow("admin: three wrong passwords") << int(Admin) << "op" << int(NoRow) << QStringList{"a", "b", "c"}
                                                      << false << QStringList{TwoLeft, OneLeft, GiveUp};
        QTest::newRow("admin: cancel") << int(Admin) << "op" << int(NoRow) << none << false << none;
    }
    void loginRoutines()
    {
        QFETCH(int, client);
        QFETCH(QString, login);
        QFETCH(int, row);
        QFETCH(QStringList, passwords);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, messages);
        // "sa" in any case keeps its exact name, so addLogin does not add the process id to it.
        const bool fixedName = login.compare(QLatin1String("sa"), Qt::CaseInsensitive) == 0;
        if (login == QLatin1String("sa") && m_db->dm().engine() == Engine::PostgreSQL)
            QSKIP("\"sa\" is a role of the whole server, which the builder's test sets up at the same time");
        login = addLogin(login, Operator(row), fixedName);

        // The session starts out holding another operator, and for crm an employee number. A
        // failed login must leave these empty, and a successful one must replace them.
        TdmMain workstation;
        workstation.session.LoginOperator = QStringLiteral("前一个操作员");
        if (client == Crm)
            workstation.session.LoginEmployeeNo = QStringLiteral("99999999");
        test::ScriptedMessages said;
        LoginTyping seen;
        // One queued answer drives the dialog the routine shows. It types the server, the login
        // and each password in turn.
        said.dialogAnswers << [&](QDialog &dialog) {
            return client == Crm ? typeIntoLogin<Tfrm_Login>(dialog, serverText(), login, passwords, seen)
                                 : typeIntoLogin<TfrmLogin>(dialog, serverText(), login, passwords, seen);
        };
        const QString database = m_db->params().database;
        const bool result = client == Crm ? CrmLoginSystem(workstation, said, nullptr, database)
                                          : AdminLoginSystem(workstation, said, nullptr, database);

        QCOMPARE(result, loggedIn);
        QCOMPARE(said.texts(), messages);
        // Each refused attempt must leave the password field empty.
        QCOMPARE(seen.passwordLeftAfterFailure, QStringList(seen.passwordLeftAfterFailure.size(), QString()));
        QCOMPARE(workstation.isOpen(), loggedIn);
        const Session &session = workstation.session;
        // A failed login keeps nothing: the session fields are cleared and no ini file is written.
        if (!loggedIn) {
            QCOMPARE(session.LoginOperator, QString());
            QCOMPARE(session.LoginEmployeeNo, QString());
            QVERIFY(!QFile::exists(KeldorIniPath()));
            return;
        }
        QCOMPARE(session.LoginOperator, login);
        // Only the crm routine looks up the operator's employee; admin leaves both employee fields
        // empty.
        QCOMPARE(session.LoginEmployeeNo, client == Crm ? EmployeeNo : QString());
        QCOMPARE(session.LoginEmployeeName, client == Crm ? EmployeeName : QString());
        // The ini records the server and login under this client's section, but never the
        // password.
        const ConnectionSettings saved
            = ReadConnectionSettings(KeldorIniPath(), client == Crm ? LoginClient::Crm : LoginClient::Admin);
        QCOMPARE(saved.DBServer, serverText());
        QCOMPARE(saved.DBUser, login);
        QFile ini(KeldorIniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(ini.readAll()).contains(RightPassword));
    }

    void dialogsStartFromTheLastLogin_data()
    {
        QTest::addColumn<int>("client");
        QTest::newRow("crm") << int(Crm);
        QTest::newRow("admin") << int(Admin);
    }
    void dialogsStartFromTheLastLogin()
    {
        QFETCH(int, client);
        TdmMain workstation;
        test::ScriptedMessages said;
        LoginTyping seen;
        // Each look queues an answer that only records what the dialog shows and then cancels, so
        // the routine must return false. No database is passed here.
        const auto look = [&] {
            said.dialogAnswers << [&](QDialog &dialog) {
                return client == Crm ? typeIntoLogin<Tfrm_Login>(dialog, {}, {}, {}, seen)
                                     : typeIntoLogin<TfrmLogin>(dialog, {}, {}, {}, seen);
            };
            QVERIFY(!(client == Crm ? CrmLoginSystem(workstation, said, nullptr)
                                    : AdminLoginSystem(workstation, said, nullptr)));
        };

        const LoginClient own = client == Crm ? LoginClient::Crm : LoginClient::Admin;
        const LoginClient other = client == Crm ? LoginClient::Admin : LoginClient::Crm;
        look();
        // With no ini file, the dialog falls back to (Local) and OrvoDatabase.
        QCOMPARE(seen.shownServer, QStringLiteral("(Local)"));
        // "sa" is offered only where it can log in.
        QCOMPARE(seen.shownLogin, client == Crm ? QString() : QStringLiteral("sa"));
        QCOMPARE(seen.database, OrvoDatabase);

        // The other client's last login is not this one's.
        QVERIFY(WriteConnectionSettings(KeldorIniPath(), {QStringLiteral("db.example:5433"), QStringLiteral("李四")}, other));
        look();
        QCOMPARE(seen.shownServer, QStringLiteral("db.example:5433"));
        QCOMPARE(seen.shownLogin, client == Crm ? QString() : QStringLiteral("sa"));

        // Once this client's own settings are written, the dialog offers that login, and the
        // password field still starts empty.
        QVERIFY(WriteConnectionSettings(KeldorIniPath(), {QStringLiteral("db.example:5433"), QStringLiteral("王丽")}, own));
        look();
        QCOMPARE(seen.shownServer, QStringLiteral("db.example:5433"));
        QCOMPARE(seen.shownLogin, QStringLiteral("王丽"));
        QCOMPARE(seen.shownPassword, QString());
    }

    void okWantsServerThenLogin_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        for (const int client : {int(Crm), int(Admin)}) {
            const char *name = client == Crm ? "crm" : "admin";
            QTest::addRow("%s: no server", name) << client << ""
                                                 << "" << QStringLiteral("请输入服务器名！") << "edtServer";
            QTest::addRow("%s: blank server", name) << client << "  "
                                                    << "sa" << QStringLiteral("请输入服务器名！") << "edtServer";
            QTest::addRow("%s: no login", name) << client << "(Local)"
                                                << "" << QStringLiteral("请输入用户名！") << "edtUserName";
        }
    }
    void okWantsServerThenLogin()
    {
        QFETCH(int, client);
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TdmMain workstation;
        test::ScriptedMessages said;
        std::unique_ptr<QDialog> dialog;
        // The dialog is built directly with the server and login under test, not through a login
        // routine.
        if (client == Crm)
            dialog = std::make_unique<Tfrm_Login>(workstation, said, server, login, OrvoDatabase);
        else
            dialog = std::make_unique<TfrmLogin>(workstation, said, server, login, OrvoDatabase);
        bool closed = false;
        connect(dialog.get(), &QDialog::finished, this, [&closed] { closed = true; });
        // Refused fields are no attempts: three presses leave the dialog open.
        for (int press = 0; press < 3; ++press)
            QMetaObject::invokeMethod(dialog.get(), "btnOkClick");
        // One message per press. btnOkClick is invoked by name, so it must stay a slot or be
        // invokable.
        QCOMPARE(said.texts(), QStringList(3, message));
        QVERIFY(!closed);
        // Focus moves to the field that was refused, for example edtServer when the server is only
        // blanks.
        QCOMPARE(dialog->focusWidget()->objectName(), focused);
    }

    void enterKey_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("focusAfter"); // empty: the dialog closed
        QTest::addColumn<QString>("said");
        QTest::newRow("crm: from a field") << int(Crm) << "edtServer"
                                           << "edtUserName" << "";
        QTest::newRow("crm: the ok button presses itself") << int(Crm) << "确定"
                                                           << "edtServer" << "请输入服务器名！";
        QTest::newRow("crm: the close button presses itself") << int(Crm) << "关闭"
                                                              << "" << "";
        QTest::newRow("admin: from a field") << int(Admin) << "edtUserName"
                                             << "edtPassword" << "";
        QTest::newRow("admin: the ok button presses itself") << int(Admin) << "确定(&O)"
                                                             << "edtServer" << "请输入服务器名！";
        QTest::newRow("admin: the cancel button presses itself") << int(Admin) << "取消(&C)"
                                                                 << "" << "";
    }
    // Return in a line edit must move focus to the next field. On a button it must press that
    // button.
    void enterKey()
    {
        QFETCH(int, client);
        QFETCH(QString, from);
        QFETCH(QString, focusAfter);
        QFETCH(QString, said);
        TdmMain workstation;
        test::ScriptedMessages messages;
        std::unique_ptr<QDialog> dialog;
        // No server named: a login attempt shows itself by asking for one.
        if (client == Crm)
            dialog = std::make_unique<Tfrm_Login>(workstation, messages, "", "sa", OrvoDatabase);
        else
            dialog = std::make_unique<TfrmLogin>(workstation, messages, "", "sa", OrvoDatabase);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // from is either a line edit's object name or a button caption; a button with that caption
        // replaces the line edit.
        QWidget *start = dialog->findChild<QLineEdit *>(from);
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == from)
                start = button;
        QVERIFY(start);
        start->setFocus();
        // For the ok rows, pressing OK with no server shows 请输入服务器名！ and leaves focus on
        // edtServer.
        QTest::keyClick(start, Qt::Key_Return);
        if (focusAfter.isEmpty()) {
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->focusWidget()->objectName(), focusAfter);
        }
        QCOMPARE(messages.texts().join(QString()), said);
    }

    // A press at (20, 10) on the title strip, followed by a move of (35, 25) with the left button
    // held, must move each dialog by that same offset. The events go straight to the strip.
    void titleStripDragsTheBorderlessDialogs()
    {
        TdmMain workstation;
        test::ScriptedMessages said;
        Tfrm_Login login(workstation, said, "(Local)", "sa", OrvoDatabase);
        TChangePassWord password(workstation, said, "sa");
        for (QDialog *dialog : {static_cast<QDialog *>(&login), static_cast<QDialog *>(&password)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto *strip = dialog->findChild<TitleStrip *>();
            QVERIFY(strip);
            const QPoint before = dialog->pos();
            const QPointF grab(20, 10);
            QMouseEvent press(QEvent::MouseButtonPress, grab, strip->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(strip, &press);
            const QPointF moved = grab + QPointF(35, 25);
            QMouseEvent move(QEvent::MouseMove, moved, strip->mapToGlobal(grab) + QPointF(35, 25), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(strip, &move);
            QCOMPARE(dialog->pos(), before + QPoint(35, 25));
        }
        // The strips carry the dialogs' captions.
        QCOMPARE(login.findChild<TitleStrip *>()->text(), QStringLiteral("用户登陆"));
        QCOMPARE(password.findChild<TitleStrip *>()->text(), QStringLiteral("修改密码"));
    }

    // An empty old password works only for the managing login. The same empty old password fails
    // for the login's own owner, and another ordinary operator fails even when it knows the old
    // one.
    void passwordChange_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("caller");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("messages");

        const QStringList failed{ChangeFailed};
        QTest::newRow("crm: own, right old") << int(Crm) << int(Self) << Right << "新口令'2"
                                             << "新口令'2" << true << QStringList();
        QTest::newRow("admin: own, wrong old") << int(Admin) << int(Self) << "wrong"
                                               << "n2"
                                               << "n2" << false << failed;
        QTest::newRow("crm: own, empty old, ordinary login") << int(Crm) << int(Self) << ""
                                                             << "n2"
                                                             << "n2" << false << failed;
        QTest::newRow("admin: managing login, empty old") << int(Admin) << int(ManagingLogin) << ""
                                                          << "n2"
                                                          << "n2" << true << QStringList();
        QTest::newRow("crm: another operator knowing the old one") << int(Crm) << int(OtherOperator) << Right << "n2"
                                                                   << "n2" << false << failed;
        QTest::newRow("admin: repetition differs") << int(Admin) << int(Self) << Right << "n2"
                                                   << "n3" << false << QStringList{QStringLiteral("口令不一致！")};
        QTest::newRow("crm: empty new password") << int(Crm) << int(ManagingLogin) << ""
                                                 << ""
                                                 << "" << false << failed;
    }
    void passwordChange()
    {
        QFETCH(int, client);
        QFETCH(int, caller);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(bool, changed);
        QFETCH(QStringList, messages);
        // Every login gets RightPassword. The caller decides whether the connection runs as the
        // target itself, a manager, or a peer.
        const QString target = addLogin(QStringLiteral("clerk"), Usable);
        QString connected = target;
        if (caller == ManagingLogin)
            connected = addLogin(QStringLiteral("mgr"), Manager);
        else if (caller == OtherOperator)
            connected = addLogin(QStringLiteral("peer"), Usable);
        TdmMain workstation;
        // Connects as the caller, so the change runs with that login's rights.
        workstation.open(loginParams(connected, RightPassword));

        test::ScriptedMessages said;
        QString caption;
        QString focused;
        bool closedByItself = false;
        // Fills the three fields and presses OK. If the dialog stays open, it records the focused
        // field and then cancels.
        said.dialogAnswers << [&](QDialog &dialog) {
            caption = dialog.windowTitle();
            connect(&dialog, &QDialog::finished, [&closedByItself] { closedByItself = true; });
            // A generic lambda, because both dialog types name their fields and OK handler alike.
            const auto fill = [&](auto &d) {
                d.edtOldPassword()->setText(typed(oldPassword));
                d.edtPassword1()->setText(newPassword);
                d.edtPassword2()->setText(repeated);
                d.btnOkClick();
            };
            if (client == Crm)
                fill(dynamic_cast<TChangePassWord &>(dialog));
            else
                fill(dynamic_cast<TfrmPassword &>(dialog));
            if (!closedByItself) {
                focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
                dialog.reject();
            }
            return dialog.result();
        };
        bool result = false;
        // The own-password path takes the target from the session's operator; the other path names
        // the target explicitly.
        if (caller == Self) {
            workstation.session.LoginOperator = target;
            result = ChangeOwnPassword(workstation, said, client == Crm, nullptr);
        } else {
            result = ChangeUserPassword(workstation, said, target, client == Crm, nullptr);
        }

        QCOMPARE(result, changed);
        QCOMPARE(said.texts(), messages);
        // In both paths the caption names the target login, not the caller.
        QCOMPARE(caption, QStringLiteral("修改%1的口令").arg(target));
        // A mismatched repetition sends focus back to the first new-password field.
        if (messages == QStringList{QStringLiteral("口令不一致！")})
            QCOMPARE(focused, QStringLiteral("edtPassword1"));
        QVERIFY(workstation.isOpen()); // the running connection is left alone
        ServerLogins logins(m_db->dm());
        // Checked against the server: the old password still works exactly when no change
        // happened, and the new one works only after a change.
        QCOMPARE(logins.CheckPassword(target, RightPassword), !changed);
        QCOMPARE(logins.CheckPassword(target, newPassword), changed);
    }

private:
    TdmMain &dm() { return m_db->dm(); }

    // On SQLite the file path serves as the server text; otherwise it is host:port, for example
    // localhost:5432.
    QString serverText() const
    {
        const ConnectionParams params = m_db->params();
        return params.engine == Engine::SQLite ? params.sqliteFile
                                               : QStringLiteral("%1:%2").arg(params.host).arg(params.port);
    }

    // Copies the test parameters but logs in as the given login and password, without
    // operating-system authentication and without creating a SQLite file.
    ConnectionParams loginParams(const QString &login, const QString &password) const
    {
        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        params.osAuthentication = false;
        params.user = login;
        params.password = password;
        return params;
    }

    // A login with RightPassword and its operator row. On PostgreSQL logins
    // belong to the whole server, so names get this process's id unless the
    // name itself is under test.
    QString addLogin(const QString &base, Operator row, bool fixedName = false)
    {
        // Adds the process id modulo 100000, so process 1234567 turns "op" into "op34567".
        const QString login = fixedName ? base : base + QString::number(QCoreApplication::applicationPid() % 100000);
        if (fixedName)
            ServerLogins(dm()).Drop(login); // left over by an interrupted run
        ServerLogins(dm()).Add(login, RightPassword);
        m_created << login;
        // czy is the login and glygbh the employee. sfyx is 1 for usable rows and 0 for the locked
        // one.
        const QString insert = QStringLiteral("INSERT INTO czyjl (czy, glygbh, sfyx) VALUES (?, ?, ?)");
        switch (row) {
        case NoRow:
            break;
        case Usable:
        case Manager:
            dm().exec(insert, {login, EmployeeNo, 1});
            if (row == Manager)
                dm().exec(QStringLiteral("INSERT INTO czyqx (czy, qxbh) VALUES (?, '2001003')"), {login});
            break;
        case Locked:
            dm().exec(insert, {login, EmployeeNo, 0});
            break;
        case WithoutEmployee:
            // The schema keeps an operator's employee; only a damaged database lacks it.
            if (dm().engine() == Engine::SQLite) {
                // Foreign keys are switched off just for the insert of employee 99999999, which
                // rsxx does not hold, and then switched on again.
                dm().exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
                dm().exec(insert, {login, QStringLiteral("99999999"), 1});
                dm().exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            } else {
                // Outside SQLite the constraint is dropped by name and not restored here.
                dm().exec(QStringLiteral("ALTER TABLE czyjl DROP CONSTRAINT czyjl_glygbh_fkey"));
                dm().exec(insert, {login, QStringLiteral("99999999"), 1});
            }
            break;
        }
        return login;
    }

    std::unique_ptr<test::TestDatabase> m_db;
    // Every login made by addLogin, so cleanup can drop it.
    QStringList m_created;
};

ORVO_DATABASE_TEST_MAIN(TstLogin)
#include "tst_login.moc"
