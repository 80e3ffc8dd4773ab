// The operation-log viewer and the clearing dialog on the engine of the run:
// filters as bound conditions (names with quotes and "&" included), the popup
// rebuilt on every opening, and clearing with its question, its conditions and
// the row it leaves behind.
#include "admin/log/logstore.h"
#include "admin/log/tfrmclearlog.h"
#include "admin/log/tfrmfilter.h"
#include "admin/log/tfrmlog.h"
#include "common/data/dmmain.h"
#include "common/util/helpers.h"
#include "common/widgets/datetimepair.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>

using namespace orvo;
using namespace orvo::admin;

namespace {

const QDate Today(2026, 3, 10);
const QDateTime Now(Today, QTime(15, 0));
const QString Quoted = QStringLiteral("O'Brien & Co");
const QString QuotedPc = QStringLiteral("pc'1&2");

struct Row
{
    const char *czy;
    const char *jsjm;
    QDateTime czsj;
    const char *cznr;
};

// Rows either side of every boundary the filters and the clearing draw.
const QList<Row> Rows = {
    {"op1", "pcA", QDateTime(Today.addDays(-2), QTime(23, 59, 59, 900)), "before yesterday"},
    {"op1", "pcA", QDateTime(Today.addDays(-1), QTime(0, 0, 0)), "yesterday start"},
    {"op1", "pcB", QDateTime(Today, QTime(12, 0)), "today noon"},
    {"op1", "", QDateTime(Today, QTime(23, 59, 59, 500)), "today last second"},
    {"op1", "pcA", QDateTime(Today.addDays(1), QTime(0, 0, 0)), "tomorrow"},
    {"op2", "pcA", QDateTime(Today, QTime(9, 0)), "op2 today"},
    {"op2", "pcB", QDateTime(Today.addDays(-5), QTime(9, 0)), "op2 old"},
    {"O'Brien & Co", "pc'1&2", QDateTime(Today, QTime(8, 0)), "quoted"},
};

void fill(TdmMain &dm)
{
    for (const Row &row : Rows)
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(row.czy), QString::fromUtf8(row.jsjm), row.czsj, QString::fromUtf8(row.cznr)});
}

QStringList shown(TfrmLog &screen)
{
    QStringList texts;
    TDataSet &rows = screen.qryLog();
    for (int row = 0; row < rows.recordCount(); ++row)
        texts << rows.valueAt(row, QStringLiteral("cznr")).toString();
    return texts;
}

