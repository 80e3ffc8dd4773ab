// The maintenance client's own tools on the engine of the run: a backup that
// restores to an equal database, backups that fail and leave nothing behind,
// the storage chart's three figures and its one error report, and reminder
// options that survive a restart.
#include "admin/tools/backupcommand.h"
#include "admin/tools/databasebackup.h"
#include "admin/tools/storagefigures.h"
#include "admin/tools/tfrmbackinfo.h"
#include "admin/tools/tfrmdatainfo.h"
#include "admin/tools/tfrmoption.h"
#include "admin/tools/toolsfeature.h"
#include "builder/core/batches.h"
#include "common/config/settings.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "common/widgets/ellipsislineedit.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

#include <unistd.h>

using namespace orvo;
using namespace orvo::admin;

namespace {

// The exact messages RunBackup gives for a bad folder, a non-administrator on the server and a
// full disk; the tests compare them verbatim.
const QString BackupFailed = QStringLiteral("没有选择正确的共享目录或者共享目录的权限不够！");
const QString NotAdministrator = QStringLiteral("只有系统管理员可以备份服务器上的数据库！");
const QString DiskFull = QStringLiteral("磁盘空间不足，数据库没有备份！");

// A login of the server for this run (logins belong to the whole server).
QString serverLogin(const char *base)
{
    // Appends the process id modulo 100000 so that runs sharing one server use different role
    // names; e.g. pid 1234567 with "bkowner" gives "bkowner34567".
    return QString::fromLatin1(base) + QString::number(QCoreApplication::applicationPid() % 100000);
}

// The server a dump is restored on: a second one when the run has it
// (ORVO_TEST_PG_RESTORE_PORT), else a new database of the same server.
ConnectionParams restoreServer(const QString &database)
{
    ConnectionParams params = test::PostgresAdminParams(database);
    // When the variable is set, only the port and password change; host, user and database stay
    // those of PostgresAdminParams.
    const QByteArray port = qgetenv("ORVO_TEST_PG_RESTORE_PORT");
    if (!port.isEmpty()) {
        params.port = port.toInt();
        params.password = QString::fromLocal8Bit(qgetenv("ORVO_TEST_PG_RESTORE_PASSWORD"));
    }
    return params;
}

QProcessEnvironment toolEnvironment(const ConnectionParams &params)
{
    // Starts from the system environment and adds the libpq connection variables, so createdb and
    // pg_restore reach the given server with no credentials on their command lines.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), params.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(params.port));
    environment.insert(QStringLiteral("PGUSER"), params.user);
    environment.insert(QStringLiteral("PGPASSWORD"), params.password);
    return environment;
}

// Rows for the tables the demo company leaves empty.
const char *const MoreRows[] = {
    "INSERT INTO czrz VALUES ('sa', 'pc', '2026-01-02T03:04:05.678', '登录')",
    "INSERT INTO fileinfo (filename, filesize) VALUES ('合同.pdf', 123456)",
    // Two operators' personal books and the shared one.
    "INSERT INTO lxrz (lxrzbh, lxrzmc, syrbh) VALUES (1, '朋友', '00000001'), (2, '客户', '00000002'), (3, '公用', '')",
    "INSERT INTO lxrlb (lxrlbbh, lxrlbmc, lxrzbh) VALUES (1, '同学', 1), (2, '老客户', 2), (3, '单位', 3)",
    "INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (1, '张三', 1), (2, '李四', 2), (3, '王五', 3)",
    "INSERT INTO orvo_notices (sender, text) VALUES ('sa', '备份前通知')",
    "INSERT INTO orvo_import_batch (batchno, kind, filename, czy) VALUES (1, 'customers', '客户.xlsx', 'sa')",
    "INSERT INTO orvo_import_rows (batchno, seq, tablename, recordkey, op) VALUES (1, 1, 'custerminfo', '000000000001', 'I')",
};

QStringList tables(TdmMain &dm)
{
    // Lists user tables in name order, from sqlite_master without SQLite's own tables or from the
    // public schema's base tables, so that two databases' lists compare with QCOMPARE.
    const QString sql = dm.engine() == Engine::SQLite
                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite%' ORDER BY name")
                            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                             "'public' AND table_type = 'BASE TABLE' ORDER BY table_name");
    QStringList names;
    QSqlQuery query = dm.exec(sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Every row of a table, in an order of all its columns.
QList<QVariantList> rowsOf(TdmMain &dm, const QString &table)
{
    // A LIMIT 0 probe gives the column count without reading rows; the rows are then ordered by
    // every column position, e.g. "ORDER BY 1,2,3" for three columns, so two copies compare in the
    // same order whatever their storage order.
    QSqlQuery probe = dm.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
    const int columns = probe.record().count();
    QStringList order;
    for (int i = 1; i <= columns; ++i)
        order << QString::number(i);
    QList<QVariantList> rows;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order.join(QLatin1Char(','))));
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

void fillEveryTable(TdmMain &dm)
{
    // Loads the dictionary, staff and demo scripts batch by batch, then MoreRows; the closing loop
    // fails on the first table left empty, naming it, so a table added to the schema needs rows
    // here before the backup test passes.
    for (const char *name : {"dictionaries.sql", "staff.sql", "demo.sql"}) {
        QFile data(QStringLiteral(ORVO_SOURCE_DIR "/schema/data/") + QString::fromLatin1(name));
        // QVERIFY returns only from this helper, which is why backupRestoresEveryTable checks
        // QTest::currentTestFailed after calling it.
        QVERIFY(data.open(QIODevice::ReadOnly));
        for (const QString &batch : builder::SplitBatches(QString::fromUtf8(data.readAll())))
            dm.execBatch(batch);
    }
    for (const char *sql : MoreRows)
        dm.exec(QString::fromUtf8(sql));
    // The embedded file keeps its logins in a table of its own.
    if (dm.engine() == Engine::SQLite)
        dm.exec(QStringLiteral("INSERT INTO orvo_logins (login, hash, isadmin) VALUES ('sa', '$argon2id$x', 1)"));
    for (const QString &table : tables(dm))
        QVERIFY2(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0, qPrintable(table));
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover dot-file from a failed backup is caught.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void runOrFail(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits at most two minutes; a timeout or a non-zero exit fails the test with the tool's
    // standard error as the message.
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

} // namespace

class TstAdminTools : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh database, released again in cleanup.
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // The backup restores, as the README says, into a database whose every
    // table equals the original's, row for row. On the server it is taken by
    // an administrator who is no superuser, whose own sessions see neither
    // operator's personal address book, and restored on a second server.
    void backupRestoresEveryTable()
    {
        TdmMain &dm = m_db->dm();
        fillEveryTable(dm);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir folder;
        test::ScriptedMessages messages;
        if (dm.engine() == Engine::SQLite) {
            QVERIFY(RunBackup(dm, messages, folder.path(), QStringLiteral("crm.dat")));
        } else {
            const QString admin = serverLogin("bkowner");
            // The password holds a quote and a space, so it has to survive quoting in SQL and in
            // the environment handed to the backup tool.
            const QString password = QStringLiteral("口令'x y");
            ServerLogins(dm).Add(admin, password);
            ServerLogins(dm).MakeAdministrator(admin);
            // Logins belong to the whole server, so the guard drops this one even when a check
            // below fails.
            const auto dropLogin = qScopeGuard([&dm, admin] {
                dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(admin));
            });
            TdmMain workstation;
            ConnectionParams params = m_db->params();
            params.user = admin;
            params.password = password;
            workstation.open(params);
            // This session sees just one of the three txl rows, the shared book, while the backup
            // is compared below with every row the test's own connection sees.
            QCOMPARE(workstation.selectValue(QStringLiteral("SELECT COUNT(*) FROM txl")).toInt(), 1);
            QVERIFY2(RunBackup(workstation, messages, folder.path(), QStringLiteral("crm.dat")),
                     qPrintable(messages.texts().join(QLatin1Char('\n'))));
        }
        // Exactly one file, with nothing temporary left beside it.
        QCOMPARE(filesIn(folder.path()), QStringList({"crm.dat"}));

        TdmMain restored;
        QString restoredDatabase;
        if (dm.engine() == Engine::SQLite) {
            // Restoring is putting the copy in place of the database file.
            ConnectionParams params = m_db->params();
            params.sqliteFile = folder.filePath(QStringLiteral("ORVO.db"));
            QVERIFY(QFile::copy(folder.filePath(QStringLiteral("crm.dat")), params.sqliteFile));
            restored.open(params);
        } else {
            restoredDatabase = m_db->params().database + QStringLiteral("_restored");
            const QProcessEnvironment environment = toolEnvironment(restoreServer(QStringLiteral("postgres")));
            // template0 gives an empty database, free of anything added to template1.
            runOrFail(QStringLiteral("createdb"), {QStringLiteral("--template=template0"), restoredDatabase}, environment);
            {
                // The roles a new server gets from orvo-roles.sql (README).
                TdmMain server;
                server.open(restoreServer(QStringLiteral("postgres")));
                // The DO block ignores duplicate_object, so a restore server that already has
                // these roles is left as it is.
                for (const char *role : {"orvo_users", "orvo_admins", "orvo_owner", "orvo_backup"})
                    server.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 NOLOGIN; EXCEPTION WHEN duplicate_object "
                                               "THEN NULL; END $$")
                                    .arg(QLatin1String(role)));
            }
            // --exit-on-error makes any failed statement of the restore a non-zero exit, which
            // runOrFail reports.
            runOrFail(QStringLiteral("pg_restore"),
                      {QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + restoredDatabase,
                       folder.filePath(QStringLiteral("crm.dat"))},
                      environment);
            restored.open(restoreServer(restoredDatabase));
        }
        const QStringList names = tables(dm);
        // First the same table names, then each table's rows in all-column order; the message
        // names the table that differs.
        QCOMPARE(tables(restored), names);
        for (const QString &table : names)
            QVERIFY2(rowsOf(restored, table) == rowsOf(dm, table), qPrintable(table));
        restored.close();
        if (!restoredDatabase.isEmpty()) {
            TdmMain admin;
            admin.open(restoreServer(QStringLiteral("postgres")));
            // FORCE ends any connection still open on the copy so that the drop succeeds; restored
            // was closed just before.
            admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(restoredDatabase));
        }
    }

    // The nightly form: a complete copy exits 0; a login that may not back
    // up, a wrong password or a missing login exit 1 and leave no file; a
    // wrong command line exits 2.
    void theCommandLineBackup_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        // The braced placeholders and the file name are replaced in the test itself; "no server"
        // keeps the first five arguments, so --server and its value are missing.
        const QStringList backup{QStringLiteral("orvoadmin"), QStringLiteral("--backup"), QStringLiteral("crm.dump"),
                                 QStringLiteral("--database"), QStringLiteral("{database}"),
                                 QStringLiteral("--server"), QStringLiteral("{server}")};
        QTest::newRow("administrator") << backup << QStringLiteral("login={admin}\npassword={password}\n") << 0;
        QTest::newRow("operator") << backup << QStringLiteral("login={clerk}\npassword={password}\n") << 1;
        QTest::newRow("wrong password") << backup << QStringLiteral("login={admin}\npassword=x\n") << 1;
        QTest::newRow("no login") << backup << QString() << 1;
        QTest::newRow("no server") << backup.mid(0, 5) << QString() << 2;
    }
    void theCommandLineBackup()
    {
        if (test::TestEngine() != Engine::PostgreSQL)
            QSKIP("the embedded file's logins are tried by the login dialog's tests");
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, status);
        TdmMain &dm = m_db->dm();
        const QString admin = serverLogin("cliadmin");
        const QString clerk = serverLogin("cliclerk");
        const QString password = QStringLiteral("口令 x");
        ServerLogins(dm).Add(admin, password);
        ServerLogins(dm).MakeAdministrator(admin);
        ServerLogins(dm).Add(clerk, password);
        const auto dropLogins = qScopeGuard([&dm, admin, clerk] {
            for (const QString &login : {admin, clerk})
                dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login));
        });
        const ConnectionParams params = m_db->params();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("crm.dump"));
        for (QString &argument : arguments) {
            if (argument == QLatin1String("crm.dump"))
                argument = file;
        }
        arguments.replaceInStrings(QStringLiteral("{server}"),
                                   QStringLiteral("%1:%2").arg(params.host).arg(params.port));
        arguments.replaceInStrings(QStringLiteral("{database}"), params.database);
        QBuffer standardInput;
        // The login and password reach the command through standard input as "login=" and
        // "password=" lines, never on its command line.
        standardInput.setData(input.replace(QLatin1String("{admin}"), admin)
                                  .replace(QLatin1String("{clerk}"), clerk)
                                  .replace(QLatin1String("{password}"), password)
                                  .toUtf8());
        standardInput.open(QIODevice::ReadOnly);
        QCOMPARE(RunBackupCommand(arguments, standardInput, folder.path()), status);
        // Only a success leaves the dump; each failure, exit 2 included, leaves the folder empty.
        QCOMPARE(filesIn(folder.path()), status == 0 ? QStringList({"crm.dump"}) : QStringList());
    }

    // A backup that meets a full disk says so and leaves nothing; without a
    // login there is nothing to back up.
    void aFullDiskAndNoLoginAreSaid()
    {
        {
            TdmMain notLoggedIn;
            test::ScriptedMessages messages;
            // A TdmMain never opened counts as not logged in: one message and no backup.
            QVERIFY(!RunBackup(notLoggedIn, messages, QDir::tempPath(), QStringLiteral("crm.dat")));
            QCOMPARE(messages.texts(), QStringList({QStringLiteral("请先登录！")}));
        }
        QTemporaryDir folder;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=4k"), QStringLiteral("tmpfs"), folder.path()});
        // Mounting a 4 KB tmpfs needs root, so elsewhere the test skips after the not-logged-in
        // part has already run.
        if (geteuid() != 0 || !mount.waitForFinished() || mount.exitCode() != 0)
            QSKIP("no small file system can be mounted here");
        const auto unmount = qScopeGuard([&folder] {
            QProcess::execute(QStringLiteral("umount"), {folder.path()});
        });
        test::ScriptedMessages messages;
        // The backup cannot fit in 4 KB, so RunBackup must give the disk-full message and remove
        // whatever it wrote.
        QVERIFY(!RunBackup(m_db->dm(), messages, folder.path(), QStringLiteral("crm.dat")));
        QCOMPARE(messages.texts(), QStringList({DiskFull}));
        QCOMPARE(filesIn(folder.path()), QStringList());
    }

    // On the server an administrator who is no superuser backs up too, with the
    // password handed over in the tool's environment; an operator, who does
    // not see every row, gets the message and no partial backup.
    void whoMayBackUpOnTheServer()
    {
        if (test::TestEngine() != Engine::PostgreSQL)
            QSKIP("the embedded file has no logins of the server");
        TdmMain &dm = m_db->dm();
        const QString suffix = QString::number(QCoreApplication::applicationPid() % 100000);
        const QString admin = QStringLiteral("bkadmin") + suffix;
        const QString clerk = QStringLiteral("bkclerk") + suffix;
        const QString password = QStringLiteral("口令'x y");
        ServerLogins(dm).Add(admin, password);
        ServerLogins(dm).MakeAdministrator(admin);
        ServerLogins(dm).Add(clerk, password);
        dm.exec(QStringLiteral("INSERT INTO orvo_notices (sender, text) VALUES ('sa', '通知')"));
        const auto dropLogins = qScopeGuard([&dm, admin, clerk] {
            for (const QString &login : {admin, clerk})
                dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login));
        });
        // Each login gets its own folder: the administrator's holds the one backup, the clerk's
        // must stay empty after the non-administrator message.
        for (const QString &login : {admin, clerk}) {
            QTemporaryDir folder;
            {
                TdmMain workstation;
                ConnectionParams params = m_db->params();
                params.user = login;
                params.password = password;
                workstation.open(params);
                test::ScriptedMessages messages;
                const bool written = RunBackup(workstation, messages, folder.path(), QStringLiteral("crm.dat"));
                QCOMPARE(written, login == admin);
                if (!written)
                    QCOMPARE(messages.texts(), QStringList({NotAdministrator}));
            }
            QCOMPARE(filesIn(folder.path()), login == admin ? QStringList({"crm.dat"}) : QStringList());
        }
    }

    // Every failure says its cause and leaves no file, whole or half.
    void failedBackupsLeaveNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("told"); // the message, or how it begins
        QTest::newRow("missing folder") << "missing" << BackupFailed;
        QTest::newRow("read-only folder") << "readonly" << BackupFailed;
        QTest::newRow("bad name") << "badname" << BackupFailed;
        QTest::newRow("broken tool") << "brokentool"
                                     << (test::TestEngine() == Engine::SQLite
                                             ? QStringLiteral("数据库备份失败：")
                                             : QStringLiteral("没有找到数据库备份程序 pg_dump"));
    }
    void failedBackupsLeaveNothing()
    {
        QFETCH(QString, case_);
        QFETCH(QString, told);
        QTemporaryDir folder;
        QString target = folder.path();
        QString name = QStringLiteral("crm.dat");
        if (case_ == QLatin1String("missing"))
            target = folder.filePath(QStringLiteral("nowhere"));
        if (case_ == QLatin1String("readonly")) {
            // Root writes into any folder whatever its permissions, but not into /proc.
            if (geteuid() == 0)
                target = QStringLiteral("/proc");
            else
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        if (case_ == QLatin1String("badname"))
            name = QStringLiteral("../crm.dat");
        // On SQLite an open transaction is what refuses the copy; on PostgreSQL a PATH without
        // pg_dump is.
        if (case_ == QLatin1String("brokentool")) {
            // The engine refuses the copy: the half-made file must go too.
            if (m_db->dm().engine() == Engine::SQLite)
                m_db->dm().exec(QStringLiteral("BEGIN"));
            else
                qputenv("PATH", QByteArray("/nonexistent"));
        }
        test::ScriptedMessages messages;
        const bool written = RunBackup(m_db->dm(), messages, target, name);
        if (case_ == QLatin1String("brokentool")) {
            // Undone right after the call and before any check, so a failing check cannot leave
            // the transaction or the changed PATH to later tests.
            if (m_db->dm().engine() == Engine::SQLite)
                m_db->dm().exec(QStringLiteral("ROLLBACK"));
            else
                qputenv("PATH", m_path);
        }
        // Write permission is given back so that the listing below works and QTemporaryDir can
        // delete the folder.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(messages.texts().size(), 1);
        // For the broken-tool rows `told` is only the start of the message, so a prefix is
        // compared.
        QVERIFY2(messages.texts().first().startsWith(told), qPrintable(messages.texts().first()));
        QCOMPARE(filesIn(folder.path()), QStringList());
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("../crm.dat"))));
    }

    // An existing file is replaced only after asking.
    void anExistingFileIsReplacedOnlyWhenAsked()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("crm.dat"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old backup");
        }
        test::ScriptedMessages messages;
        // ScriptedMessages answers confirmations from this list in turn: the first backup is
        // refused, the second one below is accepted.
        messages.confirmAnswers << false;
        QVERIFY(!RunBackup(m_db->dm(), messages, folder.path(), QStringLiteral("crm.dat")));
        QCOMPARE(messages.texts(), QStringList({"备份文件“crm.dat”已经存在，要覆盖它吗？"}));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old backup"));
        kept.close();

        messages.confirmAnswers << true;
        QVERIFY(RunBackup(m_db->dm(), messages, folder.path(), QStringLiteral("crm.dat")));
        // More than 100 bytes shows the ten-byte old file was replaced by a real backup.
        QVERIFY(QFileInfo(path).size() > 100);
        QCOMPARE(filesIn(folder.path()), QStringList({"crm.dat"}));
    }

    void theDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("focus");
        // Each row gives the two fields, the one message expected and the object name of the field
        // that gets focus; an empty message means the dialog accepts. A name of one space counts
        // as no name.
        QTest::newRow("no folder") << "" << "a.dat" << "没有输入共享名称，请重新输入！" << "edtdir";
        QTest::newRow("no name") << "/tmp" << " " << "没有输入文件名称，请重新输入！" << "edtname";
        QTest::newRow("a path for a name") << "/tmp" << "x/a.dat"
                                           << "备份文件只能是一个文件名，不能含有“/”、“\\”或“..”，请重新输入！"
                                           << "edtname";
        QTest::newRow("dots") << "/tmp" << ".."
                              << "备份文件只能是一个文件名，不能含有“/”、“\\”或“..”，请重新输入！" << "edtname";
        QTest::newRow("fine") << "/tmp" << "crm.dat" << "" << "";
    }
    void theDialogChecksItsFields()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, said);
        QFETCH(QString, focus);
        test::ScriptedMessages messages;
        Tfrmbackinfo dialog(messages);
        dialog.edtdir()->setText(folder);
        dialog.edtname()->setText(name);
        dialog.btnOKClick();
        if (said.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(messages.said.isEmpty());
        } else {
            QCOMPARE(messages.texts(), QStringList({said}));
            QCOMPARE(dialog.focusWidget()->objectName(), focus);
        }
    }

    void theChartShowsThreeFigures()
    {
        TdmMain &dm = m_db->dm();
        // The first bar should total 1000 + 2500 = 3500; the NULL size adds nothing.
        dm.exec(QStringLiteral("INSERT INTO fileinfo (filename, filesize) VALUES ('a', 1000), ('b', 2500), ('c', NULL)"));
        test::ScriptedMessages messages;
        Tfrmdatainfo dialog(dm, messages);
        QVERIFY(dialog.chkAuto()->isChecked());
        QVERIFY(dialog.tmrQuery()->isActive());
        // Refresh is on by default every 10 seconds; the test calls the timer slot itself instead
        // of waiting for it.
        QCOMPARE(dialog.tmrQuery()->interval(), 10000);
        QVERIFY(dialog.bars().isEmpty()); // nothing before the first tick
        dialog.tmrQueryTimer();
        const auto bars = dialog.bars();
        QCOMPARE(bars.size(), 3);
        QCOMPARE(bars.at(0), qMakePair(QStringLiteral("压缩文件总量"), qint64(3500)));
        QCOMPARE(bars.at(1).first, QStringLiteral("数据库长度"));
        QCOMPARE(bars.at(2).first, QStringLiteral("日志长度"));
        if (dm.engine() == Engine::SQLite) {
            // On SQLite the database length is page_count × page_size, and the log length is the
            // size of the "-wal" file beside it, which the inserts have made non-zero.
            QCOMPARE(bars.at(1).second, dm.selectValue(QStringLiteral("PRAGMA page_count")).toLongLong()
                                            * dm.selectValue(QStringLiteral("PRAGMA page_size")).toLongLong());
            QCOMPARE(bars.at(2).second, QFileInfo(dm.params().sqliteFile + QStringLiteral("-wal")).size());
            QVERIFY(bars.at(2).second > 0);
        } else {
            QCOMPARE(bars.at(1).second,
                     dm.selectValue(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong());
            // The test server's superuser built the schema, so the log folder is readable.
            QVERIFY(bars.at(2).second > 0);
        }
        QVERIFY(bars.at(1).second > 0);
        QVERIFY(messages.said.isEmpty());
        QVERIFY(dialog.note()->isHidden());
        if (dm.engine() == Engine::PostgreSQL) {
            // A server that keeps its log folder to itself: 0 and a note, no error.
            dm.exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_ls_waldir() FROM orvo_owner"));
            dialog.tmrQueryTimer();
            QCOMPARE(dialog.bars().at(2).second, qint64(0));
            QVERIFY(!dialog.note()->isHidden());
            QVERIFY(messages.said.isEmpty());
            QVERIFY(dialog.tmrQuery()->isActive());
        }

        // Unticking freezes the figures.
        dialog.chkAuto()->setChecked(false);
        QVERIFY(!dialog.tmrQuery()->isActive());
        dialog.chkAuto()->setChecked(true);
        QVERIFY(dialog.tmrQuery()->isActive());
    }

    // Reported once while it lasts, retried at every tick, and reported
    // again only after a success.
    void aChartErrorIsReportedOnceAndRetried()
    {
        TdmMain &dm = m_db->dm();
        // Renaming fileinfo away makes the chart's query fail; two ticks must still give only one
        // error message.
        dm.exec(QStringLiteral("ALTER TABLE fileinfo RENAME TO fileinfo_away"));
        test::ScriptedMessages messages;
        Tfrmdatainfo dialog(dm, messages);
        dialog.tmrQueryTimer();
        dialog.tmrQueryTimer();
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("error"));
        QVERIFY(dialog.chkAuto()->isChecked());
        QVERIFY(dialog.tmrQuery()->isActive());
        QVERIFY(dialog.bars().isEmpty());

        dm.exec(QStringLiteral("ALTER TABLE fileinfo_away RENAME TO fileinfo"));
        // A successful tick draws all three bars again and says nothing new, which allows the next
        // failure to be reported.
        dialog.tmrQueryTimer();
        QCOMPARE(dialog.bars().size(), 3);
        QCOMPARE(messages.said.size(), 1);

        // A new failure after that success is reported once more, while the last good figures stay
        // on the chart.
        dm.exec(QStringLiteral("ALTER TABLE fileinfo RENAME TO fileinfo_away"));
        dialog.tmrQueryTimer();
        QCOMPARE(messages.said.size(), 2);
        QCOMPARE(dialog.bars().size(), 3); // the last figures stay
        dm.exec(QStringLiteral("ALTER TABLE fileinfo_away RENAME TO fileinfo"));
    }

    void readableBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Below 1024 the count stays in whole bytes; above it, units step by 1024 with one
        // decimal, e.g. 1536 = 1.5 × 1024 gives "1.5 KB".
        QTest::newRow("bytes") << qint64(512) << "512 字节";
        QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
        QTest::newRow("megabytes") << qint64(5) * 1024 * 1024 << "5.0 MB";
        QTest::newRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 << "3.0 GB";
    }
    void readableBytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ReadableBytes(bytes), text);
    }

    // What the dialog saves is what this program takes at its next start;
    // the CRM client's reminders (WJQSYS.INI) are left alone.
    void optionsSurviveARestart()
    {
        // Without the program's own ini, SavedReminderOptions returns nothing and the dialog shows
        // what ReadReminderOptions gives: hourly on, timed off and the time set to `now`.
        QFile::remove(KeldorIniPath());
        // The CRM client's file holds a timed reminder that must neither be read into these
        // options nor be changed.
        const QByteArray crm("[TimeSet]\nTimedAwoke=1\nAwokeTime=08:30:00\nAwokeText=开晨会\n");
        QFile wjqsys(WjqsysIniPath());
        QVERIFY(wjqsys.open(QIODevice::WriteOnly));
        wjqsys.write(crm);
        wjqsys.close();
        const QTime now(10, 0);
        QVERIFY(!SavedReminderOptions(now));
        TfrmOption dialog(ReadReminderOptions(now));
        QVERIFY(dialog.chkHour()->isChecked());
        QVERIFY(!dialog.chkTimed()->isChecked());
        QVERIFY(!dialog.edtTime()->isEnabled());
        QCOMPARE(dialog.edtTime()->time(), now);
        dialog.chkHour()->setChecked(false);
        dialog.chkTimed()->setChecked(true);
        QVERIFY(dialog.edtTime()->isEnabled());
        dialog.edtTime()->setTime(QTime(16, 30, 0));
        dialog.edtText()->setText(QStringLiteral("下班前备份数据库"));
        QVERIFY(SaveReminderOptions(dialog.result()));

        // Read back with a different time, 1:00, so the 16:30 found must come from the file and
        // not from a default.
        const std::optional<ReminderSettings> read = SavedReminderOptions(QTime(1, 0));
        QVERIFY(read);
        QCOMPARE(read->HourAwoke, false);
        QCOMPARE(read->TimedAwoke, true);
        QCOMPARE(read->AwokeTime, QTime(16, 30, 0));
        QCOMPARE(read->AwokeText, QStringLiteral("下班前备份数据库"));
        // Unticked, the time and text are still written.
        dialog.chkTimed()->setChecked(false);
        QVERIFY(SaveReminderOptions(dialog.result()));
        QCOMPARE(SavedReminderOptions(QTime(1, 0))->AwokeText, QStringLiteral("下班前备份数据库"));

        // The CRM client's file is still byte for byte what was written at the start.
        QVERIFY(wjqsys.open(QIODevice::ReadOnly));
        QCOMPARE(wjqsys.readAll(), crm);
        wjqsys.close();
        QFile::remove(KeldorIniPath());
        QFile::remove(WjqsysIniPath());
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    // PATH as it was when the test object was made, before any test changed it; the broken-tool
    // case puts it back from here.
    const QByteArray m_path = qgetenv("PATH");
};

ORVO_DATABASE_TEST_MAIN(TstAdminTools)
#include "tst_admintools.moc"
