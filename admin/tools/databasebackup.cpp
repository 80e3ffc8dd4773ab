/*
 * Writes a database backup into a folder under a checked plain file name. The copy is first made
 * in a hidden temporary file beside the target, checked, and only then given the final name.
 * PostgreSQL goes through pg_dump in custom format against an exported snapshot. The dump's rows
 * per table, read back with pg_restore, must match the counts taken in that same snapshot. SQLite
 * uses VACUUM INTO followed by an integrity check of the copy. Every failure surfaces as a
 * BackupError carrying a user text and a technical detail.
 */
#include "admin/tools/databasebackup.h"

#include "common/data/databasefiles.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <cstdio>

#include <unistd.h>

namespace orvo::admin {

namespace {

// One hour, applied to each wait for a tool run.
constexpr int ToolTimeoutMs = 60 * 60 * 1000;

bool saysDiskFull(const QString &text)
{
    // Matches the English wording of the tools' and server's messages, ignoring case.
    return text.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("disk quota exceeded"), Qt::CaseInsensitive);
}

QString DiskFullText()
{
    return QStringLiteral("磁盘空间不足，数据库没有备份！");
}

// A failure whose cause is a full disk says so, whichever step met it.
[[noreturn]] void fail(const QString &detail)
{
    if (saysDiskFull(detail))
        throw BackupError(DiskFullText(), detail.toStdString());
    // For example, "pg_dump failed: …" reaches the user as "数据库备份失败：pg_dump failed: …", and the
    // detail stays the exception's what().
    throw BackupError(QStringLiteral("数据库备份失败：%1").arg(detail), detail.toStdString());
}

QString toolPath(const QString &name)
{
    // findExecutable searches the PATH, so the client tools must be installed there.
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw BackupError(QStringLiteral("没有找到数据库备份程序 %1，请安装 PostgreSQL 客户端！").arg(name),
                          QStringLiteral("%1 was not found").arg(name).toStdString());
    return path;
}

// Runs a tool with an argument list, no shell; its error output goes with the failure.
QByteArray runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A tool that fails to start, or runs past the timeout, is killed and waited for before the
    // failure, so no child is left running.
    if (!process.waitForStarted() || !process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        fail(QStringLiteral("%1 did not run: %2").arg(program, process.errorString()));
    }
    // A crash and a nonzero exit code both fail, carrying the tool's trimmed error output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed: %2")
                 .arg(program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return process.readAllStandardOutput();
}

int majorVersion(const QString &text)
{
    // Takes the first number, with an optional fraction: "16.2" gives 16. Text with no digit gives
    // 0.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)(\\.\\d+)?")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The folder's own faults get the documented message, but a full disk says so.
[[noreturn]] void folderFailure(const QString &detail)
{
    if (saysDiskFull(detail))
        throw BackupError(DiskFullText(), detail.toStdString());
    // Without a full disk, the one-argument constructor supplies BackupFolderText as the user
    // text.
    throw BackupError(detail.toStdString());
}

using RowCounts = QMap<QString, qint64>;

// The rows of every table as the database sees them, in one snapshot that
// pg_dump then takes over (--snapshot): both see exactly the same rows. The
// transaction, on a connection of its own, stays open while this lives.
class ServerSnapshot
{
public:
    // Each snapshot uses its own connection name, made unique with a UUID, and takes its
    // connection settings from the same PG* values the tools receive.
    ServerSnapshot(const QProcessEnvironment &environment, bool asBackupRole)
        : m_name(QStringLiteral("orvo_backup_snapshot_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(environment.value(QStringLiteral("PGHOST")));
        db.setPort(environment.value(QStringLiteral("PGPORT")).toInt());
        db.setDatabaseName(environment.value(QStringLiteral("PGDATABASE")));
        db.setUserName(environment.value(QStringLiteral("PGUSER")));
        db.setPassword(environment.value(QStringLiteral("PGPASSWORD")));
        if (!db.open())
            fail(db.lastError().text());
        // REPEATABLE READ keeps every count below and the exported snapshot on the same state of
        // the data.
        run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        run(QStringLiteral("SET LOCAL lock_timeout = '60s'"));
        // Under the same role as pg_dump's --role, the counts see exactly the rows the dump can
        // see.
        if (asBackupRole)
            run(QStringLiteral("SET LOCAL ROLE orvo_backup"));
        // The exported id is valid only while this transaction stays open, which is why the object
        // must outlive the pg_dump run.
        QSqlQuery snapshot = run(QStringLiteral("SELECT pg_export_snapshot()"));
        snapshot.next();
        m_id = snapshot.value(0).toString();
        // Only ordinary and partitioned tables in the public schema are counted, in name order.
        QSqlQuery tables = run(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                              "c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', "
                                              "'p') ORDER BY c.relname"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &table : names) {
            // The table name is quoted by the driver before it goes into the statement.
            QSqlQuery count = run(QStringLiteral("SELECT count(*) FROM public.%1")
                                      .arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName)));
            count.next();
            m_counts.insert(table, count.value(0).toLongLong());
        }
    }
    ~ServerSnapshot()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) {
                // ROLLBACK ends the read-only transaction, which also releases the exported
                // snapshot.
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ServerSnapshot(const ServerSnapshot &) = delete;
    ServerSnapshot &operator=(const ServerSnapshot &) = delete;

    QString id() const { return m_id; }
    const RowCounts &counts() const { return m_counts; }

private:
    QSqlQuery run(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        // Any failed statement throws through fail, and the destructor then cleans up the
        // connection.
        if (!query.exec(sql))
            fail(query.lastError().text());
        return query;
    }

    QString m_name;
    QString m_id;
    RowCounts m_counts;
};

// The rows of each table in a dump, read back by pg_restore as the plain
// script would load them: one line per row between "COPY table … FROM stdin;"
// and "\.".
RowCounts countDumpRows(const QString &target)
{
    QProcess process;
    // --data-only with --file=- writes the data part of the script to standard output.
    process.start(toolPath(QStringLiteral("pg_restore")),
                  {QStringLiteral("--data-only"), QStringLiteral("--file=-"), target});
    if (!process.waitForStarted())
        fail(QStringLiteral("pg_restore did not run: %1").arg(process.errorString()));
    static const QRegularExpression copy(QStringLiteral("^COPY ([^ ]+) .* FROM stdin;$"));
    RowCounts counts;
    QString table;
    qint64 rows = 0;
    const auto readLines = [&] {
        while (process.canReadLine()) {
            QByteArray line = process.readLine();
            // Drops the newline, so the terminator compares equal to "\.".
            line.chop(1);
            if (!table.isEmpty()) {
                if (line == "\\.") {
                    // Rows are added, not set, so a table spread over several COPY blocks sums up.
                    counts.insert(table, counts.value(table) + rows);
                    table.clear();
                } else {
                    ++rows;
                }
                continue;
            }
            const QRegularExpressionMatch match = copy.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                // Keeps the part after the last dot and drops quotes: "public.rylb" gives "rylb",
                // matching the snapshot's names.
                table = match.captured(1).section(QLatin1Char('.'), -1).remove(QLatin1Char('"'));
                rows = 0;
            }
        }
    };
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(ToolTimeoutMs);
        readLines();
    }
    // Lines that arrived together with the exit are read once more after the loop.
    readLines();
    // A table still open means its COPY block never reached "\.", so the dump counts as
    // unreadable.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !table.isEmpty())
        fail(QStringLiteral("pg_restore could not read the dump back: %1")
                 .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return counts;
}

