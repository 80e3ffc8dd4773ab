#include "common/data/dmmain.h"

#include "common/data/databasefiles.h"
#include "common/data/libpq.h"
#include "common/data/dberror.h"
#include "common/data/sqlitefunctions.h"
#include "common/data/sqlitelogins.h"
#include "common/data/transaction.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace orvo {

namespace {

QString uniqueConnectionName()
{
    // One cnnMain per data module; tests create several modules in one process.
    static QAtomicInt counter;
    const int n = counter.fetchAndAddRelaxed(1);
    return n == 0 ? QStringLiteral("cnnMain") : QStringLiteral("cnnMain%1").arg(n);
}

constexpr int PostgresConnectTimeoutS = 10;
// A lock held by another session (a table locked from psql, a row selected
// FOR UPDATE, the number series' advisory lock) makes a statement fail after
// a few seconds instead of hanging the window; a statement may run long.
constexpr const char *PostgresLockTimeout = "5s";
constexpr const char *PostgresStatementTimeout = "10min";
// How long a reconnect to a set of servers waits for one that accepts writes:
// the failover manager promotes the standby well within this.
constexpr int FailoverWaitMs = 30000;
constexpr int FailoverRetryMs = 500;

void refuseControlCharacters(const QVariantList &params)
{
    for (const QVariant &value : params) {
        if (value.typeId() == QMetaType::QString && HasControlCharacter(value.toString()))
            throw DbError(ControlCharacterText(), QStringLiteral("22021"));
    }
}

// A new database file is its owner's alone: it holds every customer and the
// login hashes. SQLite gives its journal files the same mode.
void createPrivateFile(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
        throw DbError(QStringLiteral("不能创建数据库文件：%1").arg(file));
    if (fd >= 0)
        ::close(fd);
}

// The libpq handle of a QPSQL connection (nullptr once closed); none for
// another driver.
std::optional<PGconn *> postgresHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return std::nullopt;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

TdmMain::TdmMain(QObject *parent)
    : QObject(parent)
    , m_connectionName(uniqueConnectionName())
{}

TdmMain::~TdmMain()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TdmMain::cnnMain() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TdmMain::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && cnnMain().isOpen();
}

void TdmMain::open(const ConnectionParams &params)
{
    close();
    m_params = params;
    // Checked once and not kept, whether the login succeeded or not.
    const auto forgetPassword = qScopeGuard([this] { m_params.password.clear(); });
    if (params.engine == Engine::SQLite)
        openSqlite();
    else
        openPostgres();
}

void TdmMain::close()
{
    m_failedStatements.clear();
    m_transaction = TransactionState::None;
    m_reconnectPending = false;
    m_reconnectPassword.clear();
    m_channelsToRestore.clear();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = cnnMain();
    if (!db.isOpen())
        return;
    db.close();
    if (m_params.engine == Engine::SQLite)
        ReleaseDatabaseFile(m_params.sqliteFile);
}

namespace {

// SQLite keeps no session of its own, so a transaction tells the history
// triggers who writes and opens a new unit of work: the file's one
// orvo_history_session row, set after BEGIN IMMEDIATE (writers queue, so the
// row is this transaction's) and emptied before COMMIT, so that another
// program's writes are not taken for this login's. A write outside a
// transaction gets one of its own. Whether the file keeps a history is asked
// after opening and after each build-script batch.
const char *const SqliteHistoryProperty = "orvoSqliteHistory";

void noteSqliteHistory(TdmMain &dm)
{
    const bool keeps = dm.engine() == Engine::SQLite
                       && dm.selectValue(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                        "WHERE type = 'table' AND name = 'orvo_history_session'"))
                                  .toInt()
                              == 1;
    dm.setProperty(SqliteHistoryProperty, keeps);
}

bool keepsSqliteHistory(const TdmMain &dm)
{
    return dm.property(SqliteHistoryProperty).toBool();
}

bool isWrite(const QString &statement)
{
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(statement).hasMatch();
}

