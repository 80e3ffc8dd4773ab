// Building the database on the engine of the run, and the builder's files.
#include "builder/cli/commandline.h"
#include "builder/core/builderconfig.h"
#include "builder/core/cipher.h"
#include "builder/core/databasebuilder.h"
#include "common/config/inifile.h"
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "tests/support/testdatabase.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orvo;
using namespace orvo::builder;

namespace {

QString schemaText(const QString &relative)
{
    QFile file(QStringLiteral(ORVO_SOURCE_DIR "/schema/") + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString plainScript()
{
    const QString engine = test::TestEngine() == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
    return schemaText(engine + QStringLiteral("/orvo.sql")) + QLatin1Char('\n')
           + schemaText(engine + QStringLiteral("/history.sql")) + QLatin1Char('\n')
           + schemaText(QStringLiteral("data/dictionaries.sql")) + QLatin1Char('\n')
           + schemaText(QStringLiteral("data/staff.sql"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TstBuilder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_target = BuildTarget();
        m_databaseName = QStringLiteral("orvo_build_%1").arg(QCoreApplication::applicationPid());
        if (test::TestEngine() == Engine::SQLite) {
            m_target.server = m_dir->filePath(QStringLiteral("built.db"));
            m_target.osAuthentication = true;
        } else {
            const ConnectionParams admin = test::PostgresAdminParams(QStringLiteral("postgres"));
            m_target.server = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port);
            m_target.osAuthentication = false;
            m_target.login = admin.user;
            m_target.password = admin.password;
        }
    }
    void cleanup()
    {
        if (test::TestEngine() == Engine::PostgreSQL) {
            TdmMain admin;
            admin.open(test::PostgresAdminParams(QStringLiteral("postgres")));
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_databaseName));
        }
        m_dir.reset();
    }

    void buildsTheDatabaseWithItsFirstLogin()
    {
        TdmMain dm;
        TDatabaseBuilder builder(dm);
        builder.setDatabaseName(m_databaseName);
        builder.Connect(m_target);
        builder.Build(plainScript(), QString(),
                      [](TdmMain &database) { TDatabaseBuilder::SetFirstLogin(database, QStringLiteral("初始口令")); });
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM qxdy")).toInt() > 50);
        // The first employee needs a category and a post.
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM rylb")).toInt() > 0);
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM zwdy")).toInt() > 0);
        QVERIFY(ServerLogins(dm).Exists(QStringLiteral("sa")));
        QVERIFY(ServerLogins(dm).CheckPassword(QStringLiteral("sa"), QStringLiteral("初始口令")));
    }

    void failingBuildLeavesNothingAndCanBeRepeated()
    {
        const QString broken = plainScript() + QStringLiteral("\nGO\nINSERT INTO no_such_table VALUES (1)\nGO\n");
        {
            TdmMain dm;
            TDatabaseBuilder builder(dm);
            builder.setDatabaseName(m_databaseName);
            builder.Connect(m_target);
            QVERIFY_THROWS_EXCEPTION(DbError, builder.Build(broken, QString(), {}));
            QVERIFY(builder.Connected()); // ready for another attempt
        }
        if (test::TestEngine() == Engine::SQLite) {
            QVERIFY(!QFile::exists(m_target.server));
        } else {
            TdmMain admin;
            admin.open(test::PostgresAdminParams(QStringLiteral("postgres")));
            QCOMPARE(
                admin
                    .selectValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {m_databaseName})
                    .toInt(),
                0);
        }
        TdmMain dm;
        TDatabaseBuilder builder(dm);
        builder.setDatabaseName(m_databaseName);
        builder.Connect(m_target);
        builder.Build(plainScript(), QString(), {});
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM mkjl")).toInt() == 2);
    }

    void buildingOverAnExistingDatabaseChangesNothing()
    {
        TdmMain dm;
        TDatabaseBuilder builder(dm);
        builder.setDatabaseName(m_databaseName);
        builder.Connect(m_target);
        builder.Build(plainScript(), QString(), {});
        dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
        try {
            builder.Build(plainScript(), QString(), {});
            QFAIL("built twice");
        } catch (const DbError &error) {
            QCOMPARE(builder.BuildFailureText(error), QStringLiteral("系统数据库构造出错：数据库已经存在！"));
        }
        TdmMain workstation;
        workstation.open(builtDatabase());
        QCOMPARE(workstation.selectValue(QStringLiteral("SELECT bmmc FROM bmjl")).toString(), QStringLiteral("销售部"));
    }

