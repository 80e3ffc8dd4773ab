#pragma once

#include "common/data/logintarget.h"

#include <QString>

#include <functional>

namespace orvo {
class DbError;
class TdmMain;
}

namespace orvo::builder {

// What is said of a database name that is not plain.
QString PlainDatabaseNameText();

// What the builder's window asks for.
struct BuildTarget
{
    QString server = QStringLiteral("(Local)");
    bool osAuthentication = true;
    QString login;
    QString password;
};

// Connects to a server and builds the suite's database on it: the embedded
// file for "(Local)" or a path, else the database `orvo` of a PostgreSQL
// server (created first, outside the transaction). Every batch runs in one
// transaction; a failure undoes all of them and leaves nothing behind.
class TDatabaseBuilder
{
public:
    explicit TDatabaseBuilder(TdmMain &dm);
    ~TDatabaseBuilder();

    TDatabaseBuilder(const TDatabaseBuilder &) = delete;
    TDatabaseBuilder &operator=(const TDatabaseBuilder &) = delete;

    // Throws DbError when the server cannot be reached or refuses the login.
    void Connect(const BuildTarget &target);
    void Disconnect();
    bool Connected() const;
    Engine engine() const;

    // The PostgreSQL database to build (tests build others).
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    // Lower-case letters, digits and underscores, not starting with a digit:
    // a name that goes into CREATE DATABASE as it stands.
    static bool IsPlainDatabaseName(const QString &name);

    // Runs the script's batches, then the extra batches (demo data), then
    // `finish` (the logins), all in one transaction. Throws DbError after
    // undoing everything.
    using Finish = std::function<void(TdmMain &)>;
    void Build(const QString &script, const QString &extraScript, const Finish &finish);

    // Writes the search index anew in the built database (an existing one,
    // or one built by an earlier version): what it needs is created where
    // missing. Returns the number of records indexed. Throws DbError.
    qint64 Reindex();

    // The usual finish: the first login "sa" (created, or its password set)
    // as administrator.
    static void SetFirstLogin(TdmMain &dm, const QString &password);

    // What the user is told when Connect failed: a missing folder for the
    // database file plainly, else that the server cannot be reached.
    QString ConnectFailureText() const;
    // What the user is told when Build failed: that the database or a login
    // exists already, when the server's refusal says so; else to contact the
    // maker. The server's own text is for the error output.
    QString BuildFailureText(const DbError &error) const;

private:
    // The part of a build that ran last: the script's batches or the logins.
    enum class Step { Batches, Logins };

    ConnectionParams paramsFor(const QString &database) const;
    void runBatches(const QString &script, const QString &extraScript, const Finish &finish);
    void buildPostgres(const QString &script, const QString &extraScript, const Finish &finish);
    void removeEmptyCreatedFile();

    TdmMain &m_dm;
    BuildTarget m_target;
    ConnectionParams m_base;
    QString m_databaseName = QStringLiteral("orvo");
    bool m_createdFile = false;
    Step m_step = Step::Batches;
};

} // namespace orvo::builder