void compareCounts(const RowCounts &server, const RowCounts &dump)
{
    // Only the server's tables are checked. A table missing from the dump counts as 0 rows, and
    // tables found only in the dump are ignored. For example, rylb with 12 rows on the server and
    // 11 in the dump fails.
    for (auto it = server.cbegin(); it != server.cend(); ++it) {
        const qint64 copied = dump.value(it.key(), 0);
        if (copied != it.value())
            throw BackupError(QStringLiteral("备份不完整：数据表“%1”在数据库中有 %2 行，备份中有 %3 行，备份文件没有保存！")
                                  .arg(it.key())
                                  .arg(it.value())
                                  .arg(copied),
                              QStringLiteral("table %1: %2 rows, %3 in the dump").arg(it.key()).arg(it.value()).arg(copied)
                                  .toStdString());
    }
}

// Who sees every row: the backup role (an administrator's), a superuser, or
// the owner of every table that keeps rows apart.
bool takesBackupRole(TdmMain &dm)
{
    // Membership of orvo_backup, when that role exists, is enough.
    if (dm.selectValue(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                                      "'orvo_backup') THEN pg_has_role(session_user, 'orvo_backup', 'MEMBER') "
                                      "ELSE false END"))
            .toBool())
        return true;
    // Otherwise the login must be a superuser, bypass row security, or belong to the owner of
    // every public table with row security; failing all of these is an error.
    const bool seesAll = dm.selectValue(QStringLiteral(
                                            "SELECT r.rolsuper OR r.rolbypassrls OR NOT EXISTS (SELECT 1 FROM "
                                            "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                                            "n.nspname = 'public' AND c.relrowsecurity AND NOT "
                                            "pg_has_role(session_user, c.relowner, 'USAGE')) FROM pg_roles r "
                                            "WHERE r.rolname = session_user"))
                             .toBool();
    if (!seesAll)
        throw BackupError(QStringLiteral("数据库中没有备份角色 orvo_backup，请先用构造程序更新数据库！"),
                          "the role orvo_backup is missing: this login does not see every row");
    // The caller dumps without --role in this case.
    return false;
}

