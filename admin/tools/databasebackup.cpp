#include "admin/tools/databasebackup.h"

#include "common/data/databasefiles.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace orvo::admin {

namespace {

constexpr int ToolTimeoutMs = 60 * 60 * 1000;

QString toolPath(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw BackupError(QStringLiteral("%1 was not found").arg(name).toStdString());
    return path;
}

// Runs a tool with an argument list, no shell; its error output goes with the failure.
QByteArray runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw BackupError(QStringLiteral("%1 did not run: %2").arg(program, process.errorString()).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw BackupError(QStringLiteral("%1 failed: %2")
                              .arg(program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed())
                              .toStdString());
    return process.readAllStandardOutput();
}

int majorVersion(const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)(\\.\\d+)?")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void dumpPostgres(TdmMain &dm, const QString &target)
{
    // Without every row in sight the dump would be quietly partial.
    if (!dm.selectValue(QStringLiteral("SELECT orvo_is_admin(session_user)")).toBool())
        throw BackupError("only an administrator sees every row to back up");
    const QString pgDump = toolPath(QStringLiteral("pg_dump"));
    const QProcessEnvironment environment = dm.postgresToolEnvironment();
    const int serverMajor = dm.selectValue(QStringLiteral("SHOW server_version_num")).toInt() / 10000;
    const int toolMajor = majorVersion(QString::fromLocal8Bit(runTool(pgDump, {QStringLiteral("--version")}, environment))
                                           .section(QLatin1Char(')'), 1));
    if (toolMajor < serverMajor)
        throw BackupError(QStringLiteral("pg_dump %1 is older than the server (%2)")
                              .arg(toolMajor)
                              .arg(serverMajor)
                              .toStdString());
    runTool(pgDump,
            {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--enable-row-security"),
             QStringLiteral("--file=") + target},
            environment);
    const QByteArray contents = runTool(toolPath(QStringLiteral("pg_restore")), {QStringLiteral("--list"), target},
                                        QProcessEnvironment::systemEnvironment());
    if (!contents.contains("TABLE DATA"))
        throw BackupError("the dump lists no table data");
}

void checkSqliteCopy(const QString &target)
{
    const QString name = QStringLiteral("orvo_backup_check_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString verdict;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(target);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (copy.open()) {
            QSqlQuery query(copy);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                verdict = query.value(0).toString();
            else
                verdict = query.lastError().text();
            query.finish();
            QSqlQuery tables(copy);
            if (verdict == QLatin1String("ok")
                && (!tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
                    || !tables.next() || tables.value(0).toInt() == 0))
                verdict = QStringLiteral("the copy holds no tables");
        } else {
            verdict = copy.lastError().text();
        }
        copy.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (verdict != QLatin1String("ok"))
        throw BackupError(QStringLiteral("the copy failed its check: %1").arg(verdict).toStdString());
}

void copySqlite(TdmMain &dm, const QString &target)
{
    try {
        dm.exec(QStringLiteral("VACUUM INTO ?"), {target});
    } catch (const DbError &error) {
        throw BackupError(error.what());
    }
    checkSqliteCopy(target);
}

} // namespace

bool IsPlainFileName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

void BackupDatabase(TdmMain &dm, const QString &folder, const QString &name, bool replace)
{
    // The name is checked itself: joined to the folder, "../x" would look plain.
    if (!IsPlainFileName(name))
        throw BackupError("not a plain file name");
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        throw BackupError("no such folder");
    const QString path = dir.filePath(name);
    // Named over the database itself, the backup would replace it under the connection.
    if (IsHeldDatabaseFile(path))
        throw BackupError("the database file itself");
    if (QFileInfo::exists(path) && !replace)
        throw BackupError("the file exists");

    // The temporary file goes when this ends, unless it became the backup.
    QTemporaryFile partial(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(name)));
    if (!partial.open())
        throw BackupError(QStringLiteral("cannot write in the folder: %1").arg(partial.errorString()).toStdString());
    partial.close();
    const QString target = partial.fileName();
    if (dm.engine() == Engine::PostgreSQL)
        dumpPostgres(dm, target);
    else
        copySqlite(dm, target);

    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(path);
    if (replace) {
        // One step: the old backup stays whole until the new one takes its name.
        if (std::rename(from.constData(), to.constData()) != 0)
            throw BackupError(QStringLiteral("cannot name the backup: %1").arg(errno).toStdString());
        partial.setAutoRemove(false);
        return;
    }
    // A link is refused when the name is taken, also by a file that appeared meanwhile.
    if (::link(from.constData(), to.constData()) != 0)
        throw BackupError(QStringLiteral("cannot name the backup: %1").arg(errno).toStdString());
}

} // namespace orvo::admin
