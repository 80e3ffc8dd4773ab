#pragma once

#include "common/data/dmmain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace orvo::test {

// The engine a database test runs on (ORVO_TEST_ENGINE: sqlite or postgres).
Engine TestEngine();
QString TestEngineName();
// False for a PostgreSQL run without a server named by ORVO_TEST_PG_*.
bool TestEngineAvailable();

// A fresh, empty database built from the project's schema on the engine of
// this run, dropped again at the end.
class TestDatabase
{
public:
    TestDatabase();
    // On the PostgreSQL server (or set of servers) reached with `admin`.
    explicit TestDatabase(const ConnectionParams &admin);
    ~TestDatabase();

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The data module connected to it.
    TdmMain &dm() { return *m_dm; }
    // For a second workstation on the same database.
    ConnectionParams params() const { return m_params; }

private:
    void createPostgresDatabase();
    void loadSchema();

    std::unique_ptr<QTemporaryDir> m_dir;
    ConnectionParams m_admin;
    ConnectionParams m_params;
    std::unique_ptr<TdmMain> m_dm;
};

// A connection as the PostgreSQL administrator of the test server.
ConnectionParams PostgresAdminParams(const QString &database);

} // namespace orvo::test

// Like QTEST_MAIN, but a run whose engine is not available is reported to
// CTest as skipped (exit code 77).
#define ORVO_DATABASE_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        if (!orvo::test::TestEngineAvailable())                                                                        \
            return 77;                                                                                                 \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
