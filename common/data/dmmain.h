#pragma once

#include "common/data/logintarget.h"
#include "common/data/session.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <vector>

typedef struct pg_conn PGconn;

namespace orvo {

// The data module: owns the program's one connection cnnMain. Every statement
// of every screen runs here, with its values bound as parameters.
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
    const ConnectionParams &params() const { return m_params; }

    QSqlDatabase cnnMain() const;
    // The libpq connection of a PostgreSQL cnnMain; throws DbError on another engine.
    PGconn *postgresHandle() const;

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

    Session session;

private:
    void openSqlite();
    void openPostgres();
    void prepareSqliteConnection();
    void authenticateSqlite();
    QSqlQuery newQuery() const;
    bool inFailedTransaction() const;
    void keepFailedStatement(QSqlQuery &query);
    void releaseFailedStatements();

    ConnectionParams m_params;
    std::vector<QSqlQuery> m_failedStatements;
    QString m_connectionName;
};

} // namespace orvo
