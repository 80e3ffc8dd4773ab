// What every screen of both clients must do alike.
//
// Every file dialog, opened on the folder of the embedded database, leaves
// the database's files alone: SQLite keeps its locks as POSIX record locks,
// and one close of any descriptor of those files drops them all. Another
// process then sees no other user, checkpoints and removes the write-ahead
// log under the running client, and rows it saves are lost.
//
// A universal query keeps the screen's columns, order, headings and hidden
// fields.
#include "admin/staff/employeestore.h"
#include "admin/staff/tfrmemployee.h"
#include "admin/tools/tfrmbackinfo.h"
#include "common/data/databasefiles.h"
#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/frame/permissions.h"
#include "common/kit/screencontext.h"
#include "common/report/reportpreview.h"
#include "common/report/showreport.h"
#include "common/settings/tfrmsysset.h"
#include "common/ui/filechooser.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/imagefield.h"
#include "common/grid/tfrmqueryok.h"
#include "crm/activities/tfrmactionman.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/customers/tfrmcusterman.h"
#include "crm/fees/tfrmfareman.h"
#include "crm/products/tfrmprodman.h"
#include "crm/sales/tfrmsaleman.h"
#include "crm/services/tfrmserviceman.h"
#include "shared/operators/operatorpanel.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvo;

namespace {

// The locks this process holds on a file, from /proc/locks (by inode).
int locksHeldOn(const QString &path)
{
    // The file is matched by inode; a file that does not exist holds no locks, so 0.
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    // -1 tells a failure to read /proc/locks apart from holding no lock.
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QString pid = QString::number(::getpid());
    // /proc/locks gives each lock's file as major:minor:inode; with the leading colon, inode 5678
    // matches "fe:00:5678" but not "fe:00:15678".
    const QString inode = QStringLiteral(":%1").arg(quint64(info.st_ino));
    int held = 0;
    for (const QString &line : QString::fromLatin1(locks.readAll()).split(QLatin1Char('\n'))) {
        // simplified() folds the runs of blanks, so field 4 is the owning pid and field 5 the
        // file; each matching line counts once, so two locked ranges give 2.
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        // "1: POSIX  ADVISORY  READ 1234 fe:00:5678 128 128"
        if (parts.size() >= 6 && parts.at(4) == pid && parts.at(5).endsWith(inode))
            ++held;
    }
    return held;
}

} // namespace