    void loginThatExistsIsSaidSo()
    {
        TdmMain dm;
        TDatabaseBuilder builder(dm);
        builder.setDatabaseName(m_databaseName);
        builder.Connect(m_target);
        const QString login = QStringLiteral("twice%1").arg(QCoreApplication::applicationPid());
        try {
            builder.Build(plainScript(), QString(), [&](TdmMain &database) {
                ServerLogins(database).Add(login, QStringLiteral("pw"));
                ServerLogins(database).Add(login, QStringLiteral("pw"));
            });
            QFAIL("login added twice");
        } catch (const DbError &error) {
            QCOMPARE(builder.BuildFailureText(error), QStringLiteral("系统数据库构造出错：登录名已经存在！"));
        }
        // Any other refusal keeps its documented text.
        try {
            builder.Build(QStringLiteral("SELEKT broken\nGO\n"), QString(), {});
            QFAIL("broken script built");
        } catch (const DbError &error) {
            QCOMPARE(builder.BuildFailureText(error), QStringLiteral("系统数据库构造出错，请与开发商联系！"));
        }
    }

    void unreachableServerIsRefused()
    {
        TdmMain dm;
        TDatabaseBuilder builder(dm);
        BuildTarget target = m_target;
        QString said;
        if (test::TestEngine() == Engine::SQLite) {
            target.server = m_dir->filePath(QStringLiteral("missing/x.db"));
            said = QStringLiteral("数据库文件所在的文件夹不存在：%1")
                       .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("missing"))));
        } else {
            target.password = QStringLiteral("wrong password");
            said = QStringLiteral("不能连接到%1服务器，请检查网络是否正常！").arg(target.server);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, builder.Connect(target));
        QVERIFY(!builder.Connected());
        QCOMPARE(builder.ConnectFailureText(), said);
    }

    void scriptLocationAndReading()
    {
        const QString ini = m_dir->filePath(QStringLiteral("orvobuild.INI"));
        ScriptLocation location = LocateScript(ini, Engine::SQLite);
        QVERIFY(!location.found);
        QCOMPARE(location.message, QStringLiteral("系统配置文件（orvobuild.INI）不存在！"));

        TIniFile(ini).WriteString(QStringLiteral("SysFile"), QStringLiteral("sqlFile"),
                                  m_dir->filePath(QStringLiteral("none")));
        location = LocateScript(ini, Engine::SQLite);
        QCOMPARE(location.message, QStringLiteral("您的系统配置文件错误，无法正确定位SQL脚本文件！"));

        const QString script = m_dir->filePath(QStringLiteral("orvo.script"));
        const QString plain
            = QStringLiteral("CREATE TABLE t (x VARCHAR(10))\nGO\nINSERT INTO t VALUES ('中文''s')\nGO\n");
        writeFile(script, Encipher(plain.toUtf8(), ScriptKeyA(), DefaultScriptKeyB()));
        TIniFile(ini).WriteString(QStringLiteral("SysFile"), QStringLiteral("sqlFile.sqlite"), script);
        location = LocateScript(ini, Engine::SQLite);
        QVERIFY(location.found);
        QCOMPARE(location.path, script);
        // The engine key wins; sqlFile still serves the engine without one.
        QVERIFY(!LocateScript(ini, Engine::PostgreSQL).found);
        // A bare name is looked for beside the INI file, wherever the folder has moved.
        TIniFile(ini).WriteString(QStringLiteral("SysFile"), QStringLiteral("sqlFile.sqlite"),
                                  QStringLiteral("orvo.script"));
        location = LocateScript(ini, Engine::SQLite);
        QVERIFY(location.found);
        QCOMPARE(QFileInfo(location.path).canonicalFilePath(), QFileInfo(script).canonicalFilePath());

        QString text;
        QString message;
        QVERIFY(ReadScript(script, ScriptKeyB(ini), text, message));
        QCOMPARE(text, plain);
        QVERIFY(!ReadScript(m_dir->filePath(QStringLiteral("missing")), ScriptKeyB(ini), text, message));
        QCOMPARE(message, QStringLiteral("您选择的源文件不存在！"));
    }

    void commandLineBuildsAndAFailingRebuildChangesNothing()
    {
        const QString good = m_dir->filePath(QStringLiteral("good.script"));
        const QString bad = m_dir->filePath(QStringLiteral("bad.script"));
        writeFile(good, Encipher(plainScript().toUtf8(), ScriptKeyA(), DefaultScriptKeyB()));
        writeFile(bad, Encipher("CREATE TABLE extra (x INTEGER)\nGO\nSELEKT broken\nGO\n", ScriptKeyA(),
                                DefaultScriptKeyB()));
        QStringList arguments{QStringLiteral("orvobuild"), QStringLiteral("--server"), m_target.server,
                              QStringLiteral("--database"), m_databaseName};
        QByteArray secrets = "access=mobvalt\nsa-password=管理员 'pw'\n";
        if (m_target.osAuthentication)
            arguments << QStringLiteral("--os-auth");
        else
            secrets += "login=" + m_target.login.toUtf8() + "\npassword=" + m_target.password.toUtf8() + "\n";

        QBuffer input(&secrets);
        input.open(QIODevice::ReadOnly);
        QCOMPARE(RunCommandLine(arguments + QStringList{QStringLiteral("--script"), good}, input), 0);
        {
            TdmMain workstation;
            workstation.open(builtDatabase());
            workstation.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
        }

        QBuffer again(&secrets);
        again.open(QIODevice::ReadOnly);
        QCOMPARE(RunCommandLine(arguments + QStringList{QStringLiteral("--script"), bad}, again), 1);
        TdmMain workstation;
        workstation.open(builtDatabase());
        QCOMPARE(workstation.selectValue(QStringLiteral("SELECT bmmc FROM bmjl")).toString(), QStringLiteral("销售部"));
        QVERIFY_THROWS_EXCEPTION(DbError, workstation.exec(QStringLiteral("SELECT * FROM extra")));
        QVERIFY(ServerLogins(workstation).CheckPassword(QStringLiteral("sa"), QStringLiteral("管理员 'pw'")));

        QByteArray wrongCode = "access=guess\nsa-password=x\n";
        QBuffer refused(&wrongCode);
        refused.open(QIODevice::ReadOnly);
        QCOMPARE(RunCommandLine(arguments + QStringList{QStringLiteral("--script"), good}, refused), 1);
    }

    void databaseNamesMustBePlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("default") << "orvo" << true;
        QTest::newRow("digits and underscore") << "orvo_2026" << true;
        QTest::newRow("leading digit") << "2026orvo" << false;
        QTest::newRow("upper case") << "Orvo" << false;
        QTest::newRow("statement") << "orvo; DROP DATABASE postgres" << false;
        QTest::newRow("quote") << "orvo\"x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too long") << QString(64, QLatin1Char('a')) << false;
    }
    void databaseNamesMustBePlain()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(TDatabaseBuilder::IsPlainDatabaseName(name), plain);
        if (plain || name.isEmpty())
            return;
        QByteArray secrets = "access=mobvalt\nsa-password=x\nlogin=u\npassword=p\n";
        QBuffer input(&secrets);
        input.open(QIODevice::ReadOnly);
        QCOMPARE(RunCommandLine({QStringLiteral("orvobuild"), QStringLiteral("--server"), QStringLiteral("db.invalid"),
                                 QStringLiteral("--database"), name},
                                input),
                 1);
    }

    void accessCode()
    {
        const QString ini = m_dir->filePath(QStringLiteral("orvobuild.INI"));
        QVERIFY(CheckAccessCode(ini, QStringLiteral("mobvalt")));
        QVERIFY(!CheckAccessCode(ini, QStringLiteral("Mobvalt")));
        QVERIFY(!CheckAccessCode(ini, QString()));
    }

private:
    ConnectionParams builtDatabase() const
    {
        if (test::TestEngine() == Engine::PostgreSQL)
            return test::PostgresAdminParams(m_databaseName);
        ConnectionParams params = ParseLoginTarget(m_target.server, QString());
        params.osAuthentication = true;
        return params;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    BuildTarget m_target;
    QString m_databaseName;
};

ORVO_DATABASE_TEST_MAIN(TstBuilder)
#include "tst_builder.moc"