QString historyLogin(const TdmMain &dm)
{
    if (!dm.session.LoginOperator.isEmpty())
        return dm.session.LoginOperator;
    return dm.params().osAuthentication || dm.params().user.isEmpty() ? CurrentOsUser() : dm.params().user;
}

} // namespace

void TdmMain::openSqlite()
{
    const QString &file = m_params.sqliteFile;
    if (!m_params.createSqliteFile && !QFileInfo::exists(file))
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(file));
    if (m_params.createSqliteFile)
        createPrivateFile(file);
    QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(file);
    if (!db.open())
        throw DbError(db.lastError());
    HoldDatabaseFile(file);
    try {
        InstallSqliteBusyWait(db, m_busyWait);
        prepareSqliteConnection();
        authenticateSqlite();
        noteSqliteHistory(*this);
    } catch (const DbError &) {
        close();
        throw;
    }
}

void TdmMain::authenticateSqlite()
{
    if (m_params.osAuthentication) {
        if (!IsFileOwner(m_params.sqliteFile))
            throw DbError(QStringLiteral("当前操作系统用户不是数据库文件的所有者"));
        return;
    }
    if (!CheckSqliteLogin(*this, m_params.user, m_params.password))
        throw DbError(QStringLiteral("用户 '%1' 登录失败。").arg(m_params.user));
}

void TdmMain::prepareSqliteConnection()
{
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    RegisterSqliteFunctions(cnnMain());
}

void TdmMain::openPostgres()
{
    QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    db.setPort(m_params.port);
    db.setDatabaseName(m_params.database);
    if (m_params.osAuthentication) {
        // Peer authentication goes through the local socket, as this account.
        const bool local = m_params.host == QLatin1String("localhost");
        db.setHostName(local ? QString() : m_params.host);
        db.setUserName(CurrentOsUser());
    } else {
        db.setHostName(m_params.host);
        db.setUserName(m_params.user);
        db.setPassword(m_params.password);
    }
    db.setConnectOptions(postgresConnectOptions());
    if (!m_params.otherServers.isEmpty()) {
        // libpq takes the set as lists: the hosts here, their ports among the options.
        QStringList hosts;
        for (const ServerAddress &server : ServerSet(m_params))
            hosts << server.host;
        db.setHostName(hosts.join(QLatin1Char(',')));
        db.setPort(-1);
    }
    const bool opened = db.open();
    // The password is not kept in the connection once it has been used.
    db.setPassword(QString());
    if (!opened)
        throw DbError(db.lastError());
    try {
        preparePostgresConnection();
    } catch (const DbError &) {
        close();
        throw;
    }
    noteSqliteHistory(*this);
    if (!m_params.osAuthentication)
        m_reconnectPassword = m_params.password;
}

QString TdmMain::postgresConnectOptions() const
{
    QStringList options{QStringLiteral("connect_timeout=%1").arg(PostgresConnectTimeoutS)};
    if (m_params.otherServers.isEmpty())
        return options.join(QLatin1Char(';'));
    QStringList ports;
    for (const ServerAddress &server : ServerSet(m_params))
        ports << QString::number(server.port);
    // Only the primary accepts writes; a standby is passed over. A server
    // that dies without closing its connections (power, network) is noticed
    // by the keepalives within about 20 s instead of the system's minutes.
    options << QStringLiteral("port=%1").arg(ports.join(QLatin1Char(',')))
            << QStringLiteral("target_session_attrs=read-write") << QStringLiteral("keepalives_idle=10")
            << QStringLiteral("keepalives_interval=3") << QStringLiteral("keepalives_count=3");
    return options.join(QLatin1Char(';'));
}

void TdmMain::preparePostgresConnection()
{
    execOnce(QStringLiteral("SET client_min_messages TO warning"), {});
    execOnce(QStringLiteral("SET lock_timeout = '%1'").arg(QLatin1String(PostgresLockTimeout)), {});
    execOnce(QStringLiteral("SET statement_timeout = '%1'").arg(QLatin1String(PostgresStatementTimeout)), {});
}

