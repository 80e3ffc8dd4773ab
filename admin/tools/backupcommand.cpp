/*
 * Command-line backup: reads the options and the login lines, opens the connection, and runs
 * BackupDatabase. Each failure becomes one line on standard error. Exit code 2 means bad arguments
 * and 1 means a failed login or backup.
 */
#include "admin/tools/backupcommand.h"

#include "admin/tools/databasebackup.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/logintarget.h"
#include "common/startup/secretlines.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>

#include <cstdio>

namespace orvo::admin {

namespace {

void say(const QString &text)
{
    // simplified() joins multi-line server text into one line, keeping the one-line-per-failure
    // rule.
    std::fprintf(stderr, "%s\n", text.simplified().toUtf8().constData());
}

} // namespace

int RunBackupCommand(const QStringList &arguments, QIODevice &standardInput, const QString &programDir)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("backup"), QStringLiteral("backup file"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("server"), QStringLiteral("server"), QStringLiteral("SERVER")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("replace"), QStringLiteral("replace an existing backup file")});
    // Unknown options and option values that are missing fail here with code 2.
    if (!parser.parse(arguments)) {
        say(parser.errorText());
        return 2;
    }
    const QString file = parser.value(QStringLiteral("backup"));
    const QString server = parser.value(QStringLiteral("server"));
    // Both --backup and --server are required, and stray positional words are refused rather than
    // ignored.
    if (file.isEmpty() || server.isEmpty() || !parser.positionalArguments().isEmpty()) {
        say(QStringLiteral("用法：orvoadmin --backup 文件 --server 服务器名 [--database 数据库] [--replace]"
                           "（login= 与 password= 从标准输入读入）"));
        return 2;
    }
    const QHash<QString, QString> secrets = ReadSecretLines(standardInput);
    ConnectionParams params = ParseLoginTarget(server, programDir);
    // --database replaces the database name only when given; otherwise ParseLoginTarget's value
    // stands.
    if (parser.isSet(QStringLiteral("database")))
        params.database = parser.value(QStringLiteral("database"));
    params.user = secrets.value(QStringLiteral("login"));
    params.password = secrets.value(QStringLiteral("password"));
    // A missing login stops before any connection; an empty password is still tried.
    if (params.user.isEmpty()) {
        say(QStringLiteral("请先登录！标准输入中没有 login= 一行。"));
        return 1;
    }
    TdmMain dm;
    try {
        dm.open(params);
    } catch (const DbError &error) {
        say(QStringLiteral("不能登录到服务器 %1：%2").arg(server, error.serverText()));
        return 1;
    }
    // The path is split into an absolute folder and a bare name, because BackupDatabase checks the
    // name on its own; a relative FILE resolves against the current directory.
    const QFileInfo target(file);
    try {
        BackupDatabase(dm, target.absolutePath(), target.fileName(), parser.isSet(QStringLiteral("replace")));
    } catch (const BackupError &error) {
        // The user text comes first, with the technical detail in brackets.
        say(QStringLiteral("%1（%2）").arg(error.userText(), QString::fromStdString(error.what())));
        return 1;
    }
    return 0;
}

} // namespace orvo::admin
