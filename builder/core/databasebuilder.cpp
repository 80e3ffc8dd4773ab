#include "builder/core/databasebuilder.h"

#include "builder/core/batches.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "common/data/transaction.h"
#include "common/config/filelocations.h"
#include "common/search/searchindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace orvo::builder {

namespace {

const QString PostgresMaintenanceDatabase = QStringLiteral("postgres");
const QString FirstLogin = QStringLiteral("sa");

} // namespace

TDatabaseBuilder::TDatabaseBuilder(TdmMain &dm)
    : m_dm(dm)
{}

TDatabaseBuilder::~TDatabaseBuilder()
{
    Disconnect();
}

ConnectionParams TDatabaseBuilder::paramsFor(const QString &database) const
{
    ConnectionParams params = m_base;
    params.database = database;
    params.password = m_target.password;
    return params;
}

void TDatabaseBuilder::Connect(const BuildTarget &target)
{
    Disconnect();
    m_target = target;
    m_base = ParseLoginTarget(target.server, Locations().dataDir);
    m_base.osAuthentication = target.osAuthentication;
    m_base.user = target.login;
    if (m_base.engine == Engine::SQLite) {
        // A file that is still to be made has no logins to check: its maker owns it.
        m_createdFile = !QFileInfo::exists(m_base.sqliteFile);
        m_base.createSqliteFile = true;
        m_base.osAuthentication = m_base.osAuthentication || m_createdFile;
        m_dm.open(paramsFor(QString()));
        return;
    }
    m_dm.open(paramsFor(PostgresMaintenanceDatabase));
}

bool TDatabaseBuilder::Connected() const
{
    return m_dm.isOpen();
}

Engine TDatabaseBuilder::engine() const
{
    return m_base.engine;
}

void TDatabaseBuilder::Disconnect()
{
    if (m_base.engine == Engine::SQLite)
        removeEmptyCreatedFile();
    m_dm.close();
    m_target.password.clear();
}

void TDatabaseBuilder::removeEmptyCreatedFile()
{
    if (!m_createdFile || !m_dm.isOpen())
        return;
    bool empty = false;
    try {
        empty = m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt() == 0;
    } catch (const DbError &error) {
        // Unreadable: kept, as a file that may hold something.
        TraceRefusal("created file not checked", error);
    }
    if (!empty)
        return;
    m_dm.close();
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(m_base.sqliteFile + QLatin1String(suffix));
    m_createdFile = false;
}

void TDatabaseBuilder::runBatches(const QString &script, const QString &extraScript, const Finish &finish)
{
    Transaction transaction(m_dm);
    m_step = Step::Batches;
    for (const QString &batch : SplitBatches(script) + SplitBatches(extraScript))
        m_dm.execBatch(batch);
    if (search::HoldsSearchedTables(m_dm))
        search::WriteSearchIndex(m_dm);
    m_step = Step::Logins;
    if (finish)
        finish(m_dm);
    transaction.commit();
}

void TDatabaseBuilder::Build(const QString &script, const QString &extraScript, const Finish &finish)
{
    if (!Connected())
        throw DbError(QStringLiteral("没有连接到数据库服务器"));
    m_step = Step::Batches;
    if (m_base.engine == Engine::SQLite)
        runBatches(script, extraScript, finish);
    else
        buildPostgres(script, extraScript, finish);
}

QString TDatabaseBuilder::ConnectFailureText() const
{
    if (m_base.engine == Engine::SQLite) {
        const QFileInfo file(m_base.sqliteFile);
        if (!file.absoluteDir().exists())
            return QStringLiteral("数据库文件所在的文件夹不存在：%1").arg(QDir::toNativeSeparators(file.absolutePath()));
    }
    return QStringLiteral("不能连接到%1服务器，请检查网络是否正常！").arg(m_target.server);
}

QString TDatabaseBuilder::BuildFailureText(const DbError &error) const
{
    if (error.isDuplicate())
        return m_step == Step::Logins ? QStringLiteral("系统数据库构造出错：登录名已经存在！")
                                      : QStringLiteral("系统数据库构造出错：数据库已经存在！");
    return QStringLiteral("系统数据库构造出错，请与开发商联系！");
}

QString PlainDatabaseNameText()
{
    return QStringLiteral("数据库名只能由小写字母、数字和下划线组成，且不能以数字开头！");
}

bool TDatabaseBuilder::IsPlainDatabaseName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

void TDatabaseBuilder::buildPostgres(const QString &script, const QString &extraScript, const Finish &finish)
{
    if (!IsPlainDatabaseName(m_databaseName))
        throw DbError(PlainDatabaseNameText());
    const bool exists
        = m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {m_databaseName})
              .toInt()
          > 0;
    // CREATE DATABASE cannot run inside a transaction, nor take its name as a value.
    if (!exists)
        m_dm.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_databaseName));
    try {
        m_dm.open(paramsFor(m_databaseName));
        runBatches(script, extraScript, finish);
    } catch (const DbError &) {
        m_dm.open(paramsFor(PostgresMaintenanceDatabase));
        if (!exists)
            m_dm.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_databaseName));
        throw;
    }
}

qint64 TDatabaseBuilder::Reindex()
{
    if (!Connected())
        throw DbError(QStringLiteral("没有连接到数据库服务器"));
    if (m_base.engine == Engine::PostgreSQL) {
        if (!IsPlainDatabaseName(m_databaseName))
            throw DbError(PlainDatabaseNameText());
        m_dm.open(paramsFor(m_databaseName));
    }
    return search::RebuildSearchIndex(m_dm);
}

void TDatabaseBuilder::SetFirstLogin(TdmMain &dm, const QString &password)
{
    ServerLogins logins(dm);
    if (logins.Exists(FirstLogin))
        logins.SetPassword(FirstLogin, password);
    else
        logins.Add(FirstLogin, password);
    logins.MakeAdministrator(FirstLogin);
}

} // namespace orvo::builder