PGconn *TdmMain::postgresConnection() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return nullptr;
    return postgresHandleOf(cnnMain()).value_or(nullptr);
}

QProcessEnvironment TdmMain::postgresToolEnvironment() const
{
    PGconn *connection = postgresHandle();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The live connection says where it went, so a tool reaches the same database.
    environment.insert(QStringLiteral("PGHOST"), QString::fromUtf8(Pq().host(connection)));
    environment.insert(QStringLiteral("PGPORT"), QString::fromUtf8(Pq().port(connection)));
    environment.insert(QStringLiteral("PGDATABASE"), QString::fromUtf8(Pq().db(connection)));
    environment.insert(QStringLiteral("PGUSER"), QString::fromUtf8(Pq().user(connection)));
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.remove(QStringLiteral("PGPASSFILE"));
    environment.remove(QStringLiteral("PGSERVICE"));
    if (!m_reconnectPassword.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), m_reconnectPassword);
    return environment;
}

bool TdmMain::connectionBroken() const
{
    // A closed connection has no handle; a broken one keeps its handle in
    // the state libpq gave up on.
    PGconn *connection = postgresConnection();
    return connection && Pq().status(connection) == CONNECTION_BAD;
}

void TdmMain::noteBrokenConnection()
{
    m_reconnectPending = true;
    if (m_transaction == TransactionState::Open)
        m_transaction = TransactionState::Lost;
}

void TdmMain::recoverConnection()
{
    if (!m_reconnectPending && connectionBroken()) {
        qWarning("connection to the server found broken");
        noteBrokenConnection();
    }
    if (m_reconnectPending) {
        reconnect();
        m_reconnectPending = false;
    }
    if (m_transaction == TransactionState::Lost)
        throw DbError::connectionLost(true);
}

void TdmMain::reconnect()
{
    QSqlDatabase db = cnnMain();
    // LISTEN ends with the old connection; the listeners stay connected to
    // the same driver, so subscribing again is all they need.
    m_channelsToRestore += db.driver()->subscribedToNotifications();
    m_channelsToRestore.removeDuplicates();
    m_failedStatements.clear();
    // A set of servers is waited for while its standby takes over; a single
    // server is tried once, and the next statement tries again.
    QDeadlineTimer deadline(m_params.otherServers.isEmpty() ? 0 : FailoverWaitMs);
    for (;;) {
        try {
            openAgain();
            break;
        } catch (const DbError &error) {
            if (deadline.hasExpired()) {
                TraceRefusal("reconnecting failed", error);
                throw DbError::connectionLost(false);
            }
            QThread::msleep(FailoverRetryMs);
        }
    }
    for (const QString &channel : std::exchange(m_channelsToRestore, {}))
        db.driver()->subscribeToNotification(channel);
}

void TdmMain::openAgain()
{
    QSqlDatabase db = cnnMain();
    db.close();
    db.setPassword(m_reconnectPassword);
    const bool opened = db.open();
    db.setPassword(QString());
    if (!opened)
        throw DbError(db.lastError());
    preparePostgresConnection();
}

PGconn *TdmMain::postgresHandle() const
{
    const std::optional<PGconn *> handle = postgresHandleOf(cnnMain());
    if (!handle)
        throw DbError(QStringLiteral("不是 PostgreSQL 连接"));
    return *handle;
}

bool TdmMain::inFailedTransaction() const
{
    return engine() == Engine::PostgreSQL && isOpen() && Pq().transactionStatus(postgresHandle()) == PQTRANS_INERROR;
}

void TdmMain::keepFailedStatement(QSqlQuery &query)
{
    // A statement prepared on the server is freed when its query goes, but a
    // failed transaction refuses that too; it is freed once the transaction ends.
    if (inFailedTransaction())
        m_failedStatements.push_back(std::move(query));
}

