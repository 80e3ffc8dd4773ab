#include "builder/ui/tfrmmain.h"

#include "builder/core/builderconfig.h"
#include "builder/core/databasebuilder.h"
#include "builder/ui/tfrmbusy.h"
#include "builder/ui/tfrmsapassword.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvo::builder {

namespace {

const QString ConnectCaption = QStringLiteral("连接(&C)");
const QString DisconnectCaption = QStringLiteral("断开(&D)");
const QString LocalServer = QStringLiteral("(Local)");

} // namespace

TfrmMain::TfrmMain(TdmMain &dm, MessageSeam &messages, const QString &iniPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
    , m_messages(messages)
    , m_iniPath(iniPath)
    , m_builder(new TDatabaseBuilder(dm))
    , m_edtServer(new QLineEdit(LocalServer, this))
    , m_rbNT(new QRadioButton(QStringLiteral("使用当前Windows NT帐号登录"), this))
    , m_rbSQL(new QRadioButton(QStringLiteral("使用SQL Server用户标识登录"), this))
    , m_lblUserID(new QLabel(QStringLiteral("用户名称:"), this))
    , m_lblPassword(new QLabel(QStringLiteral("用户口令:"), this))
    , m_edtUserID(new QLineEdit(this))
    , m_edtPassword(new QLineEdit(this))
    , m_btnConnection(new QPushButton(ConnectCaption, this))
    , m_btnBuild(new QPushButton(QStringLiteral("构造(&B)"), this))
    , m_btnExit(new QPushButton(QStringLiteral("退出(&X)"), this))
{
    setWindowTitle(QStringLiteral("系统构造程序"));
    buildForm();
    rbNTClick();
    m_btnBuild->setEnabled(false);
    m_edtServer->setFocus();
}

TfrmMain::~TfrmMain()
{
    delete m_builder;
}

void TfrmMain::buildForm()
{
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_btnConnection->setToolTip(QStringLiteral("连接到数据库服务器"));
    m_btnBuild->setToolTip(QStringLiteral("构建系统数据库"));
    m_btnExit->setToolTip(QStringLiteral("退出程序"));
    connect(m_rbNT, &QRadioButton::clicked, this, &TfrmMain::rbNTClick);
    connect(m_rbSQL, &QRadioButton::clicked, this, &TfrmMain::rbSQLClick);
    connect(m_btnConnection, &QPushButton::clicked, this, &TfrmMain::btnConnectionClick);
    connect(m_btnBuild, &QPushButton::clicked, this, &TfrmMain::btnBuildClick);
    connect(m_btnExit, &QPushButton::clicked, this, &QWidget::close);

    auto *server = new QHBoxLayout;
    server->addWidget(new QLabel(QStringLiteral("数据库服务器:"), this));
    server->addWidget(m_edtServer, 1);

    auto *group = new QGroupBox(QStringLiteral("请选择与数据库服务器的连接方式:"), this);
    auto *credentials = new QGridLayout(group);
    credentials->addWidget(m_rbNT, 0, 0, 1, 2);
    credentials->addWidget(m_rbSQL, 1, 0, 1, 2);
    credentials->addWidget(m_lblUserID, 2, 0);
    credentials->addWidget(m_edtUserID, 2, 1);
    credentials->addWidget(m_lblPassword, 3, 0);
    credentials->addWidget(m_edtPassword, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnConnection);
    buttons->addWidget(m_btnBuild);
    buttons->addWidget(m_btnExit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(server);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmMain::rbNTClick()
{
    m_rbNT->setChecked(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_lblUserID), static_cast<QWidget *>(m_lblPassword),
                            static_cast<QWidget *>(m_edtUserID), static_cast<QWidget *>(m_edtPassword)})
        widget->setEnabled(false);
    m_edtUserID->clear();
    m_edtPassword->clear();
}

void TfrmMain::rbSQLClick()
{
    m_rbSQL->setChecked(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_lblUserID), static_cast<QWidget *>(m_lblPassword),
                            static_cast<QWidget *>(m_edtUserID), static_cast<QWidget *>(m_edtPassword)})
        widget->setEnabled(true);
    m_edtUserID->setFocus();
}

void TfrmMain::disconnectFromServer()
{
    m_builder->Disconnect();
    m_edtServer->setText(LocalServer);
    m_edtServer->setFocus();
    rbNTClick();
    m_btnConnection->setText(ConnectCaption);
    m_btnBuild->setEnabled(false);
}

void TfrmMain::btnConnectionClick()
{
    if (m_btnConnection->text() == DisconnectCaption) {
        disconnectFromServer();
        return;
    }
    const QString server = m_edtServer->text().trimmed();
    if (server.isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("请输入服务器名称！"));
        m_edtServer->setFocus();
        return;
    }
    if (m_rbSQL->isChecked() && m_edtUserID->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("如选择SQL用户登录，则必须输入用户名称！"));
        m_edtUserID->setFocus();
        return;
    }
    BuildTarget target;
    target.server = server;
    target.osAuthentication = m_rbNT->isChecked();
    target.login = m_edtUserID->text();
    target.password = m_edtPassword->text();
    try {
        m_builder->Connect(target);
    } catch (const DbError &error) {
        m_btnBuild->setEnabled(false);
        ReportRefusal(m_messages, error, m_builder->ConnectFailureText(), RefusalBox::Plain);
        return;
    }
    m_btnBuild->setEnabled(true);
    m_btnConnection->setText(DisconnectCaption);
    m_messages.ShowMessage(QStringLiteral("已经连接到%1服务器！").arg(server));
}

bool TfrmMain::askFirstLoginPassword(QString &password)
{
    TfrmSaPassword dialog(m_messages, this);
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    password = dialog.password();
    return true;
}

QString TfrmMain::runBuild(const QString &script, const QString &saPassword)
{
    TfrmBusy busy;
    hide();
    busy.showAndPaint();
    try {
        m_builder->Build(script, QString(),
                         [&](TdmMain &database) { TDatabaseBuilder::SetFirstLogin(database, saPassword); });
        return {};
    } catch (const DbError &error) {
        TraceRefusal("build failed", error);
        return m_builder->BuildFailureText(error);
    }
}

void TfrmMain::btnBuildClick()
{
    const ScriptLocation location = LocateScript(m_iniPath, m_builder->engine());
    if (!location.found) {
        m_messages.ShowMessage(location.message);
        return;
    }
    QString script;
    QString message;
    if (!ReadScript(location.path, ScriptKeyB(m_iniPath), script, message)) {
        m_messages.ShowMessage(message);
        return;
    }
    QString saPassword;
    if (!askFirstLoginPassword(saPassword))
        return;
    if (const QString failure = runBuild(script, saPassword); !failure.isEmpty()) {
        m_messages.ShowMessage(failure);
        show();
        return;
    }
    m_built = true;
    m_messages.ShowMessage(QStringLiteral("系统数据库构造成功！"));
    close();
    emit buildFinished();
}

} // namespace orvo::builder
