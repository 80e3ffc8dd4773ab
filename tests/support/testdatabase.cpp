/*
 * Gives each database test a fresh database on the engine chosen through the environment, loads
 * the project schema into it and removes it afterwards. On SQLite the database file sits in a
 * temporary directory that goes away with the object. On PostgreSQL, createPostgresDatabase uses
 * an admin connection to create a uniquely named database, and the destructor drops it again. Each
 * constructor fills m_params before it opens m_dm and then calls loadSchema.
 */
#include "tests/support/testdatabase.h"

#include "builder/core/batches.h"
#include "common/data/dberror.h"
#include "common/data/transaction.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>

namespace orvo::test {

namespace {

// An empty variable counts as unset, so the fallback is used for it too.
QString env(const char *name, const QString &fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The tables and routines, then the change history kept of them.
QStringList schemaFiles(Engine engine)
{
    // ORVO_SCHEMA_DIR overrides the source tree's schema folder. The list order is the load order,
    // with orvo.sql first.
    const QDir dir(env("ORVO_SCHEMA_DIR", QStringLiteral(ORVO_SOURCE_DIR "/schema")));
    const QString folder = engine == Engine::SQLite ? QStringLiteral("sqlite/") : QStringLiteral("postgres/");
    return {dir.filePath(folder + QStringLiteral("orvo.sql")), dir.filePath(folder + QStringLiteral("history.sql"))};
}

QString uniqueDatabaseName()
{
    // The static atomic counter keeps names distinct for several databases in one process, and the
    // pid keeps them distinct across concurrent test processes: orvo_test_4321_0, then
    // orvo_test_4321_1.
    static QAtomicInt counter;
    return QStringLiteral("orvo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

void adminExec(ConnectionParams params, const QString &sql)
{
    TdmMain admin;
    // params is a copy, so redirecting it to the "postgres" database leaves the caller's database
    // name untouched.
    params.database = QStringLiteral("postgres");
    admin.open(params);
    admin.exec(sql);
}

} // namespace

Engine TestEngine()
{
    // Any value other than exactly "postgres", unset included, selects SQLite.
    return env("ORVO_TEST_ENGINE") == QLatin1String("postgres") ? Engine::PostgreSQL : Engine::SQLite;
}

QString TestEngineName()
{
    return TestEngine() == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

bool TestEngineAvailable()
{
    // PostgreSQL needs only a host, because PostgresAdminParams supplies defaults for the rest.
    return TestEngine() == Engine::SQLite || !env("ORVO_TEST_PG_HOST").isEmpty();
}

ConnectionParams PostgresAdminParams(const QString &database)
{
    ConnectionParams params;
    params.engine = Engine::PostgreSQL;
    params.host = env("ORVO_TEST_PG_HOST");
    // A non-numeric port makes toInt return 0.
    params.port = env("ORVO_TEST_PG_PORT", QStringLiteral("5432")).toInt();
    params.user = env("ORVO_TEST_PG_USER", QStringLiteral("postgres"));
    params.password = env("ORVO_TEST_PG_PASSWORD");
    params.database = database;
    return params;
}

TestDatabase::TestDatabase(const ConnectionParams &admin)
    : m_admin(admin)
    , m_dm(std::make_unique<TdmMain>())
{
    // Must come before open, since it is what sets m_params.
    createPostgresDatabase();
    m_dm->open(m_params);
    loadSchema();
}

TestDatabase::TestDatabase()
    : m_dm(std::make_unique<TdmMain>())
{
    if (TestEngine() == Engine::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_params.engine = Engine::SQLite;
        // The file lives inside m_dir, so it is deleted together with the temporary directory.
        m_params.sqliteFile = m_dir->filePath(QStringLiteral("ORVO.db"));
        m_params.createSqliteFile = true;
        m_params.osAuthentication = true;
    } else {
        m_admin = PostgresAdminParams(QStringLiteral("postgres"));
        createPostgresDatabase();
    }
    m_dm->open(m_params);
    loadSchema();
}

TestDatabase::~TestDatabase()
{
    // The test's own connection is released before the database is dropped.
    m_dm.reset();
    if (m_params.engine == Engine::PostgreSQL) {
        // Failures are only logged, because an exception leaving a destructor would terminate the
        // program.
        try {
            adminExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_params.database));
        } catch (const DbError &error) {
            qWarning("test database not dropped: %s", error.what());
        }
    }
}

void TestDatabase::createPostgresDatabase()
{
    // Host, port, user and password stay the admin's, and only the database name differs.
    m_params = m_admin;
    m_params.database = uniqueDatabaseName();
    adminExec(m_admin, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_params.database));
}

void TestDatabase::loadSchema()
{
    // commit is reached only after every batch of every file has run, so a missing file or a
    // failing batch never commits a partial schema.
    Transaction transaction(*m_dm);
    for (const QString &name : schemaFiles(m_params.engine)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read %1").arg(file.fileName()));
        // The file is read as UTF-8 and split by SplitBatches, and each batch goes to execBatch
        // separately.
        for (const QString &batch : builder::SplitBatches(QString::fromUtf8(file.readAll())))
            m_dm->execBatch(batch);
    }
    transaction.commit();
}

} // namespace orvo::test
