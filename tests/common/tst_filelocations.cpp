// Where a build and an installed copy keep their files, and the first start
// without the embedded database.
#include "common/config/filelocations.h"
#include "common/startup/firstdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvo;

class TstFileLocations : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives whether the program folder is writable and whether shipped data was found,
    // then the places DecideFileLocations is expected to pick; the program folder is always
    // /usr/bin/.
    void decision_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("configDir");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("shippedDir");
        QTest::addColumn<QStringList>("reportDirs");
        const QStringList none;
        // Report folders of an installed copy: three entries, the first an empty string, then the
        // user's data folder and the shipped folder, each with reports/ added.
        const QStringList user{QString(), "/home/u/.local/share/orvo/reports/", "/usr/share/orvo/reports/"};
        // Writable without shipped data: not installed, and every folder is the program folder.
        QTest::newRow("a build folder keeps everything beside the programs")
            << true << false << false << "/usr/bin/" << "/usr/bin/" << "/usr/bin/" << none;
        QTest::newRow("a package, for an ordinary user")
            << false << true << true << "/home/u/.config/orvo/" << "/home/u/.local/share/orvo/"
            << "/usr/share/orvo/" << user;
        // Shipped data makes a copy installed even when the program folder is writable, as it is
        // for root.
        QTest::newRow("a package, for root, who could write /usr/bin")
            << true << true << true << "/home/u/.config/orvo/" << "/home/u/.local/share/orvo/"
            << "/usr/share/orvo/" << user;
        // Neither writable nor shipped: still installed, but the shipped folder falls back to the
        // program folder, and the last report folder with it.
        QTest::newRow("a read-only copy without a data folder")
            << false << false << true << "/home/u/.config/orvo/" << "/home/u/.local/share/orvo/" << "/usr/bin/"
            << QStringList{QString(), "/home/u/.local/share/orvo/reports/", "/usr/bin/reports/"};
    }
    void decision()
    {
        QFETCH(bool, writable);
        QFETCH(bool, shipped);
        // The two base folders are passed without a trailing slash and without the program's name;
        // the expected folders add both.
        const FileLocations locations
            = DecideFileLocations({QStringLiteral("/usr/bin/"), writable, shipped}, QStringLiteral("/home/u/.config"),
                                  QStringLiteral("/home/u/.local/share"));
        QTEST(locations.installed, "installed");
        QTEST(locations.configDir, "configDir");
        QTEST(locations.dataDir, "dataDir");
        QTEST(locations.shippedDir, "shippedDir");
        QTEST(locations.reportDirs, "reportDirs");
        // An installed copy keeps the bar layouts with its INI files, a build in the current folder.
        QCOMPARE(locations.layoutDir, locations.installed ? locations.configDir : QString());
    }

    // Locations is checked for the running test binary, not for made-up input.
    void theRunningTestIsABuild()
    {
        // The tests run from the build folder: the documented places stay.
        QVERIFY(!Locations().installed);
        // A build returns the template's bare file name, a path relative to the current folder.
        QCOMPARE(ReportTemplatePath(QStringLiteral("custermbrow.frf")), QStringLiteral("custermbrow.frf"));
    }

    // MissingEmbeddedDatabase returns the path of the database file in the data folder when the
    // server name points at the local embedded database and the file is absent, and an empty
    // string otherwise.
    void missingEmbeddedDatabase()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + QLatin1Char('/');
        const QString file = data + QStringLiteral("ORVO.db");
        // The capitalized, the lower-case and the dot forms of the local name all point at the
        // same file.
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("(Local)"), data), file);
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("(local)"), data), file);
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("."), data), file);
        // A host with a port and an absolute file path both give an empty string.
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("db.example:5432"), data), QString());
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("/srv/crm/ORVO.db"), data), QString());
        QFile db(file);
        // Once the file exists, the same local name gives an empty string.
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        QCOMPARE(MissingEmbeddedDatabase(QStringLiteral("(Local)"), data), QString());
    }

    void demoBuildKeepsSecretsOffTheCommandLine()
    {
        // The program is looked up in the program folder, and the demo script in the shipped
        // folder.
        const DemoBuild build = PlanDemoBuild(QStringLiteral("/usr/bin/"), QStringLiteral("/usr/share/orvo/"),
                                              QStringLiteral("code"));
        QCOMPARE(build.program, QStringLiteral("/usr/bin/orvobuild"));
        QCOMPARE(build.arguments, (QStringList{"--server", "(Local)", "--os-auth", "--demo", "/usr/share/orvo/demo.sql"}));
        // Both passwords have at least 12 characters and differ from each other.
        QVERIFY(build.saPassword.size() >= 12);
        QVERIFY(build.demoPassword.size() >= 12);
        QVERIFY(build.saPassword != build.demoPassword);
        // The secrets are newline-ended key=value lines: the access code, then the two passwords.
        QCOMPARE(QString::fromUtf8(build.secrets),
                 QStringLiteral("access=code\nsa-password=%1\ndemo-password=%2\n")
                     .arg(build.saPassword, build.demoPassword));
        // No command-line argument contains either password; they travel only in the secrets.
        for (const QString &argument : build.arguments)
            QVERIFY(!argument.contains(build.saPassword) && !argument.contains(build.demoPassword));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstFileLocations)
#include "tst_filelocations.moc"
