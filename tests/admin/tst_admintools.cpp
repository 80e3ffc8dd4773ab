// The maintenance client's own tools on the engine of the run: a backup that
// restores to an equal database, backups that fail and leave nothing behind,
// the storage chart's three figures and its one error report, and reminder
// options that survive a restart.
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

const QString BackupFailed = QStringLiteral("没有选择正确的共享目录或者共享目录的权限不够！");

// Rows for the tables the demo company leaves empty.
const char *const MoreRows[] = {
    "INSERT INTO czrz VALUES ('sa', 'pc', '2026-01-02T03:04:05.678', '登录')",
    "INSERT INTO fileinfo (filename, filesize) VALUES ('合同.pdf', 123456)",
    "INSERT INTO lxrz (lxrzbh, lxrzmc, syrbh) VALUES (1, '朋友', 'sa')",
    "INSERT INTO lxrlb (lxrlbbh, lxrlbmc, lxrzbh) VALUES (1, '同学', 1)",
    "INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (1, '张三', 1)",
    "INSERT INTO orvo_notices (sender, text) VALUES ('sa', '备份前通知')",
};

QStringList tables(TdmMain &dm)
{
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
    for (const char *name : {"dictionaries.sql", "staff.sql", "demo.sql"}) {
        QFile data(QStringLiteral(ORVO_SOURCE_DIR "/schema/data/") + QString::fromLatin1(name));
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
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void runOrFail(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

} // namespace

class TstAdminTools : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // The backup restores, as the README says, into a database whose every
    // table equals the original's.
    void backupRestoresEveryTable()
    {
        TdmMain &dm = m_db->dm();
        fillEveryTable(dm);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir folder;
        test::ScriptedMessages messages;
        QVERIFY(RunBackup(dm, messages, folder.path(), QStringLiteral("crm.dat")));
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
            const ConnectionParams admin = test::PostgresAdminParams(QStringLiteral("postgres"));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PGHOST"), admin.host);
            environment.insert(QStringLiteral("PGPORT"), QString::number(admin.port));
            environment.insert(QStringLiteral("PGUSER"), admin.user);
            environment.insert(QStringLiteral("PGPASSWORD"), admin.password);
            runOrFail(QStringLiteral("createdb"), {QStringLiteral("--template=template0"), restoredDatabase}, environment);
            runOrFail(QStringLiteral("pg_restore"),
                      {QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + restoredDatabase,
                       folder.filePath(QStringLiteral("crm.dat"))},
                      environment);
            restored.open(test::PostgresAdminParams(restoredDatabase));
        }
        const QStringList names = tables(dm);
        QCOMPARE(tables(restored), names);
        for (const QString &table : names)
            QVERIFY2(rowsOf(restored, table) == rowsOf(dm, table), qPrintable(table));
        restored.close();
        if (!restoredDatabase.isEmpty()) {
            TdmMain admin;
            admin.open(test::PostgresAdminParams(QStringLiteral("postgres")));
            admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(restoredDatabase));
        }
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
                    QCOMPARE(messages.texts(), QStringList({BackupFailed}));
            }
            QCOMPARE(filesIn(folder.path()), login == admin ? QStringList({"crm.dat"}) : QStringList());
        }
    }

    // Every failure says the one message and leaves no file, whole or half.
    void failedBackupsLeaveNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("bad name") << "badname";
        QTest::newRow("broken tool") << "brokentool";
    }
    void failedBackupsLeaveNothing()
    {
        QFETCH(QString, case_);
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
            if (m_db->dm().engine() == Engine::SQLite)
                m_db->dm().exec(QStringLiteral("ROLLBACK"));
            else
                qputenv("PATH", m_path);
        }
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(messages.texts(), QStringList({BackupFailed}));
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
        messages.confirmAnswers << false;
        QVERIFY(!RunBackup(m_db->dm(), messages, folder.path(), QStringLiteral("crm.dat")));
        QCOMPARE(messages.texts(), QStringList({"备份文件“crm.dat”已经存在，要覆盖它吗？"}));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old backup"));
        kept.close();

        messages.confirmAnswers << true;
        QVERIFY(RunBackup(m_db->dm(), messages, folder.path(), QStringLiteral("crm.dat")));
        QVERIFY(QFileInfo(path).size() > 100);
        QCOMPARE(filesIn(folder.path()), QStringList({"crm.dat"}));
    }

    void theDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("focus");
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
        dm.exec(QStringLiteral("INSERT INTO fileinfo (filename, filesize) VALUES ('a', 1000), ('b', 2500), ('c', NULL)"));
        test::ScriptedMessages messages;
        Tfrmdatainfo dialog(dm, messages);
        QVERIFY(dialog.chkAuto()->isChecked());
        QVERIFY(dialog.tmrQuery()->isActive());
        QCOMPARE(dialog.tmrQuery()->interval(), 10000);
        QVERIFY(dialog.bars().isEmpty()); // nothing before the first tick
        dialog.tmrQueryTimer();
        const auto bars = dialog.bars();
        QCOMPARE(bars.size(), 3);
        QCOMPARE(bars.at(0), qMakePair(QStringLiteral("压缩文件总量"), qint64(3500)));
        QCOMPARE(bars.at(1).first, QStringLiteral("数据库长度"));
        QCOMPARE(bars.at(2).first, QStringLiteral("日志长度"));
        if (dm.engine() == Engine::SQLite) {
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
        dialog.tmrQueryTimer();
        QCOMPARE(dialog.bars().size(), 3);
        QCOMPARE(messages.said.size(), 1);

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
        QFile::remove(KeldorIniPath());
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

        QVERIFY(wjqsys.open(QIODevice::ReadOnly));
        QCOMPARE(wjqsys.readAll(), crm);
        wjqsys.close();
        QFile::remove(KeldorIniPath());
        QFile::remove(WjqsysIniPath());
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    const QByteArray m_path = qgetenv("PATH");
};

ORVO_DATABASE_TEST_MAIN(TstAdminTools)
#include "tst_admintools.moc"
