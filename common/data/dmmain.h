#pragma once

#include "common/data/logintarget.h"
#include "common/data/session.h"
#include "common/data/sqlitefunctions.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <vector>

typedef struct pg_conn PGconn;

namespace orvo {

// The data module: owns the program's one connection cnnMain. Every statement
// of every screen runs here, with its values bound as parameters.
//
// A PostgreSQL connection that breaks (backend ended, server restarted) is
// opened again once with the login it was opened with. Outside a transaction
// the statement is then run again; inside one the work is lost with the old
// connection, so the statement and the rest of the transaction fail with
// DbError::connectionLost. When the server cannot be reached, the statement
// fails the same way and the next one tries again. A replicated set of
// servers is reached on whichever accepts writes; after a failover the
// reconnect waits up to 30 s for the new primary.
class TdmMain : public QObject
{
    Q_OBJECT
public:
    explicit TdmMain(QObject *parent = nullptr);
    ~TdmMain() override;

    TdmMain(const TdmMain &) = delete;
    TdmMain &operator=(const TdmMain &) = delete;

    // Opens cnnMain; throws DbError with the server's text when it cannot.
    void open(const ConnectionParams &params);
    void close();
    bool isOpen() const;
    Engine engine() const { return m_params.engine; }
    // The engine's own address of a table row ("ctid", "rowid"): an order
    // and a key for tables that have none, in the order rows were written.
    QString rowAddress() const { return engine() == Engine::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid"); }
    const ConnectionParams &params() const { return m_params; }

    QSqlDatabase cnnMain() const;
    // The libpq connection of a PostgreSQL cnnMain; throws DbError on another engine.
    PGconn *postgresHandle() const;
    // The environment in which the server's own tools (pg_dump, pg_restore)
    // reach the database cnnMain is connected to, as the same login: PGHOST,
    // PGPORT, PGDATABASE, PGUSER and, for a password login, PGPASSWORD, so that
    // the password never appears on a command line. Throws DbError on SQLite.
    QProcessEnvironment postgresToolEnvironment() const;

    // Runs one statement; '?' placeholders take params in order.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant selectValue(const QString &sql, const QVariantList &params = {});
    // Runs a text holding several statements and no parameters (build scripts).
    void execBatch(const QString &text);
    // Runs a server routine: a function on PostgreSQL, a view with an
    // INSTEAD OF INSERT trigger on SQLite.
    void callProcedure(const QString &name, const QVariantList &args);
    // The statement that runs a routine with `argumentCount` bound values.
    QString procedureStatement(const QString &name, int argumentCount) const;

    // The transaction of cnnMain; Transaction is how screens use it. SQLite
    // takes the write lock at once (BEGIN IMMEDIATE), so writers queue on the
    // busy timeout instead of failing when a reader would upgrade.
    void beginTransaction();    // throws DbError
    void commitTransaction();   // throws DbError
    void rollbackTransaction(); // throws DbError; the transaction is over either way

    // How long an SQLite statement waits for a write lock held elsewhere
    // before it fails as locked (10 s unless said; tests shorten it).
    void setSqliteBusyLimit(int ms) { m_busyWait.limitMs = ms; }

    Session session;

private:
    enum class TransactionState { None, Open, Lost };

    void openSqlite();
    void openPostgres();
    QString postgresConnectOptions() const;
    void preparePostgresConnection();
    void prepareSqliteConnection();
    void authenticateSqlite();
    QSqlQuery newQuery() const;
    QSqlQuery execOnce(const QString &statement, const QVariantList &params);
    bool inFailedTransaction() const;
    void keepFailedStatement(QSqlQuery &query);
    void releaseFailedStatements();

    PGconn *postgresConnection() const; // nullptr when there is none
    bool connectionBroken() const;
    void noteBrokenConnection();
    // Before a statement: reconnects when the connection broke and refuses
    // the statements of a transaction lost with it.
    void recoverConnection();
    void reconnect();
    void openAgain();

    ConnectionParams m_params;
    std::vector<QSqlQuery> m_failedStatements;
    QString m_connectionName;
    TransactionState m_transaction = TransactionState::None;
    bool m_reconnectPending = false;
    // Only in memory, only for a PostgreSQL login, and only while connected:
    // a broken connection is opened again without asking the user.
    QString m_reconnectPassword;
    QStringList m_channelsToRestore;
    SqliteBusyWait m_busyWait;
};

} // namespace orvo