void dumpPostgres(TdmMain &dm, const QString &target)
{
    // The administrator check comes first, before any tool is looked up or run.
    if (!dm.selectValue(QStringLiteral("SELECT orvo_is_admin(session_user)")).toBool())
        throw BackupError(QStringLiteral("只有系统管理员可以备份服务器上的数据库！"), "not an administrator");
    const QString pgDump = toolPath(QStringLiteral("pg_dump"));
    const QProcessEnvironment environment = dm.postgresToolEnvironment();
    // server_version_num divided by 10000 gives the major version: 160002 gives 16.
    const int serverMajor = dm.selectValue(QStringLiteral("SHOW server_version_num")).toInt() / 10000;
    // The text after the first ')' of "pg_dump (PostgreSQL) 16.2" is " 16.2". An unparsed version
    // gives 0, which is then always older than the server.
    const int toolMajor = majorVersion(QString::fromLocal8Bit(runTool(pgDump, {QStringLiteral("--version")}, environment))
                                           .section(QLatin1Char(')'), 1));
    if (toolMajor < serverMajor)
        fail(QStringLiteral("pg_dump %1 is older than the server (%2)").arg(toolMajor).arg(serverMajor));
    const bool asBackupRole = takesBackupRole(dm);
    // Lives until the function ends, so pg_dump can import the snapshot while its transaction is
    // still open.
    const ServerSnapshot snapshot(environment, asBackupRole);
    // --no-password keeps pg_dump from prompting. With row security enabled it copies only the
    // rows its role sees, which is why the counts are taken under that same role.
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--enable-row-security"), QStringLiteral("--lock-wait-timeout=60s"),
                          QStringLiteral("--snapshot=") + snapshot.id(), QStringLiteral("--file=") + target};
    if (asBackupRole)
        arguments << QStringLiteral("--role=orvo_backup");
    runTool(pgDump, arguments, environment);
    // The dump is read back and compared before the caller gives it its final name.
    compareCounts(snapshot.counts(), countDumpRows(target));
}

