// The customer dialogs and their statements, on the engine of the run.
#include "builder/core/batches.h"
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/data/transaction.h"
#include "crm/customers/customerstore.h"
#include "crm/customers/tctmlinkerfrm.h"
#include "crm/customers/tcusterinfofrm.h"
#include "crm/customers/tfrmcustermprop.h"
#include "crm/customers/tfrmnewacount.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCursor>
#include <QThread>

using namespace orvo;
using namespace orvo::crm;

namespace {

// Texts a spliced statement would break on, or a LIKE would read as patterns.
const QStringList AwkwardTexts{
    QStringLiteral("O'Brien's \"公司\""),
    QStringLiteral("100%_off\\x"),
    QStringLiteral("x'); DELETE FROM czrz; --"),
    QStringLiteral("，。、；：？！“”‘’（）【】《》"),
    QStringLiteral("a;b;c"),
};

// Cycles through the five texts and cuts each to the column width so an insert never fails for
// length: i = 7 with width 10 gives the first ten characters of the third text.
QString awkward(int i, int width)
{
    return AwkwardTexts.at(i % AwkwardTexts.size()).left(width);
}

// The text columns of a customer, in table order, with their widths.
const char *const CustomerTextColumns[]
    = {"custerm",  "keyword", "country", "gjqh",   "provice", "city", "postcode", "qh",      "email",     "web",
       "vocation", "ctype",   "csrc",    "cstate", "address", "tel",  "fax",      "smsgate", "officetel", "bz"};
// One width per entry of CustomerTextColumns, in the same order; the loops below run over all
// twenty.
const int CustomerTextWidths[] = {50, 30, 20, 10, 20, 20, 10, 10, 50, 20, 20, 20, 20, 20, 80, 30, 30, 20, 10, 300};

// Fills every text field with an awkward text that fits its column, plus a fractional income and a
// whole staff count; idnum and sq keep their defaults.
CustomerValues awkwardCustomer()
{
    CustomerValues v;
    // The order must match CustomerTextColumns and CustomerTextWidths.
    QString *const texts[] = {&v.custerm, &v.keyword, &v.country, &v.gjqh,     &v.provice,   &v.city, &v.postcode,
                              &v.qh,      &v.email,   &v.web,     &v.vocation, &v.ctype,     &v.csrc, &v.cstate,
                              &v.address, &v.tel,     &v.fax,     &v.smsgate,  &v.officetel, &v.bz};
    for (int i = 0; i < 20; ++i)
        *texts[i] = awkward(i, CustomerTextWidths[i]);
    v.yinput = 18600.5;
    v.workers = 620;
    return v;
}

// Returns the first row of the result, or an empty record when there is none.
QSqlRecord row(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = dm.exec(sql, values);
    return query.next() ? query.record() : QSqlRecord();
}

int count(TdmMain &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.selectValue(sql, values).toInt();
}

QStringList logTexts(TdmMain &dm)
{
    QStringList texts;
    // Only the clerk's rows, in time order, so a modify follows the add that preceded it.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT cznr FROM czrz WHERE czy = 'clerk' ORDER BY czsj"));
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

QStringList column(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    QStringList items;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next())
        items << query.value(0).toString();
    return items;
}

QStringList items(const QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

// The city is fixed and the release state defaults to the published text used by the contract
// fixture.
void addCustomer(TdmMain &dm, const QString &idnum, const QString &name, const QString &sq = QStringLiteral("公开"))
{
    dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, city, sq) VALUES (?, ?, '南京市', ?)"),
            {idnum, name, sq});
}

