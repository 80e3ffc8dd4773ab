// Sales documents on the engine of the run: line totals as the database
// stores them, the document total following its lines, daily numbers (a new
// day, a dialog saved after midnight, two workstations at once), saving
// header and lines together, marking, filters, delete, the picker and both
// printed reports.
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/grid/listsum.h"
#include "common/grid/masterdetailmodel.h"
#include "common/records/saving.h"
#include "common/report/showreport.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "crm/products/producttypetree.h"
#include "crm/sales/salelinesmodel.h"
#include "crm/sales/salestore.h"
#include "crm/sales/tfrmnewsail.h"
#include "crm/sales/tfrmsaleman.h"
#include "crm/sales/tfrmselprod.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace orvo;
using namespace orvo::crm;

// Registers Money as a metatype so QTest::addColumn<Money> and QFETCH can carry it.
Q_DECLARE_METATYPE(orvo::Money)

namespace {

// The last day of a year and the next day, so the daily numbers cross both a midnight and a year's
// end.
const QDate Day1(2026, 12, 31);
const QDate Day2(2027, 1, 1);

// Parses a literal amount and takes the Money out of the optional parse result.
Money yuan(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Name, specification, price 99, quantity 1 and discount 100, so the line total is 99.
SaleLine scanner()
{
    return {QStringLiteral("扫描仪"), QStringLiteral("S-1"), yuan("99"), 1, 100};
}

// Uses the customer and contact that init seeds; idnum and allm are left for each test to fill or
// leave.
SaleHeader header(const QString &subject)
{
    SaleHeader h;
    h.subject = subject;
    h.custerm = QStringLiteral("华联商贸");
    h.linker = QStringLiteral("李一");
    return h;
}

} // namespace

// Each test gets a new database with two published customers, their contacts, type 001 and two
// products. Operator clerk holds codes 1908001 to 1908006 and acts as employee 王丽.
class TstSales : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        m_messages = test::ScriptedMessages();
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000001', '华联商贸', '公开'), "
                               "('000000000002', '恒通电子', '公开')"));
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '0001', '李一'), "
                               "('000000000002', '0002', '王二')"));
        dm.exec(QStringLiteral("INSERT INTO prodtype (idnum, typename) VALUES ('001', '打印机')"));
        // The scanner has an empty type, so type 001 in the picker lists only the laser printer.
        dm.exec(QStringLiteral("INSERT INTO productinfo (idnum, prodname, type, spec, sailprice) VALUES "
                               "('000000000001', '激光打印机', '001', 'HP-1020', 1250.5), "
                               "('000000000002', '扫描仪', '', 'S-1', 99)"));
        dm.session.LoginOperator = QStringLiteral("clerk");
        // The logged-in employee name is what a new document stores as its employee.
        dm.session.LoginEmployeeName = QStringLiteral("王丽");
        test::SeedOperator(dm, QStringLiteral("clerk"), {"1908001", "1908002", "1908003", "1908004", "1908005", "1908006"});
    }
    void cleanup() { m_db.reset(); }

    // What the dialog shows is what the database stores, to the 1/10 000.
    void lineTotals_data()
    {
        QTest::addColumn<Money>("price");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("zh");
        QTest::addColumn<QString>("shown");
        // Each total is price × num × zh / 100: 120 × 3 × 90 / 100 = 324.
        QTest::newRow("120.00 × 3 at 90 %") << yuan("120") << 3 << 90 << QStringLiteral("￥324.00");
        QTest::newRow("0.1 × 3") << yuan("0.1") << 3 << 100 << QStringLiteral("￥0.30");
        // 33.33 × 3 × 33 / 100 = 32.9967, kept to four decimals and shown to the cent as 33.00.
        QTest::newRow("rounded at the fourth decimal") << yuan("33.33") << 3 << 33 << QStringLiteral("￥33.00");
        // 1.0050 × 50 / 100 = 0.5025, shown as 0.50.
        QTest::newRow("half a unit away from zero") << yuan("1.0050") << 1 << 50 << QStringLiteral("￥0.50");
        QTest::newRow("large") << yuan("9999999.99") << 1000 << 100 << QStringLiteral("￥9,999,999,990.00");
        // 10 × −2 × 150 / 100 = −30. InsertSale accepts the line all the same.
        QTest::newRow("discount over 100, negative quantity") << yuan("10") << -2 << 150 << QStringLiteral("-￥30.00");
    }
    void lineTotals()
    {
        QFETCH(Money, price);
        QFETCH(int, num);
        QFETCH(int, zh);
        QFETCH(QString, shown);
        const SaleLine line{QStringLiteral("产品"), QString(), price, num, zh};
        QCOMPARE(LineTotal(line).toDisplayText(), shown);
        SaleHeader document = header(QStringLiteral("合计"));
        // Stores one document with only this line so the SELECT below reads exactly its hs.
        QVERIFY(InsertSale(m_db->dm(), m_messages, document, {line}, Day1));
        const QVariant stored = m_db->dm().selectValue(QStringLiteral("SELECT hs FROM saleinfodetail"));
        // The stored value, read back as Money, must equal LineTotal exactly, not just to the
        // cent.
        QCOMPARE(Money::fromField(stored), std::optional<Money>(LineTotal(line)));
    }

    // The total follows the lines (a one-line document included) until an
    // amount is typed, which is then kept.
    void totalFollowsLinesUntilTyped()
    {
        // The clock function gives the dialog its day, which decides the number and date it takes.
        Tfrmnewsail dialog(context(), Tfrmnewsail::Add, nullptr, [] { return Day1; });
        SaleLinesModel *lines = dialog.lines();
        auto *total = dialog.findChild<MoneyEdit *>(QStringLiteral("edtall"));
        // One line at 120 with the default quantity and discount makes the total 120.
        lines->fillProduct(0, QStringLiteral("激光打印机"), QStringLiteral("HP-1020"), yuan("120"));
        QCOMPARE(total->value(), std::optional<Money>(yuan("120")));
        QVERIFY(lines->setData(lines->index(0, SaleLinesModel::Num), 3));
        QVERIFY(lines->setData(lines->index(0, SaleLinesModel::Discount), 90));
        // 120 × 3 × 90 / 100 = 324.
        QCOMPARE(total->value(), std::optional<Money>(yuan("324")));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblsum"))->text(), QStringLiteral("合计：￥324.00"));
        // A price that is not a number is refused by the model, and the line keeps 120.
        QVERIFY(!lines->setData(lines->index(0, SaleLinesModel::Price), QStringLiteral("abc")));

        // Typing into a cleared total marks it as typed. The scanner line added next (99) leaves
        // it at 300.
        total->clear();
        QTest::keyClicks(total, QStringLiteral("300"));
        lines->fillProduct(1, QStringLiteral("扫描仪"), QStringLiteral("S-1"), yuan("99"));
        QCOMPARE(total->value(), std::optional<Money>(yuan("300")));
        fillHeader(dialog);
        dialog.OKBtn()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString number = dialog.savedNumber();
        // Numbers are the day as yyyyMMdd followed by a four-digit count, here the first of
        // 2026-12-31.
        QCOMPARE(number, QStringLiteral("202612310001"));
        QCOMPARE(Money::fromField(value(number, "allm")), std::optional<Money>(yuan("300")));
        QCOMPARE(lineCount(number), 2);
        QCOMPARE(value(number, "employee").toString(), QStringLiteral("王丽"));
        // A new document starts as not 成交.
        QCOMPARE(value(number, "sucess").toInt(), 0);
        // A typed total is still kept when the document is opened again;
        // one that is the lines' sum follows them.
        QSqlQuery row = m_db->dm().exec(QStringLiteral("SELECT * FROM saleinfo"));
        QVERIFY(row.next());
        Tfrmnewsail again(context(), Tfrmnewsail::Modify);
        // The stored 300 differs from the lines' 324 + 99 = 423, so it is treated as typed.
        // Removing a line leaves it at 300.
        again.fillFrom(row.record());
        again.lines()->removeLine(1);
        QCOMPARE(again.findChild<MoneyEdit *>(QStringLiteral("edtall"))->value(), std::optional<Money>(yuan("300")));
    }

    // Esc with lines typed asks first and No keeps them; the dialog's own
    // start (number, date, salesman) and a stored document as shown are no
    // typed work and close unasked.
    void closingAsksBeforeTypedLinesAreLost()
    {
        const QString question = QStringLiteral("放弃已输入的内容吗？");
        Tfrmnewsail typed(context(), Tfrmnewsail::Add, nullptr, [] { return Day1; });
        typed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&typed));
        typed.lines()->fillProduct(0, QStringLiteral("激光打印机"), QStringLiteral("HP-1020"), yuan("120"));
        // Answers No to the question, so the dialog must stay open with its line.
        m_messages.confirmAnswers = {false};
        QTest::keyClick(&typed, Qt::Key_Escape);
        QVERIFY(typed.isVisible());
        QCOMPARE(typed.lines()->lines().size(), 1);
        m_messages.confirmAnswers = {true};
        QTest::keyClick(&typed, Qt::Key_Escape);
        QVERIFY(!typed.isVisible());
        // One question for each Esc, both with the same text.
        QCOMPARE(m_messages.texts(), QStringList({question, question}));

        SaleHeader document = header(QStringLiteral("已存"));
        QVERIFY(InsertSale(m_db->dm(), m_messages, document, {scanner()}, Day1));
        QSqlQuery row = m_db->dm().exec(QStringLiteral("SELECT * FROM saleinfo"));
        QVERIFY(row.next());
        // A new dialog holds only what it fills itself, and the stored document is shown without
        // change, so both close on Esc without a question.
        Tfrmnewsail untouched(context(), Tfrmnewsail::Add, nullptr, [] { return Day1; });
        Tfrmnewsail stored(context(), Tfrmnewsail::Modify);
        stored.fillFrom(row.record());
        for (Tfrmnewsail *dialog : {&untouched, &stored}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }
        // Still only the two questions from the first dialog.
        QCOMPARE(m_messages.texts().size(), 2);
    }

    // Enter moves from cell to cell (through an open editor too) and never
    // leaves the grid for the dialog's buttons; Ctrl+Delete asks first.
    void enterMovesBetweenCells()
    {
        Tfrmnewsail dialog(context(), Tfrmnewsail::Add, nullptr, [] { return Day1; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("dbgrid"));
        dialog.lines()->fillProduct(0, QStringLiteral("扫描仪"), QStringLiteral("S-1"), yuan("99"));
        grid->setFocus();
        grid->setCurrentIndex(dialog.lines()->index(0, SaleLinesModel::Num));
        // Typing opens an editor in the quantity cell.
        QTest::keyClicks(grid, QStringLiteral("3"));
        // Return goes to the editor, which has the focus; the move is checked with QTRY because it
        // may finish after the event returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(grid->currentIndex(), dialog.lines()->index(0, SaleLinesModel::Discount));
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) || grid->hasFocus());
        // The typed 3 was committed on leaving the editor.
        QCOMPARE(dialog.lines()->lines().first().num, 3);
        // Return from the last column goes on to the next row's name, and the dialog is not
        // accepted.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), dialog.lines()->index(1, SaleLinesModel::Name));
        QVERIFY(dialog.isVisible());

        grid->setCurrentIndex(dialog.lines()->index(0, SaleLinesModel::Name));
        // The first Ctrl+Delete is answered No, the second Yes.
        m_messages.confirmAnswers << false << true;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        // Row 1, reached by Enter, holds no line yet, so one line remains after No.
        QCOMPARE(dialog.lines()->lines().size(), 1);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(dialog.lines()->lines().isEmpty());
    }

    // The checks, in their order; nothing is stored.
    void checks()
    {
        Tfrmnewsail dialog(context(), Tfrmnewsail::Add, nullptr, [] { return Day1; });
        // The first click stops at the empty subject.
        dialog.OKBtn()->click();
        // A subject of one space already passes the subject check: the second click stops at the
        // customer.
        dialog.findChild<QLineEdit *>(QStringLiteral("edtsubject"))->setText(QStringLiteral(" "));
        dialog.OKBtn()->click();
        // 新客户 is not among the seeded customers.
        dialog.findChild<KeyedCombo *>(QStringLiteral("edtcusterm"))->setEditText(QStringLiteral("新客户"));
        dialog.OKBtn()->click();
        dialog.findChild<KeyedCombo *>(QStringLiteral("edtlink"))->setEditText(QStringLiteral("赵"));
        dialog.OKBtn()->click();
        QCOMPARE(m_messages.texts(), (QStringList{"没有输入销售主题，请重新输入！", "没有输入客户名称，请重新输入！",
                                                  "没有输入联系人，请重新输入！", "没有明细的销售单不予保存！"}));
        // None of the four refused clicks stored anything.
        QCOMPARE(count("saleinfo"), 0);
        // A customer typed freely is accepted.
        dialog.lines()->fillProduct(0, QStringLiteral("扫描仪"), {}, yuan("99"));
        dialog.OKBtn()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(value(dialog.savedNumber(), "custerm").toString(), QStringLiteral("新客户"));
    }

    // 0001 for the day's first, 0002 next; a new day starts again; a dialog
    // opened before midnight and saved after it takes the new day's next
    // number and date.
    void dailyNumbers()
    {
        TdmMain &dm = m_db->dm();
        // With no document yet, the number expected for Day1 ends in 0001.
        QCOMPARE(ExpectedSaleNo(dm, Day1), QStringLiteral("202612310001"));
        QStringList numbers;
        for (const QDate &day : {Day1, Day1, Day2}) {
            SaleHeader document = header(QStringLiteral("单据"));
            QVERIFY(InsertSale(dm, m_messages, document, {scanner()}, day));
            numbers << document.idnum;
        }
        // The third document, on Day2, starts again from 0001.
        QCOMPARE(numbers, (QStringList{"202612310001", "202612310002", "202701010001"}));

        QDate now = Day1;
        Tfrmnewsail dialog(context(), Tfrmnewsail::Add, nullptr, [&now] { return now; });
        // The dialog shows the next number of its day when it opens.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblidnum"))->text(), QStringLiteral("202612310003"));
        fillHeader(dialog);
        dialog.lines()->fillProduct(0, QStringLiteral("扫描仪"), {}, yuan("99"));
        // Moving the clock past midnight before OK makes the save take Day2's next number and
        // date; 202701010001 is taken, so it gets 0002.
        now = Day2;
        dialog.OKBtn()->click();
        QCOMPARE(dialog.savedNumber(), QStringLiteral("202701010002"));
        QCOMPARE(FieldDateTime(value(dialog.savedNumber(), "saildate")).date(), Day2);
    }

    // A refused save stores nothing of the document and leaves every other
    // document (one without lines included) as it was.
    void failedSaveTouchesNothingElse()
    {
        TdmMain &dm = m_db->dm();
        // A draft header without lines belongs to another day and must survive the refused save.
        dm.exec(QStringLiteral("INSERT INTO saleinfo (idnum, subject) VALUES ('202612300001', '别人的草稿')"));
        SaleHeader document = header(QStringLiteral("超长"));
        // A remark of 51 characters makes InsertSale refuse the document.
        document.bz = QString(51, QLatin1Char('x'));
        QVERIFY(!InsertSale(dm, m_messages, document, {scanner()}, Day1));
        QCOMPARE(m_messages.texts().size(), 1);
        QCOMPARE(count("saleinfo"), 1);
        // Neither a header nor a line of the refused document is left.
        QCOMPARE(count("saleinfodetail"), 0);
    }

    // Modifying writes the header and replaces the lines: of two identical
    // lines exactly one goes.
    void modifyReplacesLines()
    {
        TdmMain &dm = m_db->dm();
        SaleHeader document = header(QStringLiteral("两行"));
        const SaleLine same = scanner();
        // The total is the two lines' 99 + 99 = 198, so it counts as following the lines.
        document.allm = LinesTotal({same, same});
        QVERIFY(InsertSale(dm, m_messages, document, {same, same}, Day1));
        auto screen = openScreen();
        m_messages.dialogAnswers << [](QDialog &dialog) {
            // The scripted answer receives the dialog the modify button opens, a Tfrmnewsail.
            auto &sale = static_cast<Tfrmnewsail &>(dialog);
            sale.findChild<QLineEdit *>(QStringLiteral("edtsubject"))->setText(QStringLiteral("一行"));
            // Of two identical lines, only the one at index 1 goes.
            sale.lines()->removeLine(1);
            sale.OKBtn()->click();
            return sale.result();
        };
        screen->btnmodClick();
        QCOMPARE(value(document.idnum, "subject").toString(), QStringLiteral("一行"));
        QCOMPARE(lineCount(document.idnum), 1);
        // The total followed the lines from 198 to 99.
        QCOMPARE(Money::fromField(value(document.idnum, "allm")), std::optional<Money>(yuan("99")));
        QVERIFY(logs().isEmpty()); // saving writes no log row
    }

    // "成交" marks and logs (again too), shows in its row at once and under
    // the filters; delete takes lines and header together.
    void markFilterAndDelete()
    {
        TdmMain &dm = m_db->dm();
        SaleHeader first = header(QStringLiteral("甲单"));
        SaleHeader second = header(QStringLiteral("乙单"));
        QVERIFY(InsertSale(dm, m_messages, first, {scanner()}, Day1));
        QVERIFY(InsertSale(dm, m_messages, second, {scanner()}, Day1));
        auto screen = openScreen();
        QCOMPARE(screen->dstgrid().recordCount(), 2);
        // Row 0 is the first document, and the screen's data set follows the grid's current row.
        screen->grid()->setCurrentIndex(screen->gridModel()->index(0, 0));
        QCOMPARE(screen->dstgrid().value(QStringLiteral("idnum")).toString(), first.idnum);
        const int successColumn = screen->dstgrid().fieldIndex(QStringLiteral("sucess"));
        const auto shownMark = [&](int row) { return screen->gridModel()->index(row, successColumn).data().toString(); };
        QCOMPARE(shownMark(0), QStringLiteral("否"));
        // One confirmation for each of the two 成交 clicks.
        m_messages.confirmAnswers << true << true;
        screen->btnsuccessClick();
        // Shown in its row at once, the place kept, the other row untouched.
        QCOMPARE(shownMark(0), QStringLiteral("是"));
        QCOMPARE(shownMark(1), QStringLiteral("否"));
        QCOMPARE(screen->dstgrid().value(QStringLiteral("idnum")).toString(), first.idnum);
        // Marking a document already 成交 asks again and is logged again; sucess stays 1.
        screen->btnsuccessClick();
        QCOMPARE(value(first.idnum, "sucess").toInt(), 1);

        screen->btnsucessClick();
        QCOMPARE(listed(*screen), QStringList{first.idnum});
        screen->btnnotsucessClick();
        QCOMPARE(listed(*screen), QStringList{second.idnum});
        // Refreshing keeps the 未成交 filter.
        screen->btnrefreshClick(); // the filter stays
        QCOMPARE(listed(*screen), QStringList{second.idnum});
        screen->btnallClick();
        QCOMPARE(listed(*screen).size(), 2);

        // Expanded: the document's lines under a heading, above their sum.
        const QModelIndex top = screen->gridModel()->index(1, 0);
        // Opening the second document shows its heading, its one line and their sum.
        QCOMPARE(screen->gridModel()->rowCount(top), 3);

        screen->grid()->setCurrentIndex(screen->gridModel()->index(1, 0));
        m_messages.confirmAnswers << true;
        screen->btndelClick();
        QCOMPARE(count("saleinfo"), 1);
        QCOMPARE(lineCount(second.idnum), 0);

        // Gone meanwhile: a failure and no log row.
        dm.exec(QStringLiteral("DELETE FROM saleinfodetail"));
        dm.exec(QStringLiteral("DELETE FROM saleinfo"));
        screen->grid()->setCurrentIndex(screen->gridModel()->index(0, 0));
        m_messages.confirmAnswers << true << true;
        screen->btnsuccessClick();
        screen->btndelClick();
        // Both marks of the first document are logged, and so is the delete of 乙单. The failed mark
        // and delete add no log row.
        QCOMPARE(logs(), (QStringList{"成功销售" + first.idnum, "成功销售" + first.idnum, "删除单据[乙单]"}));
        QCOMPARE(m_messages.texts().mid(m_messages.texts().size() - 4),
                 (QStringList{"该销售单据已经成功执行！确定将继续！", "更新发生错误，错误代码001", "确认要删除该销售单据!",
                              "删除发生错误,错误代码001"}));
    }

    // The picker lists the products of the chosen type and hands back name,
    // specification and price; the dialog puts them into the line.
    void pickerHandsBackTheProduct()
    {
        Tfrmselprod picker(m_db->dm(), m_messages);
        const QAbstractItemModel *types = picker.tree()->model();
        // The first child of the root is type 001, whose one product is the laser printer.
        picker.tree()->treeClick(types->index(0, 0, types->index(0, 0)));
        QCOMPARE(picker.products().recordCount(), 1);
        // Column 1 selects the first listed product before the double click.
        picker.grid()->setCurrentIndex(picker.grid()->model()->index(0, 1));
        picker.dbgridDblClick();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosen()->prodname, QStringLiteral("激光打印机"));
        QCOMPARE(picker.chosen()->spec, QStringLiteral("HP-1020"));
        QCOMPARE(picker.chosen()->sailprice, yuan("1250.5"));

        Tfrmnewsail dialog(context(), Tfrmnewsail::Add);
        // The first pick chooses the first listed product, and the second pick is rejected.
        m_messages.dialogAnswers << [](QDialog &shown) {
            auto &chooser = static_cast<Tfrmselprod &>(shown);
            chooser.grid()->setCurrentIndex(chooser.grid()->model()->index(0, 1));
            chooser.dbgridDblClick();
            return chooser.result();
        };
        m_messages.dialogAnswers << [](QDialog &) { return int(QDialog::Rejected); };
        QVERIFY(dialog.pickProduct(0));
        // A rejected picker leaves the line alone and returns false.
        QVERIFY(!dialog.pickProduct(1));
        QCOMPARE(dialog.lines()->lines().size(), 1);
        QVERIFY(!dialog.lines()->lines().first().prodname.isEmpty());
    }

    // Both reports render from what the screen lists, with their sums; no
    // sum adds amounts of different currencies.
    void reports()
    {
        SaleHeader document = header(QStringLiteral("打印"));
        document.coltype = QStringLiteral("美元");
        document.allm = yuan("1.305");
        // The lines give 0.1 × 3 = 0.3 and 1.005, adding to the stored 1.305.
        QVERIFY(InsertSale(m_db->dm(), m_messages, document,
                           {SaleLine{QStringLiteral("扫描仪"), {}, yuan("0.1"), 3, 100},
                            SaleLine{QStringLiteral("墨盒"), {}, yuan("1.005"), 1, 100}},
                           Day1));
        SaleHeader home = header(QStringLiteral("人民币单"));
        home.allm = yuan("1000");
        QVERIFY(InsertSale(m_db->dm(), m_messages, home, {scanner()}, Day1));
        SaleHeader other = header(QStringLiteral("另一张美元单"));
        other.coltype = QStringLiteral("美元");
        other.allm = yuan("20");
        QVERIFY(InsertSale(m_db->dm(), m_messages, other, {scanner()}, Day1));
        auto screen = openScreen();
        // 人民币 and 美元 are summed apart: 1.305 + 20 = 21.305, shown as 21.31, and 1000 as ￥1,000.00.
        const QString totals = QStringLiteral("￥1,000.00；美元 21.31");
        QCOMPARE(screen->footer()->text(), QStringLiteral("合计总额：") + totals);
        // Groups allm by coltype over the listed rows, giving the same text as the screen's
        // footer.
        QCOMPARE(CurrencySumsText(ListSumsBy(screen->dstgrid(), QStringLiteral("allm"), QStringLiteral("coltype"))),
                 totals);
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("list.pdf"));
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        // The document's lines and its header row are opened separately for the detail report.
        TDataSet lines(m_db->dm());
        lines.setCommandText(QStringLiteral("select * from saleinfodetail where idnum = ?"), {document.idnum});
        lines.open();
        TDataSet card(m_db->dm());
        card.setCommandText(QStringLiteral("select * from saleinfo where idnum = ?"), {document.idnum});
        card.open();
        // Both templates are read from the sources' reports folder by full path.
        QVERIFY(ExportReportPdf(QStringLiteral(ORVO_SOURCE_DIR "/reports/sailbrow.frf"), screen->dstgrid(),
                                {{"title", "销售情况报表"}, {"totals", totals}}, list));
        QVERIFY(ExportReportPdf(QStringLiteral(ORVO_SOURCE_DIR "/reports/saildetail.frf"), card, lines,
                                {{"title", "销售单据"}, {"currency", "美元"}}, one));
        QVERIFY(QFileInfo(list).size() > 0 && QFileInfo(one).size() > 0);
        // Reading the sums back needs pdftotext; without it the test stops here, after the files
        // are checked as written.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the printed sums are not read back");
        const auto text = [](const QString &pdf) {
            QProcess process;
            process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            process.waitForFinished();
            // Spaces are removed from the extracted text so the check does not depend on how
            // pdftotext lays them out.
            return QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char(' '));
        };
        QVERIFY2(text(list).contains(QStringLiteral("合计总额￥1,000.00；美元21.31")), qPrintable(text(list)));
        // The single 美元 document's 1.305 prints as 1.31.
        QVERIFY2(text(one).contains(QStringLiteral("合计1.31美元")), qPrintable(text(one)));
    }