void TdmMain::releaseFailedStatements()
{
    if (!m_failedStatements.empty() && !inFailedTransaction())
        m_failedStatements.clear();
}

QSqlQuery TdmMain::newQuery() const
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库连接没有打开"));
    return QSqlQuery(cnnMain());
}

QSqlQuery TdmMain::exec(const QString &statement, const QVariantList &params)
{
    if (m_transaction == TransactionState::None && keepsSqliteHistory(*this) && isWrite(statement)) {
        // Read numRowsAffected() inside a transaction: the commit writes the
        // history's session row after this statement.
        Transaction unit(*this);
        QSqlQuery query = exec(statement, params);
        unit.commit();
        return query;
    }
    // Tried again once after reconnecting; a connection that breaks again is
    // left for the next statement.
    for (int attempt = 1;; ++attempt) {
        recoverConnection();
        try {
            return execOnce(statement, params);
        } catch (const DbError &error) {
            if (!connectionBroken())
                throw;
            TraceRefusal("connection to the server lost", error);
            noteBrokenConnection();
            if (attempt == 2)
                throw DbError::connectionLost(false);
        }
    }
}

QSqlQuery TdmMain::execOnce(const QString &statement, const QVariantList &params)
{
    const QString sql = engine() == Engine::SQLite ? AdaptStatementForSqlite(statement) : statement;
    QSqlQuery query = newQuery();
    if (params.isEmpty()) {
        // Unprepared: PostgreSQL cannot prepare transaction control statements.
        if (!query.exec(sql))
            throw DbError(query.lastError());
        releaseFailedStatements();
        return query;
    }
    refuseControlCharacters(params);
    if (!query.prepare(sql))
        throw DbError(query.lastError());
    for (const QVariant &value : params)
        query.addBindValue(value);
    if (!query.exec()) {
        const DbError error(query.lastError());
        keepFailedStatement(query);
        throw error;
    }
    return query;
}

void TdmMain::beginTransaction()
{
    exec(engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_transaction = TransactionState::Open;
    if (keepsSqliteHistory(*this)) {
        try {
            exec(QStringLiteral("UPDATE orvo_history_session SET login = ?, unit = unit + 1"), {historyLogin(*this)});
        } catch (const DbError &) {
            rollbackTransaction();
            throw;
        }
    }
}

void TdmMain::commitTransaction()
{
    if (m_transaction == TransactionState::Lost) {
        m_transaction = TransactionState::None;
        throw DbError::connectionLost(!m_reconnectPending);
    }
    // Whatever another program writes next is not this login's.
    if (keepsSqliteHistory(*this))
        exec(QStringLiteral("UPDATE orvo_history_session SET login = NULL"));
    exec(QStringLiteral("COMMIT"));
    m_transaction = TransactionState::None;
}

void TdmMain::rollbackTransaction()
{
    const auto over = qScopeGuard([this] { m_transaction = TransactionState::None; });
    // A lost transaction went with its connection; the new one has none.
    if (m_transaction == TransactionState::Open)
        exec(QStringLiteral("ROLLBACK"));
}

QVariant TdmMain::selectValue(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

void TdmMain::execBatch(const QString &text)
{
    if (engine() == Engine::SQLite) {
        ExecSqliteScript(cnnMain(), text);
        noteSqliteHistory(*this);
        return;
    }
    exec(text);
}

QString TdmMain::procedureStatement(const QString &name, int argumentCount) const
{
    QStringList marks;
    for (int i = 0; i < argumentCount; ++i)
        marks << QStringLiteral("?");
    const QString list = marks.join(QLatin1Char(','));
    if (engine() == Engine::PostgreSQL)
        return QStringLiteral("SELECT %1(%2)").arg(name, list);
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, list);
}

void TdmMain::callProcedure(const QString &name, const QVariantList &args)
{
    exec(procedureStatement(name, int(args.size())), args);
}

} // namespace orvo