void loadDictionaries(TdmMain &dm)
{
    // The dictionaries come from the schema directory named by ORVO_SCHEMA_DIR; a QVERIFY failure
    // here returns only from this helper, so callers check QTest::currentTestFailed() afterwards.
    QFile file(QDir(qEnvironmentVariable("ORVO_SCHEMA_DIR")).filePath(QStringLiteral("data/dictionaries.sql")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // All batches run in one transaction and are committed together at the end.
    Transaction transaction(dm);
    for (const QString &batch : builder::SplitBatches(QString::fromUtf8(file.readAll())))
        dm.execBatch(batch);
    transaction.commit();
}

template<typename T>
T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

} // namespace

class TstCustomerDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        // Set before any save, so every log row written in a test is attributed to the clerk and
        // logTexts can filter on that name.
        m_db->dm().session.LoginOperator = QStringLiteral("clerk");
        m_messages = test::ScriptedMessages();
    }
    void cleanup() { m_db.reset(); }

    // Empty or blank text is accepted with no value, which is stored as NULL. Income takes a
    // fraction, a leading or trailing point and values beyond int; staff takes only whole numbers
    // within int, so "12." gives 12 but 3000000000 (above 2147483647) is refused.
    void incomeAndStaffAreNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("incomeOk");
        QTest::addColumn<QVariant>("income");
        QTest::addColumn<bool>("staffOk");
        QTest::addColumn<QVariant>("staff");
        const QVariant none;
        QTest::newRow("empty") << "" << true << none << true << none;
        QTest::newRow("blanks") << "  " << true << none << true << none;
        QTest::newRow("whole") << "0012" << true << QVariant(12.0) << true << QVariant(12);
        QTest::newRow("fraction") << "12.5" << true << QVariant(12.5) << false << none;
        QTest::newRow("trailing point") << "12." << true << QVariant(12.0) << true << QVariant(12);
        QTest::newRow("leading point") << ".5" << true << QVariant(0.5) << false << none;
        QTest::newRow("two points") << "1.2.3" << false << none << false << none;
        QTest::newRow("point only") << "." << false << none << false << none;
        QTest::newRow("beyond int") << "3000000000" << true << QVariant(3e9) << false << none;
    }
    void incomeAndStaffAreNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, incomeOk);
        QFETCH(QVariant, income);
        QFETCH(bool, staffOk);
        QFETCH(QVariant, staff);
        std::optional<double> parsedIncome;
        std::optional<int> parsedStaff;
        // The return value says whether the text is acceptable; the optional receives the parsed
        // number.
        QCOMPARE(ParseIncome(typed, parsedIncome), incomeOk);
        QCOMPARE(ParseStaff(typed, parsedStaff), staffOk);
        QCOMPARE(parsedIncome ? QVariant(*parsedIncome) : QVariant(), income);
        QCOMPARE(parsedStaff ? QVariant(*parsedStaff) : QVariant(), staff);
    }

    void customerStoredAsTypedAndLogged()
    {
        TdmMain &dm = m_db->dm();
        CustomerValues values = awkwardCustomer();
        // A successful insert writes the new number back into values.idnum.
        QVERIFY(InsertCustomer(dm, m_messages, values));
        QCOMPARE(values.idnum, QStringLiteral("000000000001"));
        QSqlRecord stored
            = row(dm, QStringLiteral("SELECT * FROM custerminfo WHERE idnum = ?"), {QStringLiteral("000000000001")});
        // Quotes, percent signs, underscores and statement text come back unchanged, so every
        // value is bound rather than spliced into SQL.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(stored.value(QLatin1String(CustomerTextColumns[i])).toString(), awkward(i, CustomerTextWidths[i]));
        QCOMPARE(stored.value(QStringLiteral("yinput")).toDouble(), 18600.5);
        QCOMPARE(stored.value(QStringLiteral("workers")).toInt(), 620);
        // values.sq was never set, so the row holds an empty release state.
        QCOMPARE(stored.value(QStringLiteral("sq")).toString(), QString());
        QCOMPARE(logTexts(dm), QStringList{QStringLiteral("新增客户关系")});

        // Modified: numbers emptied become NULL; a release state set meanwhile
        // by another workstation survives and is not taken for a change.
        dm.exec(QStringLiteral("UPDATE custerminfo SET sq = '公开'"));
        values.custerm = QStringLiteral("新名称'%_;——");
        values.bz = QStringLiteral("备注：“引号”'; --");
        values.yinput.reset();
        values.workers.reset();
        values.sq.clear();
        // The record loaded before the other workstation's change is passed as what the form
        // started from; the sq change made meanwhile must not be overwritten by the form's empty
        // sq.
        QVERIFY(UpdateCustomer(dm, m_messages, values, stored));
        stored = row(dm, QStringLiteral("SELECT * FROM custerminfo WHERE idnum = ?"), {values.idnum});
        QCOMPARE(stored.value(QStringLiteral("custerm")).toString(), values.custerm);
        QCOMPARE(stored.value(QStringLiteral("bz")).toString(), values.bz);
        QVERIFY(stored.value(QStringLiteral("yinput")).isNull());
        QVERIFY(stored.value(QStringLiteral("workers")).isNull());
        QCOMPARE(stored.value(QStringLiteral("sq")).toString(), QStringLiteral("公开"));
        // The modify log row carries the new name after a colon.
        QCOMPARE(logTexts(dm),
                 (QStringList{QStringLiteral("新增客户关系"), QStringLiteral("修改客户信息:新名称'%_;——")}));
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 1);
        // A successful insert and update show no message.
        QVERIFY(m_messages.said.isEmpty());
    }

    void refusedCustomerLeavesNothing()
    {
        TdmMain &dm = m_db->dm();
        CustomerValues values = awkwardCustomer();
        // 301 characters against a 300-character column.
        values.bz = QString(301, QChar(0x5907)); // wider than the column
        QVERIFY(!InsertCustomer(dm, m_messages, values));
        // Trying again later would not make it fit.
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("输入的内容超过了允许的长度！")});
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 0);
        QVERIFY(logTexts(dm).isEmpty());
        // A failed insert leaves the number unassigned.
        QVERIFY(values.idnum.isEmpty());
    }

    void collidingNumbersGiveUp()
    {
        // A stored key that is not twelve digits keeps the text maximum at "10",
        // so the next number always collides: the insert must give up, not loop.
        TdmMain &dm = m_db->dm();
        // The key "10" sorts above every twelve-digit key as text, because '1' sorts above '0'.
        addCustomer(dm, QStringLiteral("10"), QStringLiteral("旧编号"));
        // This occupies the number that follows 10, the one the insert keeps arriving at.
        addCustomer(dm, QStringLiteral("000000000011"), QStringLiteral("占用"));
        CustomerValues values = awkwardCustomer();
        QVERIFY(!InsertCustomer(dm, m_messages, values));
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("写入数据出错，请呆会再使！")});
        // Both existing rows remain, and no log row is written.
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 2);
        QVERIFY(logTexts(dm).isEmpty());
    }

    void concurrentSavesGetDifferentNumbers()
    {
        // Workstation B has inserted the number A is about to take and commits
        // only once A waits on it (PostgreSQL) or after a moment (SQLite, where
        // A queues on the write lock instead). Both end stored.
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("第一家"));
        // Copied so the other connections open the test's database; with createSqliteFile false
        // they do not create the SQLite file anew.
        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        // Released once B's row is inserted, or when B fails, so the main thread never waits
        // forever.
        QSemaphore inserted;
        QString otherError;
        // Each thread needs its own connections, since a Qt SQL connection may only be used from
        // the thread that created it.
        QThread *other = QThread::create([&] {
            try {
                TdmMain b;
                b.open(params);
                // A second connection polls the server while B's transaction stays open; only
                // PostgreSQL has pg_stat_activity to poll.
                TdmMain watcher;
                if (params.engine == Engine::PostgreSQL)
                    watcher.open(params);
                Transaction transaction(b);
                // B takes 000000000002, the number A would derive next from the existing
                // 000000000001.
                b.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm) VALUES ('000000000002', '工作站B')"));
                inserted.release();
                if (params.engine == Engine::PostgreSQL) {
                    QElapsedTimer waited;
                    waited.start();
                    // Polls until some session waits on a lock, meaning A is blocked on B's
                    // uncommitted key; after 20 seconds it throws so the test fails with a text
                    // instead of hanging.
                    while (watcher
                               .selectValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                           "current_database() AND wait_event_type = 'Lock'"))
                               .toInt()
                           == 0) {
                        if (waited.elapsed() > 20000)
                            throw DbError(QStringLiteral("A never waited on B"));
                        QThread::msleep(20);
                    }
                } else {
                    // On SQLite, A queues on the write lock, so a short sleep before committing is
                    // enough.
                    QThread::msleep(300);
                }
                transaction.commit();
            } catch (const DbError &error) {
                otherError = error.serverText();
                inserted.release();
            }
        });
        other->start();
        // A starts saving only after B holds its uncommitted row.
        inserted.acquire();
        CustomerValues values = awkwardCustomer();
        const bool stored = InsertCustomer(dm, m_messages, values);
        // The thread from QThread::create has no parent, so it is waited for and then deleted
        // here.
        other->wait();
        delete other;
        QCOMPARE(otherError, QString());
        QVERIFY(stored);
        // A collided with B's number and took the next one.
        QCOMPARE(values.idnum, QStringLiteral("000000000003"));
        QCOMPARE(column(dm, QStringLiteral("SELECT custerm FROM custerminfo ORDER BY idnum"), {}),
                 (QStringList{QStringLiteral("第一家"), QStringLiteral("工作站B"), values.custerm}));
        QVERIFY(m_messages.said.isEmpty());
    }

    void linkerStoredAsTypedAndLogged()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("客户"));
        LinkerValues values;
        values.idnum = QStringLiteral("000000000001");
        // Each awkward text is cut to its linker column width.
        values.personname = awkward(0, 50);
        values.birth = QDate(1968, 5, 12);
        values.tel = awkward(1, 12);
        values.love = awkward(2, 50);
        values.ocupy = awkward(3, 20);
        values.email = awkward(4, 50);
        values.bz = QStringLiteral("备注'%_;");
        QVERIFY(InsertLinker(dm, m_messages, values));
        // The first contact number is four digits.
        QCOMPARE(values.linkid, QStringLiteral("0001"));
        QSqlRecord stored = row(dm, QStringLiteral("SELECT * FROM linker WHERE linkid = '0001'"), {});
        QCOMPARE(stored.value(QStringLiteral("idnum")).toString(), QStringLiteral("000000000001"));
        QCOMPARE(stored.value(QStringLiteral("personname")).toString(), values.personname);
        // A birth date is stored as that date at the start of the day.
        QCOMPARE(FieldDateTime(stored.value(QStringLiteral("birth"))), QDate(1968, 5, 12).startOfDay());
        QCOMPARE(stored.value(QStringLiteral("tel")).toString(), values.tel);
        QCOMPARE(stored.value(QStringLiteral("love")).toString(), values.love);
        QCOMPARE(stored.value(QStringLiteral("ocupy")).toString(), values.ocupy);
        QCOMPARE(stored.value(QStringLiteral("bz")).toString(), values.bz);
        // A field left unset is stored as an empty text.
        QCOMPARE(stored.value(QStringLiteral("handphone")).toString(), QString());

        // An invalid date clears the birth date, which must come back as NULL.
        values.birth = QDate();
        values.personname = QStringLiteral("改名“王”");
        QVERIFY(UpdateLinker(dm, m_messages, values, stored));
        stored = row(dm, QStringLiteral("SELECT * FROM linker WHERE linkid = '0001'"), {});
        QVERIFY(stored.value(QStringLiteral("birth")).isNull());
        QCOMPARE(stored.value(QStringLiteral("personname")).toString(), values.personname);
        QCOMPARE(logTexts(dm), (QStringList{QStringLiteral("新增客户联系人"), QStringLiteral("修改客户联系人")}));
        QVERIFY(m_messages.said.isEmpty());
    }

    void tenThousandthContactIsRefused()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("客户"));
        // Contact numbers have four digits and 9999 is taken, so the next number has no room.
        dm.exec(
            QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '9999', '末位')"));
        LinkerValues values;
        values.idnum = QStringLiteral("000000000001");
        values.personname = QStringLiteral("第一万位");
        QVERIFY(!InsertLinker(dm, m_messages, values));
        // Refused with a write error, no new row, and no log row.
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("写入数据出错，请呆会再试！")});
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker")), 1);
        QVERIFY(logTexts(dm).isEmpty());
    }

    void editingRowsChangedMeanwhile_data()
    {
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<QStringList>("messages");
        const QString changed = QStringLiteral("该记录已被其他用户修改，请刷新后重试！");
        // Each row's statements run on another connection after both dialogs are filled; the
        // messages follow the click order, contact first and customer second.
        QTest::newRow("deleted") << QStringList{"DELETE FROM linker", "DELETE FROM custerminfo"}
                                 << QStringList{"该联系人已不存在，可能已被其他用户删除！",
                                                "该客户已不存在，可能已被其他用户删除！"};
        QTest::newRow("changed") << QStringList{"UPDATE linker SET tel = '025-8'",
                                                "UPDATE custerminfo SET bz = '别处写的'"}
                                 << QStringList{changed, changed};
        // A change to the release state alone is not a conflict: both saves go through and show
        // nothing.
        QTest::newRow("only published") << QStringList{"UPDATE custerminfo SET sq = '未公开'"} << QStringList();
    }
    void editingRowsChangedMeanwhile()
    {
        QFETCH(QStringList, other);
        QFETCH(QStringList, messages);
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("客户"));
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '0001', '王')"));
        // Each dialog is filled from the row as it stands, which is what its save later compares
        // against.
        TCusterInfoFrm customerDialog(dm, m_messages, TCusterInfoFrm::Modify);
        customerDialog.fillFrom(row(dm, QStringLiteral("SELECT * FROM custerminfo"), {}));
        TCtmLinkerFrm linkerDialog(dm, m_messages, TCtmLinkerFrm::Modify, QString());
        linkerDialog.fillFrom(row(dm, QStringLiteral("SELECT * FROM linker"), {}));
        child<QLineEdit>(customerDialog, "edtcusterm")->setText(QStringLiteral("改过的名称"));
        child<QLineEdit>(linkerDialog, "edtpersonname")->setText(QStringLiteral("改过的姓名"));
        {
            ConnectionParams params = m_db->params();
            params.createSqliteFile = false;
            TdmMain otherWorkstation;
            otherWorkstation.open(params);
            for (const QString &statement : other)
                otherWorkstation.exec(statement);
        }

        linkerDialog.OKBtn()->click();
        customerDialog.OKBtn()->click();
        QCOMPARE(m_messages.texts(), messages);
        // With no conflict both dialogs close accepted and each save writes one log row.
        if (messages.isEmpty()) {
            QCOMPARE(customerDialog.result(), int(QDialog::Accepted));
            QCOMPARE(linkerDialog.result(), int(QDialog::Accepted));
            QCOMPARE(logTexts(dm).size(), 2);
            return;
        }
        // Nothing written, nothing logged, and what was typed is still there.
        QCOMPARE(linkerDialog.result(), int(QDialog::Rejected));
        QCOMPARE(customerDialog.result(), int(QDialog::Rejected));
        QCOMPARE(child<QLineEdit>(customerDialog, "edtcusterm")->text(), QStringLiteral("改过的名称"));
        QCOMPARE(child<QLineEdit>(linkerDialog, "edtpersonname")->text(), QStringLiteral("改过的姓名"));
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo WHERE custerm = '改过的名称'")), 0);
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker WHERE personname = '改过的姓名'")), 0);
        QVERIFY(logTexts(dm).isEmpty());
    }

    // The rows show the order of the checks: name, then city, then income, then staff; a failure
    // earlier hides the later ones. In the "stored" row the name is trimmed and "30." is accepted
    // as 30.
    void customerDialogChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("message");
        QTest::newRow("name before city") << ""
                                          << ""
                                          << "1.2.3"
                                          << ""
                                          << "客户名称不能为空！";
        QTest::newRow("blank name") << "   "
                                    << "南京市"
                                    << ""
                                    << ""
                                    << "客户名称不能为空！";
        QTest::newRow("city before numbers") << "公司"
                                             << " "
                                             << "1.2.3"
                                             << "1.5"
                                             << "城市名称不能为空！";
        QTest::newRow("income") << "公司"
                                << "南京市"
                                << "1.2.3"
                                << "1.5"
                                << "年收入必须是数字！";
        QTest::newRow("staff") << "公司"
                               << "南京市"
                               << "12.5"
                               << "1.5"
                               << "员工数必须是整数！";
        QTest::newRow("stored") << "  公司  "
                                << "南京市"
                                << "12.5"
                                << "30."
                                << "";
    }
    void customerDialogChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(QString, income);
        QFETCH(QString, staff);
        QFETCH(QString, message);
        TdmMain &dm = m_db->dm();
        TCusterInfoFrm dialog(dm, m_messages, TCusterInfoFrm::Add);
        child<QLineEdit>(dialog, "edtcusterm")->setText(name);
        child<QComboBox>(dialog, "cbcity")->setEditText(city);
        child<QLineEdit>(dialog, "edtyinput")->setText(income);
        child<QLineEdit>(dialog, "edtworkers")->setText(staff);
        dialog.OKBtn()->click();
        if (!message.isEmpty()) {
            QCOMPARE(m_messages.texts(), QStringList{message});
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 0);
            return;
        }
        QVERIFY(m_messages.said.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QSqlRecord stored = row(dm, QStringLiteral("SELECT * FROM custerminfo"), {});
        QCOMPARE(stored.value(QStringLiteral("custerm")).toString(), QStringLiteral("公司"));
        QCOMPARE(stored.value(QStringLiteral("yinput")).toDouble(), 12.5);
        QCOMPARE(stored.value(QStringLiteral("workers")).toInt(), 30);
        // The number is taken when saving; an empty table gives the first one.
        QCOMPARE(dialog.savedNumber(), QStringLiteral("000000000001"));
    }

    void fieldsHoldNoMoreThanTheirColumn_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        // Registers one row per field, named after the dialog and the field.
        const auto add = [](const char *dialog, const QList<std::pair<const char *, int>> &fields) {
            for (const auto &[field, width] : fields)
                QTest::addRow("%s %s", dialog, field) << QString::fromLatin1(dialog) << QString::fromLatin1(field)
                                                      << width;
        };
        // The widths match the column widths, as with CustomerTextWidths for the customer table.
        add("customer", {{"edtcusterm", 50},
                         {"edtemail", 50},
                         {"edtidnum", 12},
                         {"edtkeyword", 30},
                         {"edtweb", 20},
                         {"edtaddress", 80},
                         {"edttel", 30},
                         {"edtfax", 30},
                         {"edtofficetel", 10},
                         {"edtsmsgate", 20},
                         {"memobz", 300}});
        add("linker", {{"edtpersonname", 50},
                       {"edttel", 12},
                       {"edthandphone", 12},
                       {"edtlove", 50},
                       {"edtemail", 50},
                       {"edtweb", 20},
                       {"edtftel", 12},
                       {"edtbz", 50}});
        add("account", {{"edtbasebank", 50},
                        {"edtbasecount", 30},
                        {"edtsecondbank", 50},
                        {"edtsecondcount", 30},
                        {"edtzzsname", 50},
                        {"edtzzsnum", 30},
                        {"edtzzsbank", 50},
                        {"edtzzscount", 30},
                        {"edtzzstel", 30},
                        {"edtzzsaddr", 50},
                        {"edtbz", 50}});
    }
    void fieldsHoldNoMoreThanTheirColumn()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(int, width);
        TdmMain &dm = m_db->dm();
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("customer"))
            shown = std::make_unique<TCusterInfoFrm>(dm, m_messages, TCusterInfoFrm::Add);
        else if (dialog == QLatin1String("linker"))
            shown = std::make_unique<TCtmLinkerFrm>(dm, m_messages, TCtmLinkerFrm::Add, QString());
        else
            shown = std::make_unique<Tfrmnewacount>(dm, m_messages, QString(), QString(), false);
        QWidget *widget = shown->findChild<QWidget *>(field);
        QVERIFY(widget);
        // A line edit's limit is its maxLength; a memo has no such property, so its limit is
        // checked by behaviour.
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            QCOMPARE(line->maxLength(), width);
            return;
        }
        auto *memo = qobject_cast<QPlainTextEdit *>(widget);
        QVERIFY(memo);
        // Five characters too many are cut to the width.
        memo->setPlainText(QString(width + 5, QChar(0x5907)));
        QCOMPARE(memo->toPlainText(), QString(width, QChar(0x5907)));
        // Typed into a memo with room for one more, what does not fit is cut
        // at the insertion, not at the end.
        memo->setPlainText(QStringLiteral("起") + QString(width - 3, QChar(0x5907)) + QStringLiteral("止"));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(1);
        memo->setTextCursor(cursor);
        memo->insertPlainText(QStringLiteral("一二三"));
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("起一") + QString(width - 3, QChar(0x5907)) + QStringLiteral("止"));
        // Cutting the text shows no message.
        QVERIFY(m_messages.said.isEmpty());
    }

    void customerNumberIsTakenWhenSaving()
    {
        TdmMain &dm = m_db->dm();
        TCusterInfoFrm dialog(dm, m_messages, TCusterInfoFrm::Add);
        // The number shown on opening is only a proposal: another connection takes it before the
        // dialog saves.
        QCOMPARE(child<QLineEdit>(dialog, "edtidnum")->text(), QStringLiteral("000000000001"));
        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        {
            TdmMain other;
            other.open(params);
            addCustomer(other, QStringLiteral("000000000001"), QStringLiteral("另一台电脑"));
        }
        child<QLineEdit>(dialog, "edtcusterm")->setText(QStringLiteral("本机客户"));
        child<QComboBox>(dialog, "cbcity")->setEditText(QStringLiteral("南京市"));
        dialog.OKBtn()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.savedNumber(), QStringLiteral("000000000002"));
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 2);
    }

    void cascadeFollowsTheGeography()
    {
        TdmMain &dm = m_db->dm();
        loadDictionaries(dm);
        // A failed QVERIFY inside loadDictionaries only returns from the helper, so the test stops
        // here.
        if (QTest::currentTestFailed())
            return;
        TCusterInfoFrm dialog(dm, m_messages, TCusterInfoFrm::Add);
        auto *country = child<QComboBox>(dialog, "cbcountry");
        auto *province = child<QComboBox>(dialog, "cbprovice");
        auto *city = child<QComboBox>(dialog, "cbcity");
        auto *gjqh = child<QLineEdit>(dialog, "edtgjqh");
        auto *qh = child<QLineEdit>(dialog, "edtqh");
        auto *postcode = child<QLineEdit>(dialog, "edtpostcode");
        // The country list follows the dictionary's order with nothing chosen; province and city
        // stay empty until a country is chosen.
        QCOMPARE(items(country), column(dm, QStringLiteral("SELECT country FROM countryinfo"), {}));
        QCOMPARE(country->currentText(), QString());
        QCOMPARE(province->count(), 0);
        QCOMPARE(city->count(), 0);
        // The dialog is shown before the cascade is exercised; modifyKeepsStoredValuesAndLists
        // also shows its dialog before changing country.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        country->setCurrentIndex(country->findText(QStringLiteral("中国")));
        QCOMPARE(gjqh->text(), QStringLiteral("86"));
        QCOMPARE(items(province), column(dm, QStringLiteral("SELECT name FROM proviceinfo WHERE country = ?"),
                                         {QStringLiteral("中国")}));
        // The dictionary holds 34 provinces for this country, and none is chosen yet.
        QCOMPARE(province->count(), 34);
        QCOMPARE(province->currentText(), QString());

        province->setCurrentIndex(province->findText(QStringLiteral("江苏省")));
        QCOMPARE(items(city), column(dm, QStringLiteral("SELECT cityinfo FROM cityinfo WHERE provice = ?"),
                                     {QStringLiteral("江苏省")}));
        QVERIFY(city->count() > 10);
        QCOMPARE(city->currentText(), QString());

        city->setCurrentIndex(city->findText(QStringLiteral("南京市")));
        QCOMPARE(qh->text(), QStringLiteral("025"));
        QCOMPARE(postcode->text(), QStringLiteral("210000"));
        // A city not in the dictionary clears its area code and postcode instead of keeping the
        // previous city's.
        city->setEditText(QStringLiteral("不在字典里"));
        QCOMPARE(qh->text(), QString());
        QCOMPARE(postcode->text(), QString());
        city->setCurrentIndex(city->findText(QStringLiteral("苏州市")));
        QCOMPARE(qh->text(), QStringLiteral("0512"));

        // Another country clears province, city and the codes below it.
        country->setCurrentIndex(country->findText(QStringLiteral("阿尔巴尼亚")));
        QCOMPARE(gjqh->text(), QStringLiteral("355"));
        QCOMPARE(province->currentText(), QString());
        QCOMPARE(city->currentText(), QString());
        QCOMPARE(city->count(), 0);
        QCOMPARE(qh->text(), QString());
        QCOMPARE(postcode->text(), QString());
        QVERIFY(m_messages.said.isEmpty());
    }

    void cityCodesNeedCityAndProvince()
    {
        TdmMain &dm = m_db->dm();
        // A single city, so its codes can be matched only with its own province and name.
        dm.exec(QStringLiteral("INSERT INTO cityinfo (idnum, cityinfo, qh, yb, country, provice) "
                               "VALUES ('001', '新城', '0999', '999000', '中国', '甲省')"));
        QCOMPARE(CityCodesOf(dm, QStringLiteral("甲省"), QStringLiteral("新城")).qh, QStringLiteral("0999"));
        QCOMPARE(CityCodesOf(dm, QStringLiteral("甲省"), QStringLiteral("新城")).postcode, QStringLiteral("999000"));
        // Matching needs both province and city; any other pair gives empty codes.
        QCOMPARE(CityCodesOf(dm, QStringLiteral("乙省"), QStringLiteral("新城")).qh, QString());
        QCOMPARE(CityCodesOf(dm, QStringLiteral("甲省"), QStringLiteral("旧城")).postcode, QString());
        // An unknown country gives an empty dialling code.
        QCOMPARE(CountryDiallingCode(dm, QStringLiteral("无此国")), QString());
    }

    void modifyKeepsStoredValuesAndLists()
    {
        TdmMain &dm = m_db->dm();
        loadDictionaries(dm);
        if (QTest::currentTestFailed())
            return;
        // The stored codes and industry differ from anything in the dictionaries, so any value the
        // dialog took from a dictionary would show up in the checks.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, country, gjqh, provice, city, postcode, qh, "
                               "yinput, workers, vocation, sq) VALUES ('000000000007', '老客户', '中国', '0086', "
                               "'江苏省', '南京市', '210001', '025x', 860, 45, '已改名的行业', '未公开')"));
        TCusterInfoFrm dialog(dm, m_messages, TCusterInfoFrm::Modify);
        dialog.fillFrom(row(dm, QStringLiteral("SELECT * FROM custerminfo"), {}));
        auto *province = child<QComboBox>(dialog, "cbprovice");
        auto *city = child<QComboBox>(dialog, "cbcity");
        // Filling a modify dialog sets the texts without loading the province and city lists.
        QCOMPARE(province->count(), 0);
        QCOMPARE(city->count(), 0);
        QCOMPARE(province->currentText(), QStringLiteral("江苏省"));
        QCOMPARE(city->currentText(), QStringLiteral("南京市"));
        QCOMPARE(child<QLineEdit>(dialog, "edtgjqh")->text(), QStringLiteral("0086"));
        QCOMPARE(child<QLineEdit>(dialog, "edtqh")->text(), QStringLiteral("025x"));
        QCOMPARE(child<QLineEdit>(dialog, "edtpostcode")->text(), QStringLiteral("210001"));
        QCOMPARE(child<QComboBox>(dialog, "cbvocation")->currentText(), QStringLiteral("已改名的行业"));
        QCOMPARE(child<QLineEdit>(dialog, "edtyinput")->text(), QStringLiteral("860"));
        // The customer number cannot be edited when modifying.
        QVERIFY(child<QLineEdit>(dialog, "edtidnum")->isReadOnly());

        // Pressing OK without changes writes the shown values back unchanged and logs the modify
        // with the name.
        dialog.OKBtn()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QSqlRecord stored = row(dm, QStringLiteral("SELECT * FROM custerminfo"), {});
        QCOMPARE(stored.value(QStringLiteral("provice")).toString(), QStringLiteral("江苏省"));
        QCOMPARE(stored.value(QStringLiteral("city")).toString(), QStringLiteral("南京市"));
        QCOMPARE(stored.value(QStringLiteral("gjqh")).toString(), QStringLiteral("0086"));
        QCOMPARE(stored.value(QStringLiteral("postcode")).toString(), QStringLiteral("210001"));
        QCOMPARE(stored.value(QStringLiteral("vocation")).toString(), QStringLiteral("已改名的行业"));
        QCOMPARE(stored.value(QStringLiteral("sq")).toString(), QStringLiteral("未公开"));
        QCOMPARE(stored.value(QStringLiteral("qh")).toString(), QStringLiteral("025x"));
        QCOMPARE(stored.value(QStringLiteral("workers")).toInt(), 45);
        QCOMPARE(logTexts(dm), QStringList{QStringLiteral("修改客户信息:老客户")});

        // Once shown, a new country loads its provinces.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *country = child<QComboBox>(dialog, "cbcountry");
        country->setCurrentIndex(country->findText(QStringLiteral("阿尔巴尼亚")));
        QCOMPARE(province->currentText(), QString());
        country->setCurrentIndex(country->findText(QStringLiteral("中国")));
        // The same 34 provinces the add dialog lists for this country.
        QCOMPARE(province->count(), 34);
    }

    void typingChangesNoChoiceAndNoDate()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', 'A类'), ('02', 'B类')"));
        dm.exec(QStringLiteral("INSERT INTO ocupyinfo (idnum, name) VALUES ('01', '经理')"));
        TCusterInfoFrm dialog(dm, m_messages, TCusterInfoFrm::Add);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *type = child<QComboBox>(dialog, "cbctype");
        type->setFocus();
        // The type combo takes no free text: typing and backspace leave it unchosen, and only a
        // selection changes it.
        QTest::keyClicks(type, QStringLiteral("Bx"));
        QTest::keyClick(type, Qt::Key_Backspace);
        QCOMPARE(type->currentText(), QString());
        QTest::keyClicks(type->lineEdit(), QStringLiteral("B"));
        QCOMPARE(type->currentText(), QString());
        type->setCurrentIndex(1);
        QCOMPARE(type->currentText(), QStringLiteral("B类"));

        auto *income = child<QLineEdit>(dialog, "edtyinput");
        auto *staff = child<QLineEdit>(dialog, "edtworkers");
        // The income field keeps only digits and points, even several points: "1a2.,3-.e5" becomes
        // "12.3.5", which the save check then refuses.
        QTest::keyClicks(income, QStringLiteral("1a2.,3-.e5"));
        QCOMPARE(income->text(), QStringLiteral("12.3.5"));
        QTest::keyClick(income, Qt::Key_Backspace);
        QCOMPARE(income->text(), QStringLiteral("12.3."));
        // The staff field keeps digits only: " 4x0" becomes "40".
        QTest::keyClicks(staff, QStringLiteral(" 4x0"));
        QCOMPARE(staff->text(), QStringLiteral("40"));

        TCtmLinkerFrm linker(dm, m_messages, TCtmLinkerFrm::Add, QStringLiteral("000000000001"));
        linker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&linker));
        auto *birth = child<QDateEdit>(linker, "dtpbirth");
        // The check box enables the birth date; typing digits, Up and Backspace then leave the
        // date unchanged, and it can be changed only through the calendar popup.
        child<QCheckBox>(linker, "chkbirth")->setChecked(true);
        birth->setDate(QDate(1990, 1, 15));
        birth->setFocus();
        QTest::keyClicks(birth, QStringLiteral("2001"));
        QTest::keyClick(birth, Qt::Key_Up);
        QTest::keyClick(birth, Qt::Key_Backspace);
        QCOMPARE(birth->date(), QDate(1990, 1, 15));
        QVERIFY(birth->calendarPopup());
    }

    void linkerDialogAddsAndModifies()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("客户"));
        dm.exec(QStringLiteral("INSERT INTO ocupyinfo (idnum, name) VALUES ('01', '总经理'), ('02', '采购')"));
        TCtmLinkerFrm add(dm, m_messages, TCtmLinkerFrm::Add, QStringLiteral("000000000001"));
        auto *ocupy = child<QComboBox>(add, "cbocupy");
        // The occupation list comes from ocupyinfo in stored order.
        QCOMPARE(items(ocupy), (QStringList{QStringLiteral("总经理"), QStringLiteral("采购")}));
        // A blank name keeps the dialog open with a Rejected result, so the same dialog is used
        // again below.
        child<QLineEdit>(add, "edtpersonname")->setText(QStringLiteral("  "));
        add.OKBtn()->click();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("姓名不能为空！")});
        QCOMPARE(add.result(), int(QDialog::Rejected));

        child<QLineEdit>(add, "edtpersonname")->setText(QStringLiteral(" 钱国栋 "));
        child<QCheckBox>(add, "chkbirth")->setChecked(true);
        child<QDateEdit>(add, "dtpbirth")->setDate(QDate(1968, 5, 12));
        // Index 1 is the second occupation.
        ocupy->setCurrentIndex(1);
        child<QLineEdit>(add, "edtftel")->setText(QStringLiteral("46925475"));
        add.OKBtn()->click();
        QCOMPARE(add.result(), int(QDialog::Accepted));
        QCOMPARE(add.savedNumber(), QStringLiteral("0001"));
        QSqlRecord stored = row(dm, QStringLiteral("SELECT * FROM linker"), {});
        QCOMPARE(stored.value(QStringLiteral("personname")).toString(), QStringLiteral("钱国栋"));
        QCOMPARE(stored.value(QStringLiteral("ocupy")).toString(), QStringLiteral("采购"));
        QCOMPARE(stored.value(QStringLiteral("ftel")).toString(), QStringLiteral("46925475"));
        QCOMPARE(FieldDateTime(stored.value(QStringLiteral("birth"))).date(), QDate(1968, 5, 12));

        // Opened with no customer number; the stored row supplies it, and the save keeps it
        // (checked below).
        TCtmLinkerFrm modify(dm, m_messages, TCtmLinkerFrm::Modify, QString());
        modify.fillFrom(stored);
        QVERIFY(child<QCheckBox>(modify, "chkbirth")->isChecked());
        QCOMPARE(child<QDateEdit>(modify, "dtpbirth")->date(), QDate(1968, 5, 12));
        QCOMPARE(child<QComboBox>(modify, "cbocupy")->currentText(), QStringLiteral("采购"));
        // Unchecking the birth box stores NULL.
        child<QCheckBox>(modify, "chkbirth")->setChecked(false);
        modify.OKBtn()->click();
        QCOMPARE(modify.result(), int(QDialog::Accepted));
        stored = row(dm, QStringLiteral("SELECT * FROM linker"), {});
        QVERIFY(stored.value(QStringLiteral("birth")).isNull());
        QCOMPARE(stored.value(QStringLiteral("idnum")).toString(), QStringLiteral("000000000001"));
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker")), 1);
    }

    void accountAddedAndEdited()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("客户"));
        // No account row exists yet.
        QVERIFY(!LoadAccount(dm, QStringLiteral("000000000001")));
        {
            Tfrmnewacount dialog(dm, m_messages, QStringLiteral("000000000001"), QStringLiteral("客户"), false);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("帐号信息"));
            QCOMPARE(child<QLabel>(dialog, "lblcusterm")->text(), QStringLiteral("客户"));
            child<QLineEdit>(dialog, "edtbasebank")->setText(QStringLiteral("中国银行'%_;"));
            child<QLineEdit>(dialog, "edtzzsnum")->setText(QStringLiteral("9132“税号”"));
            // Cancel writes nothing, so there is still no account afterwards.
            child<QPushButton>(dialog, "btncancel")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QVERIFY(!LoadAccount(dm, QStringLiteral("000000000001")));
        {
            Tfrmnewacount dialog(dm, m_messages, QStringLiteral("000000000001"), QStringLiteral("客户"), false);
            child<QLineEdit>(dialog, "edtbasebank")->setText(QStringLiteral("中国银行'%_;"));
            child<QLineEdit>(dialog, "edtzzsnum")->setText(QStringLiteral("9132“税号”"));
            child<QPushButton>(dialog, "btnok")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        std::optional<AccountValues> account = LoadAccount(dm, QStringLiteral("000000000001"));
        QVERIFY(account);
        QCOMPARE(account->basebank, QStringLiteral("中国银行'%_;"));
        QCOMPARE(account->zzsnum, QStringLiteral("9132“税号”"));
        {
            // true opens the stored account for editing; OK updates the same row rather than
            // adding one.
            Tfrmnewacount dialog(dm, m_messages, QStringLiteral("000000000001"), QStringLiteral("客户"), true);
            QCOMPARE(child<QLineEdit>(dialog, "edtbasebank")->text(), QStringLiteral("中国银行'%_;"));
            child<QLineEdit>(dialog, "edtbz")->setText(QStringLiteral("已核对"));
            child<QPushButton>(dialog, "btnok")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        account = LoadAccount(dm, QStringLiteral("000000000001"));
        QCOMPARE(account->bz, QStringLiteral("已核对"));
        QCOMPARE(account->basebank, QStringLiteral("中国银行'%_;"));
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM countinfo")), 1);
        QVERIFY(m_messages.said.isEmpty());
        // Account saves show no message and write no log row.
        QVERIFY(logTexts(dm).isEmpty());

        // The customer deleted meanwhile: the edit says so instead of
        // pretending to have saved; a new row is refused by the server.
        dm.callProcedure(QStringLiteral("deletecust"), {QStringLiteral("000000000001")});
        // Editing reports the customer as gone; adding is refused by the server, whose error is
        // shown with kind "error".
        QVERIFY(!SaveAccount(dm, m_messages, *account, true));
        QVERIFY(!SaveAccount(dm, m_messages, *account, false));
        QCOMPARE(m_messages.said.size(), 2);
        QCOMPARE(m_messages.said.at(0).text, QStringLiteral("该客户已不存在，可能已被其他用户删除！"));
        QCOMPARE(m_messages.said.at(1).kind, QStringLiteral("error"));
        QVERIFY(!m_messages.said.at(1).text.isEmpty());
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM countinfo")), 0);
    }

    void cardFollowsTheCurrentCustomer()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, keyword, yinput, bz) VALUES "
                               "('000000000001', '甲公司', '机床', 18600.0, '第一行'), "
                               "('000000000002', '乙公司', '药房', NULL, '第二行')"));
        // Allocated on the heap because the test deletes it to show that the card goes with it.
        auto *customers = new TDataSet(dm);
        customers->setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers->open();
        // QPointer becomes null once the card is deleted, which the checks below rely on.
        QPointer<Tfrmcustermprop> card = new Tfrmcustermprop(*customers);
        card->show();
        QCOMPARE(card->windowTitle(), QStringLiteral("用户详细信息"));
        QCOMPARE(child<QLabel>(*card, "lblcusterm")->text(), QStringLiteral("甲公司"));
        QCOMPARE(child<QLineEdit>(*card, "edtkeyword")->text(), QStringLiteral("机床"));
        // 18600.0 is shown without a fractional part.
        QCOMPARE(child<QLineEdit>(*card, "edtyinput")->text(), QStringLiteral("18600"));
        QVERIFY(child<QLineEdit>(*card, "edtkeyword")->isReadOnly());

        // The card follows the data set's current record; a NULL income shows as an empty text.
        customers->setRecNo(1);
        QCOMPARE(child<QLabel>(*card, "lblcusterm")->text(), QStringLiteral("乙公司"));
        QCOMPARE(child<QLineEdit>(*card, "edtyinput")->text(), QString());
        QCOMPARE(child<QPlainTextEdit>(*card, "memobz")->toPlainText(), QStringLiteral("第二行"));

        // Closing the data set clears the card, and reopening shows the first row again.
        customers->close();
        QCOMPARE(child<QLabel>(*card, "lblcusterm")->text(), QString());
        customers->open();
        QCOMPARE(child<QLabel>(*card, "lblcusterm")->text(), QStringLiteral("甲公司"));

        // Gone with its data set, and freed by its close button otherwise.
        delete customers;
        // The card is freed by a deferred delete, so posted deletions must be processed before
        // checking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card.isNull());

        // A data set on the stack: this time the close button frees the card.
        TDataSet again(dm);
        again.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        again.open();
        card = new Tfrmcustermprop(again);
        card->show();
        child<QPushButton>(*card, "btnclose")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card.isNull());
    }

private:
    // Recreated in init and dropped in cleanup for every test.
    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstCustomerDialogs)
#include "tst_customerdialogs.moc"