private:
    // Permissions are read from the database for clerk, as seeded in init.
    ScreenContext context()
    {
        return ScreenContext{m_db->dm(), m_messages, Permissions::Read(m_db->dm(), QStringLiteral("clerk"))};
    }
    std::unique_ptr<Tfrmsaleman> openScreen()
    {
        auto screen = std::make_unique<Tfrmsaleman>(context());
        // FormCreate loads the list, so the returned screen already shows the documents.
        screen->FormCreate();
        return screen;
    }
    static void fillHeader(QDialog &dialog)
    {
        // Uses the seeded customer and contact so these three checks pass.
        dialog.findChild<QLineEdit *>(QStringLiteral("edtsubject"))->setText(QStringLiteral("打印机"));
        dialog.findChild<KeyedCombo *>(QStringLiteral("edtcusterm"))->setEditText(QStringLiteral("华联商贸"));
        dialog.findChild<KeyedCombo *>(QStringLiteral("edtlink"))->setEditText(QStringLiteral("李一"));
    }
    // Collects the listed numbers in the data set's order.
    static QStringList listed(Tfrmsaleman &screen)
    {
        QStringList numbers;
        for (int row = 0; row < screen.dstgrid().recordCount(); ++row)
            numbers << screen.dstgrid().recordAt(row).value(QStringLiteral("idnum")).toString();
        return numbers;
    }
    // Pastes the column name into the statement and binds the number; only literal column names
    // are passed.
    QVariant value(const QString &idnum, const char *column)
    {
        return m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM saleinfo WHERE idnum = ?").arg(QLatin1String(column)), {idnum});
    }
    int lineCount(const QString &idnum)
    {
        return m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM saleinfodetail WHERE idnum = ?"), {idnum}).toInt();
    }
    int count(const char *table)
    {
        return m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    QStringList logs()
    {
        QStringList texts;
        // Ordered by time, so log texts come back in the order written.
        QSqlQuery rows = m_db->dm().exec(QStringLiteral("SELECT cznr FROM czrz ORDER BY czsj"));
        while (rows.next())
            texts << rows.value(0).toString();
        return texts;
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstSales)
#include "tst_sales.moc"