void checkSqliteCopy(const QString &target)
{
    const QString name = QStringLiteral("orvo_backup_check_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString verdict;
    {
        // A read-only connection under a unique name, used only to check the copy.
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(target);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (copy.open()) {
            QSqlQuery query(copy);
            // integrity_check returns the single row "ok" when the file is sound; otherwise its
            // text or the error becomes the verdict.
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                verdict = query.value(0).toString();
            else
                verdict = query.lastError().text();
            // Finishing the first query releases it before the second runs on the same connection.
            query.finish();
            QSqlQuery tables(copy);
            // A sound but tableless copy is refused too.
            if (verdict == QLatin1String("ok")
                && (!tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
                    || !tables.next() || tables.value(0).toInt() == 0))
                verdict = QStringLiteral("the copy holds no tables");
        } else {
            verdict = copy.lastError().text();
        }
        copy.close();
    }
    // Runs after the inner scope has released every handle to the connection.
    QSqlDatabase::removeDatabase(name);
    if (verdict != QLatin1String("ok"))
        fail(QStringLiteral("the copy failed its check: %1").arg(verdict));
}

void copySqlite(TdmMain &dm, const QString &target)
{
    try {
        // The temporary file already exists but is empty, which VACUUM INTO accepts as its target.
        dm.exec(QStringLiteral("VACUUM INTO ?"), {target});
    } catch (const DbError &error) {
        fail(error.serverText());
    }
    checkSqliteCopy(target);
}

} // namespace

BackupError::BackupError(const std::string &detail)
    : BackupError(BackupFolderText(), detail)
{}

BackupError::BackupError(const QString &userText, const std::string &detail)
    : std::runtime_error(detail)
    , m_userText(userText)
{}

QString BackupFolderText()
{
    return QStringLiteral("没有选择正确的共享目录或者共享目录的权限不够！");
}

bool IsPlainFileName(const QString &name)
{
    // Refuses blank names, names with either path separator, ".", anything containing "..", and
    // NUL; "a..b" is refused as well.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

void BackupDatabase(TdmMain &dm, const QString &folder, const QString &name, bool replace)
{
    // The name is checked itself: joined to the folder, "../x" would look plain.
    if (!IsPlainFileName(name))
        throw BackupError("not a plain file name");
    const QDir dir(folder);
    // An empty folder string is refused explicitly rather than left to QDir's handling.
    if (folder.isEmpty() || !dir.exists())
        throw BackupError("no such folder");
    const QString path = dir.filePath(name);
    // Named over the database itself, the backup would replace it under the connection.
    if (IsHeldDatabaseFile(path))
        throw BackupError("the database file itself");
    // Checked early to save the work of a dump; the final naming step checks again.
    if (QFileInfo::exists(path) && !replace)
        throw BackupError(QStringLiteral("备份文件“%1”已经存在！").arg(name), "the file exists");

    // The temporary file goes when this ends, unless it became the backup.
    QTemporaryFile partial(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(name)));
    if (!partial.open())
        folderFailure(QStringLiteral("cannot write in the folder: %1").arg(partial.errorString()));
    // Closed so the tools can write to the file by its name.
    partial.close();
    const QString target = partial.fileName();
    if (dm.engine() == Engine::PostgreSQL)
        dumpPostgres(dm, target);
    else
        copySqlite(dm, target);

    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(path);
    // With replace, rename moves the temporary file onto the final name, and auto-remove is turned
    // off. Without it, a hard link adds the final name and auto-remove then deletes only the
    // temporary name, leaving the backup in place.
    if (replace) {
        // One step: the old backup stays whole until the new one takes its name.
        if (std::rename(from.constData(), to.constData()) != 0)
            folderFailure(QStringLiteral("cannot name the backup: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        partial.setAutoRemove(false);
        return;
    }
    // A link is refused when the name is taken, also by a file that appeared meanwhile.
    if (::link(from.constData(), to.constData()) != 0)
        folderFailure(QStringLiteral("cannot name the backup: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace orvo::admin