// Cases run against every screen of both clients, each with its own database, message script, one
// product row and one customer row.
class TstEveryScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh script, so no queued dialog answer or said message from an earlier case is left
        // over.
        m_messages = test::ScriptedMessages();
        m_db = std::make_unique<test::TestDatabase>();
        m_file = m_db->params().sqliteFile;
        m_folder = QFileInfo(m_file).absolutePath();
        TdmMain &dm = m_db->dm();
        test::SeedOperator(dm, QStringLiteral("clerk"));
        dm.exec(QStringLiteral("INSERT INTO productinfo (idnum, prodname, type) VALUES ('000000000001', '扫描仪', '0')"));
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000001', '保存在先', '公开')"));
        // The same operator name the Permissions in each case are granted for.
        dm.session.LoginOperator = QStringLiteral("sa");
    }
    void cleanup() { m_db.reset(); }

    void everyFileDialogLeavesTheDatabaseFilesAlone()
    {
        if (test::TestEngine() != Engine::SQLite)
            QSKIP("the embedded database only");
        TdmMain &dm = m_db->dm();
        const QString shm = m_file + QStringLiteral("-shm");
        // The baseline count of this process's locks on the database and its -shm file; closing
        // any descriptor of those files would drop these locks and lower the sum.
        const int heldBefore = locksHeldOn(m_file) + locksHeldOn(shm);
        // With no lock held, an unchanged count would prove nothing.
        QVERIFY2(heldBefore > 0, "the connection holds no lock to watch");

        const Permissions all = Permissions::Granting(QStringLiteral("sa"), {});
        const ScreenContext context{dm, m_messages, all, nullptr};
        admin::Tfrmemployee employees(context);
        // Each grid is opened and moved to its first record so that the picture buttons have a
        // current record to act on.
        employees.FormCreate();
        employees.dstgrid().first();
        crm::Tfrmprodman products(context);
        products.FormCreate();
        products.dstgrid().first();
        admin::Tfrmbackinfo backup(m_messages);
        Tfrmsysset settings(m_messages);
        OperatorPanel operators(dm, m_messages, OperatorClient::Crm);
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();

        // Pairs a name, printed when a check fails, with the action that should lead to exactly
        // one file dialog.
        struct Opener
        {
            const char *name;
            std::function<void()> open;
        };
        const QList<Opener> openers{
            {"employee photo", [&] { employees.btnlinkpicClick(); }},
            {"product picture", [&] { products.btnlinkpicClick(); }},
            {"backup folder", [&] { emit backup.edtdir()->ellipsisClicked(); }},
            {"program of the settings", [&] {
                 // Enabled first, since click() does nothing on a disabled button.
                 settings.btnbrowse()->setEnabled(true);
                 settings.btnbrowse()->click();
             }},
            {"report saved as PDF", [&] {
                 // Put ahead of the browsing answer the loop appends, so the preview is answered
                 // first: it triggers Save as PDF, whose file dialog then meets the browsing
                 // answer, and the preview itself is rejected.
                 m_messages.dialogAnswers.prepend([](QDialog &dialog) {
                     dynamic_cast<TfrmReportPreview &>(dialog).actSavePdf()->trigger();
                     return int(QDialog::Rejected);
                 });
                 ShowReport(QStringLiteral(ORVO_SOURCE_DIR "/reports/custermbrow.frf"), customers,
                            {{QStringLiteral("title"), QStringLiteral("客户")}}, m_messages, nullptr);
             }},
            {"permissions printed to PDF", [&] {
                 // Printing falls back to a PDF file dialog only when there is no default printer.
                 if (QPrinterInfo::defaultPrinter().isNull())
                     operators.commands().print->trigger();
                 else
                     ++m_browsed; // this machine prints to its printer: no file dialog
             }},
        };
        // For each opener: one browsing answer is queued, exactly one dialog must have been
        // browsed, every queued answer used, and the lock count left as it was.
        for (const Opener &opener : openers) {
            const int before = m_browsed;
            m_messages.dialogAnswers << [this](QDialog &dialog) { return browseDatabaseFolder(dialog); };
            opener.open();
            QVERIFY2(m_browsed == before + 1, opener.name);
            QVERIFY2(m_messages.dialogAnswers.isEmpty(), opener.name);
            QVERIFY2(locksHeldOn(m_file) + locksHeldOn(shm) == heldBefore, opener.name);
        }
        // No opener may have shown a message, and browseDatabaseFolder must have found nothing
        // wrong in any dialog.
        QVERIFY2(m_messages.said.isEmpty(), qPrintable(m_messages.texts().join(QLatin1Char('\n'))));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(QLatin1Char('\n'))));

        // Another process checkpoints and copies the database while this one runs.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000002', '保存在后', '公开')"));
        // The second process is the sqlite3 shell; without it the rest of the case cannot run.
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 shell is not installed: no second process");
        const QString copy = QDir(m_folder).filePath(QStringLiteral("copy.db"));
        QProcess other;
        // The shell opens the database and runs the two commands in turn: a truncating checkpoint,
        // then a backup into copy.db in the same folder.
        other.start(sqlite3, {m_file, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"),
                              QStringLiteral(".backup '%1'").arg(copy)});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        // The other process found this connection's locks still in place, so it did not remove the
        // write-ahead log.
        QVERIFY(QFileInfo::exists(m_file + QStringLiteral("-wal"))); // still in use: not removed
        QVERIFY(locksHeldOn(m_file) + locksHeldOn(shm) == heldBefore);
        // A row saved after the other process checkpointed must survive as well.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000003', '最后保存', '公开')"));

        // Every row saved survives the end of this connection (the database
        // folder goes with m_db, so the connection ends first).
        const ConnectionParams params = m_db->params();
        // The connection ends before the check; the three rows expected are the one from init and
        // the two inserted in this case.
        dm.close();
        const QString check = QStringLiteral("survivors");
        {
            // A separately named Qt connection, so the check does not touch any connection the
            // client made.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), check);
            db.setDatabaseName(params.sqliteFile);
            QVERIFY(db.open());
            QSqlQuery rows(QStringLiteral("SELECT COUNT(*) FROM custerminfo"), db);
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toInt(), 3);
        }
        // Called after the block, once db and the query are destroyed, since Qt warns about
        // removing a connection still in use.
        QSqlDatabase::removeDatabase(check);
    }

    // The kit refuses the database's own files wherever a file is chosen or read.
    void databaseFilesAreRefusedByName()
    {
        if (test::TestEngine() != Engine::SQLite)
            QSKIP("the embedded database only");
        // The database file and each of its -wal, -shm and -journal companions.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QVERIFY(IsHeldDatabaseFile(m_file + suffix));
        // An ordinary file in the same folder is not held.
        QVERIFY(!IsHeldDatabaseFile(QDir(m_folder).filePath(QStringLiteral("photo.bmp"))));
        const QString link = QDir(m_folder).filePath(QStringLiteral("alias.bmp"));
        // A symbolic link is recognised by what it points to, not by its own name, and storing a
        // photo from it is refused as Unreadable.
        QVERIFY(QFile::link(m_file, link));
        QVERIFY(IsHeldDatabaseFile(link));
        QCOMPARE(StoreImageFile(m_db->dm(), admin::EmployeePhoto(), QStringLiteral("00000001"), link), ImageStored::Unreadable);

        const int heldBefore = locksHeldOn(m_file + QStringLiteral("-shm"));
        // The answer picks the -shm file and accepts the dialog as if the user had chosen it.
        m_messages.dialogAnswers << [this](QDialog &dialog) {
            dynamic_cast<QFileDialog &>(dialog).selectFile(m_file + QStringLiteral("-shm"));
            return int(QDialog::Accepted);
        };
        FileChoice choice;
        choice.folder = m_folder;
        // The choice is refused: an empty result, the one held-file message said, and no lock on
        // -shm lost.
        QCOMPARE(ChooseFile(m_messages, nullptr, choice), QString());
        QCOMPARE(m_messages.texts(), QStringList{HeldDatabaseFileText()});
        QCOMPARE(locksHeldOn(m_file + QStringLiteral("-shm")), heldBefore);
    }

    void universalQueryKeepsTheScreensColumns()
    {
        TdmMain &dm = m_db->dm();
        const Permissions all = Permissions::Granting(QStringLiteral("sa"), {});
        const ScreenContext context{dm, m_messages, all, nullptr};
        crm::Tfrmprodman products(context);
        admin::Tfrmemployee employees(context);
        crm::Tfrmfareman fees(context);
        crm::Tfrmserviceman services(context);
        crm::Tfrmcontractman contracts(context);
        crm::Tfrmsaleman sales(context);
        crm::Tfrmcusterman customers(ScreenContext{dm, m_messages, all});
        crm::Tfrmactionman activities(context);
        struct Screen
        {
            const char *name;
            TDataSet &queried;
            std::function<void()> open;
            std::function<void()> query;
        };
        // The activities screen is checked on dstson rather than dstgrid.
        const QList<Screen> screens{
            {"products", products.dstgrid(), [&] { products.FormCreate(); }, [&] { products.btnqryClick(); }},
            {"employees", employees.dstgrid(), [&] { employees.FormCreate(); }, [&] { employees.btnqryClick(); }},
            {"fees", fees.dstgrid(), [&] { fees.FormCreate(); }, [&] { fees.btnqryClick(); }},
            {"services", services.dstgrid(), [&] { services.FormCreate(); }, [&] { services.btnqryClick(); }},
            {"contracts", contracts.dstgrid(), [&] { contracts.FormCreate(); }, [&] { contracts.btnqryClick(); }},
            {"sales", sales.dstgrid(), [&] { sales.FormCreate(); }, [&] { sales.btnqryClick(); }},
            {"customers", customers.dstgrid(), [&] { customers.FormCreate(); }, [&] { customers.btnqryClick(); }},
            {"activities", activities.dstson(), [&] { activities.FormCreate(); }, [&] { activities.btnqryClick(); }},
        };
        // For each screen: open it, record its columns, run the query dialog with one condition,
        // then the data set must be active, filtered by a where clause, and keep the same columns.
        for (const Screen &screen : screens) {
            screen.open();
            QVERIFY2(screen.queried.active(), screen.name);
            const QStringList before = columnsOf(screen.queried);
            m_messages.dialogAnswers << [](QDialog &dialog) {
                auto &query = dynamic_cast<TfrmQueryOK &>(dialog);
                // Any text field will do: the columns are what is compared.
                for (int i = 0; i < query.cbField()->count(); ++i) {
                    query.cbField()->setCurrentIndex(i);
                    // "<>" against a value no row is meant to hold, so the filter matters only for
                    // its presence in the command text.
                    query.cbOperation()->setCurrentIndex(query.cbOperation()->findText(QStringLiteral("<>")));
                    query.edtValue()->setText(QStringLiteral("没有这个值"));
                    query.btnAdd()->click();
                    if (query.conditions().size() == 1)
                        break;
                }
                query.btnOK()->click();
                // Returns whatever result the dialog set when OK was clicked.
                return query.result();
            };
            screen.query();
            QVERIFY2(m_messages.dialogAnswers.isEmpty(), screen.name);
            QVERIFY2(m_messages.said.isEmpty(), qPrintable(QString::fromLatin1(screen.name) + QLatin1Char(' ')
                                                           + m_messages.texts().join(QLatin1Char('\n'))));
            QVERIFY2(screen.queried.active(), screen.name);
            // A lower-case " where " shows the condition reached the command text.
            QVERIFY2(screen.queried.commandText().contains(QStringLiteral(" where ")), screen.name);
            QCOMPARE(columnsOf(screen.queried), before);
        }
    }