QStringList remaining(TdmMain &dm)
{
    QStringList texts;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT cznr FROM czrz ORDER BY czy, czsj"));
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

std::function<int(QDialog &)> filterWith(QDateTime from, QDateTime to, QString computer)
{
    return [=](QDialog &dialog) {
        auto &filter = dynamic_cast<TfrmFilter &>(dialog);
        filter.begin()->setValue(from);
        filter.end()->setValue(to);
        filter.cbComputerName()->setEditText(computer);
        return int(QDialog::Accepted);
    };
}

QAction *item(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TstLogViewer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        m_db->dm().session.LoginOperator = QStringLiteral("admin1");
    }
    void cleanup() { m_db.reset(); }

    // Ordered by operator and time; the filter dialog's presets and a later
    // operator choice that drops the time filter.
    void filtersNarrowAndOperatorsReplace()
    {
        fill(m_db->dm());
        test::ScriptedMessages messages;
        TfrmLog screen({m_db->dm(), messages, {}});
        screen.setClock([] { return Now; });
        QAbstractItemModelTester tester(screen.qryLog().model());
        screen.FormCreate();
        QCOMPARE(shown(screen).size(), Rows.size());
        QCOMPARE(shown(screen).first(), QStringLiteral("quoted")); // "O" sorts before "o"
        QCOMPARE(screen.grdLog()->isColumnHidden(screen.qryLog().fieldIndex(LogKeyField)), true);

        // The presets: yesterday 00:00:00 to today 23:59:59, the whole last second included.
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &filter = dynamic_cast<TfrmFilter &>(dialog);
            if (filter.begin()->value() != QDateTime(Today.addDays(-1), QTime(0, 0))
                || filter.end()->value() != QDateTime(Today, QTime(23, 59, 59)))
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        };
        screen.chooseOperator(QStringLiteral("op1"));
        screen.filterData();
        QCOMPARE(shown(screen), QStringList({"yesterday start", "today noon", "today last second"}));

        // A second time filter narrows again, here to one computer.
        messages.dialogAnswers << filterWith(QDateTime(Today.addDays(-1), {}), QDateTime(Today, QTime(23, 59, 59)),
                                             QStringLiteral("pcB"));
        screen.filterData();
        QCOMPARE(shown(screen), QStringList({"today noon"}));

        // Choosing another operator shows all of his rows again.
        screen.chooseOperator(QStringLiteral("op2"));
        QCOMPARE(shown(screen), QStringList({"op2 old", "op2 today"}));

        // A cancelled dialog changes nothing.
        screen.filterData();
        QCOMPARE(shown(screen), QStringList({"op2 old", "op2 today"}));

        screen.cancelFilter();
        QCOMPARE(shown(screen).size(), Rows.size());
        QVERIFY(!screen.filter().active());
    }

    // The log has no key: its rows are paged by the engine's row address.
    // Rows equal in operator and time must neither repeat nor go missing.
    void manyEqualRowsArePagedWhole()
    {
        TdmMain &dm = m_db->dm();
        const int count = 3 * RowWindow::PageRows + 7;
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < count; ++i) {
            marks << QStringLiteral("(?, 'pc', ?, ?)");
            values << QStringLiteral("op") << Now << QString::number(i);
        }
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES ") + marks.join(QLatin1Char(',')), values);
        test::ScriptedMessages messages;
        TfrmLog screen({dm, messages, {}});
        screen.FormCreate();
        QCOMPARE(screen.qryLog().recordCount(), count);
        QSet<QString> seen;
        for (int row = 0; row < count; ++row) // page after page, each after the one before
            seen.insert(screen.qryLog().valueAt(row, QStringLiteral("cznr")).toString());
        QCOMPARE(seen.size(), count);
        seen.clear();
        screen.qryLog().reopen();
        for (int row = count - 1; row >= 0; --row) // from the end: a jump, then backwards
            seen.insert(screen.qryLog().valueAt(row, QStringLiteral("cznr")).toString());
        QCOMPARE(seen.size(), count);
        QVERIFY(messages.said.isEmpty());
    }

    void namesWithQuotesAndAmpersands()
    {
        fill(m_db->dm());
        test::ScriptedMessages messages;
        TfrmLog screen({m_db->dm(), messages, {}});
        screen.setClock([] { return Now; });
        screen.FormCreate();
        std::unique_ptr<QMenu> popup = screen.buildPopup();
        QAction *quoted = item(*popup, QStringLiteral("O'Brien && Co"));
        QVERIFY2(quoted, "the operator with a quote and an ampersand is in the popup");
        QCOMPARE(quoted->data().toString(), Quoted);
        quoted->trigger();
        QCOMPARE(shown(screen), QStringList({"quoted"}));

        messages.dialogAnswers << filterWith(QDateTime(Today, {}), QDateTime(Today, QTime(23, 59, 59)), QuotedPc);
        screen.cancelFilter();
        screen.filterData();
        QCOMPARE(shown(screen), QStringList({"quoted"}));
        QVERIFY(messages.said.isEmpty());
    }

    void popupIsRebuiltOnEveryOpening()
    {
        test::ScriptedMessages messages;
        TfrmLog screen({m_db->dm(), messages, {}});
        screen.FormCreate();
        std::unique_ptr<QMenu> empty = screen.buildPopup();
        QStringList texts;
        for (QAction *action : empty->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, QStringList({"刷新数据", "筛选数据", "取消筛选"}));

        fill(m_db->dm());
        std::unique_ptr<QMenu> full = screen.buildPopup();
        texts.clear();
        for (QAction *action : full->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, QStringList({"刷新数据", "筛选数据", "取消筛选", "|", "O'Brien && Co", "op1", "op2"}));
        // The rows written since opening appear with "刷新数据".
        QCOMPARE(screen.qryLog().recordCount(), 0);
        item(*full, QStringLiteral("刷新数据"))->trigger();
        QCOMPARE(screen.qryLog().recordCount(), Rows.size());
    }

    // The whole log only after the question; the dialog stays open, and the
    // row saying who cleared it is all that is left.
    void clearingEverythingAsksFirst()
    {
        fill(m_db->dm());
        test::ScriptedMessages messages;
        TfrmClearLog dialog(m_db->dm(), messages, Today);
        dialog.FormCreate();
        QVERIFY(dialog.rbAll()->isChecked());
        QVERIFY(!dialog.cbOperator()->isEnabled());

        messages.confirmAnswers << false;
        dialog.btnOKClick();
        QCOMPARE(messages.texts(), QStringList({"确认要清除所有操作日志吗？"}));
        QCOMPARE(remaining(m_db->dm()).size(), Rows.size());

        messages.confirmAnswers << true;
        dialog.btnOKClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("清除日志成功！"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open, not accepted
        QSqlQuery trace = m_db->dm().exec(QStringLiteral("SELECT czy, jsjm, cznr FROM czrz"));
        QVERIFY(trace.next());
        if (TestEngineIsSqlite())
            QCOMPARE(trace.value(0).toString(), QStringLiteral("admin1"));
        QCOMPARE(trace.value(1).toString(), LocalComputerName());
        QCOMPARE(trace.value(2).toString(), QStringLiteral("清除所有操作日志"));
        QVERIFY(!trace.next());
    }

    void clearingOneOperator_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("trace");
        QTest::newRow("two days, one computer")
            << "op1" << Today.addDays(-1) << Today << "pcA" << QStringList({"yesterday start"})
            << "清除操作日志：操作员op1，2026-03-09至2026-03-10，计算机名pcA";
        // An empty name is any computer, as in the viewer's filter; the last
        // second of the end day is part of the range.
        QTest::newRow("any computer")
            << "op1" << Today.addDays(-1) << Today << ""
            << QStringList({"yesterday start", "today noon", "today last second"})
            << "清除操作日志：操作员op1，2026-03-09至2026-03-10，计算机名不限";
        QTest::newRow("begin after end") << "op1" << Today << Today.addDays(-1) << "" << QStringList()
                                         << "清除操作日志：操作员op1，2026-03-10至2026-03-09，计算机名不限";
        QTest::newRow("quotes in names") << Quoted << Today << Today << QuotedPc << QStringList({"quoted"})
                                         << "清除操作日志：操作员O'Brien & Co，2026-03-10至2026-03-10，计算机名pc'1&2";
    }
    void clearingOneOperator()
    {
        QFETCH(QString, operatorName);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, computer);
        QFETCH(QStringList, cleared);
        QFETCH(QString, trace);
        fill(m_db->dm());
        const QStringList before = remaining(m_db->dm());
        test::ScriptedMessages messages;
        TfrmClearLog dialog(m_db->dm(), messages, Today);
        dialog.FormCreate();
        dialog.rbSelected()->setChecked(true);
        QVERIFY(dialog.cbOperator()->isEnabled());
        dialog.cbOperator()->setEditText(operatorName);
        dialog.dtpBegin()->setDate(from);
        dialog.dtpEnd()->setDate(to);
        dialog.cbComputerName()->setEditText(computer);
        dialog.btnOKClick();
        QCOMPARE(messages.texts(), QStringList({"清除日志成功！"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QStringList expected = before;
        for (const QString &gone : cleared)
            expected.removeOne(gone);
        QStringList after = remaining(m_db->dm());
        QVERIFY2(after.removeOne(trace), qPrintable(after.join(QStringLiteral(" / "))));
        QCOMPARE(after, expected);
    }

    void clearingWithoutOperatorIsRefused()
    {
        fill(m_db->dm());
        test::ScriptedMessages messages;
        TfrmClearLog dialog(m_db->dm(), messages, Today);
        dialog.FormCreate();
        dialog.rbSelected()->setChecked(true);
        dialog.cbOperator()->setEditText(QStringLiteral("  "));
        dialog.btnOKClick();
        QCOMPARE(messages.texts(), QStringList({"您还没有选择操作员！"}));
        QCOMPARE(remaining(m_db->dm()).size(), Rows.size());
    }

    // A refused clearing changes nothing and says so.
    void aFailedClearingLeavesTheLog()
    {
        fill(m_db->dm());
        m_db->dm().exec(TestEngineIsSqlite() ? QStringLiteral("DROP TRIGGER orvo_clear_log_run")
                                              : QStringLiteral("DROP FUNCTION orvo_clear_log"));
        test::ScriptedMessages messages;
        TfrmClearLog dialog(m_db->dm(), messages, Today);
        messages.confirmAnswers << true;
        dialog.btnOKClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("清除日志失败，请与系统管理员联系！"));
        QCOMPARE(remaining(m_db->dm()).size(), Rows.size());
    }

private:
    static bool TestEngineIsSqlite() { return test::TestEngine() == Engine::SQLite; }

    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstLogViewer)
#include "tst_logviewer.moc"
