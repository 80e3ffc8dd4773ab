#include "common/startup/firstdatabase.h"

#include "common/config/filelocations.h"
#include "common/config/settings.h"
#include "common/data/logintarget.h"
#include "common/ui/messageseam.h"
#include "common/util/helpers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>

namespace orvo {

namespace {

enum Choice { Later = 0, Empty = 1, Demo = 2 };

const QString LocalServer = QStringLiteral("(Local)");
const int BuildTimeoutMs = 300000;

QString randomPassword()
{
    QByteArray bytes(12, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals))
        .remove(QLatin1Char('/'))
        .remove(QLatin1Char('+'));
}

int askChoice(MessageSeam &messages, QWidget *parent, const QString &file)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(ApplicationTitle());
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(
        QStringLiteral("本机还没有数据库（%1）。\n\n"
                       "要在本机使用，请先用数据库构造程序 orvobuild 建立它：可以建立一个空数据库"
                       "（只有管理员 sa，口令由您设定），也可以建立演示公司的数据库"
                       "（带演示数据和操作员 demo，口令随机生成）。\n\n"
                       "要登录到服务器上的数据库，请选择“暂不建立”，在登录对话框中输入服务器名。")
            .arg(file),
        &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(&dialog);
    const auto add = [&](const QString &caption, int result) {
        QPushButton *button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        return button;
    };
    add(QStringLiteral("建立空数据库..."), Empty);
    add(QStringLiteral("建立演示数据库..."), Demo)->setDefault(true);
    add(QStringLiteral("暂不建立"), Later);
    layout->addWidget(buttons);
    dialog.resize(520, dialog.sizeHint().height());
    return messages.ExecDialog(dialog);
}

QString builderProgram(const QString &programDir)
{
    return programDir + QStringLiteral("orvobuild");
}

void startEmptyBuild(MessageSeam &messages)
{
    if (!QProcess::startDetached(builderProgram(ProgramDir()), {})) {
        messages.ShowError(QStringLiteral("无法启动数据库构造程序 %1。").arg(builderProgram(ProgramDir())));
        return;
    }
    messages.ShowInfo(QStringLiteral("数据库构造程序已经启动：请输入构造密码，服务器名用 (Local)，"
                                     "再设定管理员 sa 的口令。建好数据库后，在登录对话框中以 sa 登录维护子系统"
                                     " orvoadmin 添加操作员。"));
}

// Written beside the database under a temporary name that only the user can
// read, then renamed, so the passwords are never readable by others.
bool writeLogins(const QString &path, const DemoBuild &build, QString &error)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = file.errorString();
        return false;
    }
    const QString text = QStringLiteral("Orvo demo database (%1)\n服务器名: (Local)\n"
                                        "CRM client (orvocrm)        用户名: demo  口令: %2\n"
                                        "Maintenance client (orvoadmin) 用户名: sa    口令: %3\n")
                             .arg(EmbeddedDatabasePath(Locations().dataDir), build.demoPassword, build.saPassword);
    const bool written = file.write(text.toUtf8()) >= 0 && file.flush();
    file.close();
    if (!written) {
        error = file.errorString();
        QFile::remove(temporary);
        return false;
    }
    // Replaces the passwords of a demo database that is gone.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        error = qt_error_string(errno);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void buildDemo(MessageSeam &messages, QWidget *parent)
{
    QInputDialog ask(parent);
    ask.setWindowTitle(ApplicationTitle());
    ask.setLabelText(QStringLiteral("请输入数据库构造程序的构造密码："));
    ask.setTextEchoMode(QLineEdit::Password);
    if (messages.ExecDialog(ask) != QDialog::Accepted)
        return;
    const DemoBuild build = PlanDemoBuild(ProgramDir(), Locations().shippedDir, ask.textValue());
    QProcess builder;
    builder.setProgram(build.program);
    builder.setArguments(build.arguments);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    builder.start();
    builder.write(build.secrets);
    builder.closeWriteChannel();
    const bool finished = builder.waitForFinished(BuildTimeoutMs);
    QApplication::restoreOverrideCursor();
    const QString said = QString::fromUtf8(builder.readAllStandardError()).trimmed();
    if (!finished || builder.exitStatus() != QProcess::NormalExit || builder.exitCode() != 0) {
        if (!finished)
            builder.kill();
        messages.ShowError(QStringLiteral("演示数据库没有建成。\n%1")
                               .arg(said.isEmpty() ? builder.errorString() : said));
        return;
    }
    const QString logins = Locations().dataDir + QStringLiteral("ORVO-demo-logins.txt");
    QString error;
    if (!writeLogins(logins, build, error)) {
        messages.ShowError(QStringLiteral("演示数据库已经建立，但口令文件 %1 无法写入（%2），口令因此无从得知："
                                          "请删除 %3 后重新建立。")
                               .arg(logins, error, EmbeddedDatabasePath(Locations().dataDir)));
        return;
    }
    messages.ShowInfo(QStringLiteral("演示数据库已经建立。请以用户名 demo 登录；demo 和管理员 sa 的口令写在\n%1\n中，"
                                     "只有您能读。")
                          .arg(logins));
}

} // namespace

QString MissingEmbeddedDatabase(const QString &lastServer, const QString &dataDir)
{
    const QString server = lastServer.trimmed();
    const bool local = server.isEmpty() || server.compare(LocalServer, Qt::CaseInsensitive) == 0
                       || server == QLatin1String(".");
    if (!local)
        return {};
    const QString file = EmbeddedDatabasePath(dataDir);
    return QFileInfo::exists(file) ? QString() : file;
}

DemoBuild PlanDemoBuild(const QString &programDir, const QString &shippedDir, const QString &accessCode)
{
    DemoBuild build;
    build.program = builderProgram(programDir);
    build.arguments = {QStringLiteral("--server"), LocalServer, QStringLiteral("--os-auth"), QStringLiteral("--demo"),
                       shippedDir + QStringLiteral("demo.sql")};
    build.saPassword = randomPassword();
    build.demoPassword = randomPassword();
    build.secrets = QStringLiteral("access=%1\nsa-password=%2\ndemo-password=%3\n")
                        .arg(accessCode, build.saPassword, build.demoPassword)
                        .toUtf8();
    return build;
}

void OfferEmbeddedDatabase(MessageSeam &messages, QWidget *parent)
{
    const QString lastServer = ReadConnectionSettings(KeldorIniPath(), LoginClient::Crm).DBServer;
    const QString missing = MissingEmbeddedDatabase(lastServer, Locations().dataDir);
    if (missing.isEmpty())
        return;
    switch (askChoice(messages, parent, missing)) {
    case Empty:
        startEmptyBuild(messages);
        break;
    case Demo:
        buildDemo(messages, parent);
        break;
    default:
        break;
    }
}

} // namespace orvo