private:
    // name|heading|shown of every field, in the data set's order.
    static QStringList columnsOf(const TDataSet &dataSet)
    {
        // Comparing these strings catches a change of order, heading or visibility in one go.
        QStringList columns;
        for (const TField &field : dataSet.fields())
            columns << QStringLiteral("%1|%2|%3").arg(field.name, field.label, field.visible ? "shown" : "hidden");
        return columns;
    }

    // Shows the dialog on the database folder until it has listed the files
    // with their types and icons, then cancels it.
    int browseDatabaseFolder(QDialog &dialog)
    {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        // Any dialog that is not a QFileDialog is recorded as a problem and rejected.
        if (!files) {
            m_problems << QStringLiteral("not a file dialog: %1").arg(dialog.metaObject()->className());
            return QDialog::Rejected;
        }
        if (!IsSafeFileDialog(*files))
            m_problems << QStringLiteral("a file dialog not made by the kit: %1").arg(files->windowTitle());
        // Files of every name, even in the folder chooser, so that each dialog
        // lists (and gets the types of) the database's own files.
        files->setOption(QFileDialog::ShowDirsOnly, false);
        files->setFileMode(QFileDialog::AnyFile);
        files->setNameFilter(QStringLiteral("*"));
        files->setDirectory(m_folder);
        // Shown without a modal loop; QFileSystemModel fetches file information on a background
        // thread, so the listing arrives later.
        files->show();
        // The non-native Qt dialog lists through its own QFileSystemModel; if none is found the
        // loop never runs and the folder counts as never listed.
        auto *model = files->findChild<QFileSystemModel *>();
        bool listed = false;
        // Up to 200 waits of 25 ms, so about five seconds for the listing.
        for (int i = 0; i < 200 && !listed && model; ++i) {
            QTest::qWait(25);
            // Column 2 of QFileSystemModel is the file type; it is non-empty once the dialog has
            // looked up the -shm file's type.
            const QModelIndex shm = model->index(m_file + QStringLiteral("-shm"), 2);
            listed = shm.isValid() && !shm.data().toString().isEmpty();
        }
        if (!listed)
            m_problems << QStringLiteral("never listed the database folder: %1").arg(files->windowTitle());
        files->hide();
        // Counts every dialog browsed, listed or not, so each opener's single dialog can be
        // checked.
        ++m_browsed;
        return QDialog::Rejected;
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
    QString m_file;
    QString m_folder;
    // Dialogs browsed so far; each opener must raise it by exactly one.
    int m_browsed = 0;
    // Problems found inside dialogs, reported together after all the openers have run.
    QStringList m_problems;
};

ORVO_DATABASE_TEST_MAIN(TstEveryScreen)
#include "tst_everyscreen.moc"
