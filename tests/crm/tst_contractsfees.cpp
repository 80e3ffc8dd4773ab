// Contracts and fees on the engine of the run: both screens' add, modify and
// delete with their statements and log rows, amounts that come back exactly,
// the customer and contact lists, a fee keeping its activity, rows gone
// meanwhile, and two workstations adding at once.
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/data/money.h"
#include "common/grid/autofit.h"
#include "common/records/saving.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "common/widgets/optionaldateedit.h"
#include "crm/contracts/contractstore.h"
#include "crm/contracts/tcontractinfofrm.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/fees/feestore.h"
#include "crm/fees/tfareinfofrm.h"
#include "crm/fees/tfrmfareman.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QCheckBox>
#include <QApplication>
#include <QKeyEvent>
#include <QCompleter>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>

using namespace orvo;
using namespace orvo::crm;

namespace {

// Customer numbers used as keys throughout: the first two get the same name in fillFixture, so
// lists must tell them apart by key, and the third gets a different sq value.
const QString HualianA = QStringLiteral("000000000001");
const QString HualianB = QStringLiteral("000000000002");
const QString Hidden = QStringLiteral("000000000003");

// Two published customers of the same name with a contact person each, and
// one unpublished; two activities of the same subject.
void fillFixture(TdmMain &dm)
{
    // The first two rows share one name and the same sq text; the third differs in both, and
    // customerAndContactLists still expects the contract dialog to offer it.
    dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES (?, '华联商贸', '公开'), "
                           "(?, '华联商贸', '公开'), (?, '未公开科技', '未公开')"),
            {HualianA, HualianB, Hidden});
    // One contact per customer, so choosing a customer in the contract dialog leaves exactly one
    // contact in its list (customerAndContactLists checks count 1).
    dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES (?, '0001', '李一'), "
                           "(?, '0002', '王二'), (?, '0003', '赵三')"),
            {HualianA, HualianB, Hidden});
    // Two activities with the same subject, one per published customer; the activity numbers are
    // literals while cidnum binds them to the customers, so activity 000000000002 belongs to
    // HualianB.
    dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('000000000001', ?, '拜访'), "
                           "('000000000002', ?, '拜访')"),
            {HualianA, HualianB});
    // One fee type, so the fee dialog's type combo has a text to match in feeAddModifyDelete.
    dm.exec(QStringLiteral("INSERT INTO chargtype (idnum, type) VALUES ('01', '差旅费')"));
    // The operator is seeded without codes; each test grants what it needs through grant(), and
    // the session login makes the log rows and permission reads use this name.
    test::SeedOperator(dm, QStringLiteral("clerk"));
    dm.session.LoginOperator = QStringLiteral("clerk");
}

// Finds a named child of the dialog and aborts the run with qFatal when it is absent, so a renamed
// widget fails at once instead of dereferencing null.
template<class Widget>
Widget *field(QDialog &dialog, const char *name)
{
    auto *widget = dialog.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no field %s", name);
    return widget;
}

// What the contract dialog is given; an empty customer number types the name.
struct ContractTyped
{
    QString subject = QStringLiteral("年度供货");
    QString jf = QStringLiteral("本公司");
    QString yf = QStringLiteral("华联");
    // Defaults to the second customer of the shared name, so the stored contact is that customer's
    // contact and not the first one's.
    QString customerNo = HualianB;
    QString linker = QStringLiteral("王二");
    QDate sign = QDate(2026, 3, 2);
    // Left invalid by default; the contract test expects an invalid date to be stored as a NULL
    // dealdate.
    QDate deal;
    QString allm = QStringLiteral("1234.5");
    // Left empty by default; contractAddModifyDelete expects an empty remainder to be stored as
    // zero.
    QString leavem;
};

// Builds an answer for m_messages.dialogAnswers: when a screen or test runs the contract dialog
// through the scripted messages, the lambda fills every field, presses OK and returns the dialog's
// result, which stays Rejected when a check fails.
std::function<int(QDialog &)> typeContract(const ContractTyped &typed)
{
    // typed is captured by value because the lambda runs later, after a temporary such as
    // typeContract({}) is gone.
    return [typed](QDialog &dialog) {
        field<QLineEdit>(dialog, "edtsubject")->setText(typed.subject);
        field<QLineEdit>(dialog, "edtjf")->setText(typed.jf);
        field<QLineEdit>(dialog, "edtyf")->setText(typed.yf);
        auto *customer = field<KeyedCombo>(dialog, "cbcusterm");
        // The customer list is loaded only when first needed (customerAndContactLists sees count 0
        // before typing), so findData would return -1 on an unloaded list.
        customer->ensureLoaded();
        // An empty number blanks the customer text instead of choosing a row; contractChecks uses
        // this for its customer case.
        if (typed.customerNo.isEmpty())
            customer->setEditText({});
        else
            customer->setCurrentIndex(customer->findData(typed.customerNo));
        field<QComboBox>(dialog, "cblinker")->setEditText(typed.linker);
        field<OptionalDateEdit>(dialog, "dtsign")->setValue(typed.sign);
        field<OptionalDateEdit>(dialog, "dtdeal")->setValue(typed.deal);
        field<MoneyEdit>(dialog, "edtallm")->setText(typed.allm);
        field<MoneyEdit>(dialog, "edtleavem")->setText(typed.leavem);
        // The cast holds because these answers are only queued for TContractinfoFrm dialogs.
        static_cast<TContractinfoFrm &>(dialog).OKBtn()->click();
        return dialog.result();
    };
}

} // namespace

class TstContractsFees : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh database and fresh scripted messages, so queued answers, shown
        // texts and rows never carry over from one test to the next.
        m_db = std::make_unique<test::TestDatabase>();
        m_messages = test::ScriptedMessages();
        fillFixture(m_db->dm());
    }
    void cleanup() { m_db.reset(); }

    // Units are ten-thousandths of a currency unit: "1234.5" gives 12345000 and ".5" gives 5000.
    // "0.125" is kept exactly as 1250 units, but the display rounds half up to 0.13, and "-0.125"
    // rounds away from zero to -0.13.
    void moneyTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cents") << "1234.5" << qint64(12345000) << "￥1,234.50";
        QTest::newRow("below one") << ".5" << qint64(5000) << "￥0.50";
        QTest::newRow("negative") << "-0.3" << qint64(-3000) << "-￥0.30";
        QTest::newRow("largest usual") << "9999999.99" << qint64(99999999900) << "￥9,999,999.99";
        QTest::newRow("pasted") << "￥1,000,000" << qint64(10000000000) << "￥1,000,000.00";
        QTest::newRow("rounded half up") << "0.125" << qint64(1250) << "￥0.13";
        QTest::newRow("negative rounded") << "-0.125" << qint64(-1250) << "-￥0.13";
    }
    void moneyTexts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        const std::optional<Money> amount = Money::parse(typed);
        QVERIFY(amount);
        QCOMPARE(amount->units(), units);
        QCOMPARE(amount->toDisplayText(), shown);
        // The decimal text must parse back to the same amount, so storing text and reading it back
        // loses nothing.
        QCOMPARE(Money::parse(amount->toDecimalText()), amount);
        // Rejected for every row: an empty text, a lone sign, five decimals (one more than the
        // units hold), a misplaced group separator, a letter, and two points.
        for (const char *bad : {"", "-", "1.23456", "1,2", "12a", "1.2.3"})
            QVERIFY2(!Money::parse(QString::fromLatin1(bad)), bad);
    }

    // Stored, read back and summed by the server: exactly what was typed.
    void amountsComeBackExactly()
    {
        TdmMain &dm = m_db->dm();
        // 0.1 and 0.2 do not add up to 0.3 in binary floating point, and 0.0001 is the smallest
        // unit, so any conversion through double on the way in or out would show up in the
        // comparisons.
        const QStringList amounts{"0.1", "0.2", "9999999.99", "-1234.56", "0.0001", "0"};
        // A default Money is zero, the same value an empty remainder reads back as.
        Money sum;
        for (int i = 0; i < amounts.size(); ++i) {
            const Money amount = *Money::parse(amounts.at(i));
            sum = sum + amount;
            // BindMoney binds the amount as a parameter; both the fee and the contract tables get
            // it, so both money columns are checked.
            dm.exec(QStringLiteral("INSERT INTO fareinfo (idnum, subject, fare) VALUES (?, 'x', ?)"),
                    {QString::number(i), BindMoney(amount)});
            dm.exec(QStringLiteral("INSERT INTO contractinfo (idnum, allm, leavem) VALUES (?, ?, ?)"),
                    {QString::number(i), BindMoney(amount), BindMoney(amount)});
            const QVariantList key{QString::number(i)};
            QCOMPARE(Money::fromField(dm.selectValue(QStringLiteral("SELECT fare FROM fareinfo WHERE idnum = ?"), key)),
                     amount);
            QCOMPARE(Money::fromField(dm.selectValue(QStringLiteral("SELECT allm FROM contractinfo WHERE idnum = ?"), key)),
                     amount);
        }
        // Rows '0' and '1' hold 0.1 and 0.2, so the server's sum must equal 0.3 exactly.
        QCOMPARE(Money::fromField(dm.selectValue(QStringLiteral("SELECT SUM(fare) FROM fareinfo WHERE idnum IN ('0', '1')"))),
                 Money::parse(QStringLiteral("0.3")));
        QCOMPARE(Money::fromField(dm.selectValue(QStringLiteral("SELECT SUM(fare) FROM fareinfo"))), sum);
        // Row '3' holds -1234.56; the minus sign comes before the currency symbol, as in
        // moneyTexts.
        QCOMPARE(MoneyDisplayText(dm.selectValue(QStringLiteral("SELECT fare FROM fareinfo WHERE idnum = '3'"))),
                 QStringLiteral("-￥1,234.56"));
    }

    void contractAddModifyDelete()
    {
        // contractListLimit shows that without 1907001 the add command is disabled; the other
        // codes are granted for modify and delete.
        grant({"1903011", "1907001", "1907002", "1907003"});
        auto screen = openContracts();
        // Records every count text the screen emits; only the last one, after the add, is checked.
        QSignalSpy counts(screen.get(), &Tfrmcontractman::recordCountChanged);
        m_messages.dialogAnswers << typeContract({});
        screen->btnnewClick();
        // An empty contract table gives the first number, twelve digits ending in 1.
        const QString number = QStringLiteral("000000000001");
        QCOMPARE(contract(number, "custerm").toString(), QStringLiteral("华联商贸"));
        QCOMPARE(contract(number, "linker").toString(), QStringLiteral("王二"));
        QCOMPARE(Money::fromField(contract(number, "allm")), Money::parse(QStringLiteral("1234.5")));
        QCOMPARE(Money::fromField(contract(number, "leavem")), Money()); // empty counts as 0
        QVERIFY(contract(number, "dealdate").isNull());                  // no execution date
        QCOMPARE(FieldDateTime(contract(number, "signdate")).date(), QDate(2026, 3, 2));
        QCOMPARE(logs(), QStringList{QStringLiteral("新增合同信息")});
        // The count text follows the add without reopening the screen.
        QCOMPARE(counts.last().first().toString(), QStringLiteral("共有：1条记录"));
        // After an add, the grid's current row is the new contract.
        QCOMPARE(screen->dstgrid().value(QStringLiteral("idnum")).toString(), number);
        // The grid formats the raw allm column with the currency symbol and two decimals, as
        // Money::toDisplayText does.
        QCOMPARE(screen->grid()->model()->index(0, screen->dstgrid().fieldIndex(QStringLiteral("allm"))).data().toString(),
                 QStringLiteral("￥1,234.50"));

        // Every other field keeps its default, so only the amount and the execution date change.
        ContractTyped changed;
        changed.allm = QStringLiteral("9999999.99");
        changed.deal = QDate(2026, 12, 31);
        m_messages.dialogAnswers << typeContract(changed);
        screen->btnmodClick();
        QCOMPARE(Money::fromField(contract(number, "allm")), Money::parse(QStringLiteral("9999999.99")));
        QCOMPARE(FieldDateTime(contract(number, "dealdate")).date(), QDate(2026, 12, 31));
        QVERIFY(logs().contains(QStringLiteral("修改合同信息")));

        // The queued true answers the delete confirmation; the question text is recorded in
        // m_messages.texts() and checked below.
        m_messages.confirmAnswers << true;
        screen->btndelClick();
        QVERIFY(contract(number, "idnum").isNull());
        // The delete log row names the contract's subject.
        QVERIFY(logs().contains(QStringLiteral("删除了合同信息:年度供货")));
        QVERIFY(m_messages.texts().contains(QStringLiteral("确认要删除当前的合同记录!")));
    }

    // blank picks the one field left empty; 0 to 4 index the text pointers in contractChecks, 5 is
    // the signing date and 6 the amount.
    void contractChecks_data()
    {
        QTest::addColumn<int>("blank");
        QTest::addColumn<QString>("said");
        QTest::newRow("subject") << 0 << "合同主题不能为空！";
        QTest::newRow("party A") << 1 << "甲方不能为空！";
        QTest::newRow("party B") << 2 << "乙方不能为空！";
        QTest::newRow("customer") << 3 << "客户名称不能为空！";
        QTest::newRow("contact") << 4 << "联系人不能为空！";
        QTest::newRow("signing date") << 5 << "销售日期不能为空！";
        QTest::newRow("amount") << 6 << "请输入正确的金额！";
    }
    void contractChecks()
    {
        QFETCH(int, blank);
        QFETCH(QString, said);
        ContractTyped typed;
        // The order must match rows 0 to 4 of contractChecks_data.
        QString *texts[] = {&typed.subject, &typed.jf, &typed.yf, &typed.customerNo, &typed.linker};
        // Two spaces rather than an empty text, so the dialog must trim before checking.
        if (blank < 5)
            *texts[blank] = QStringLiteral("  ");
        // For the customer row the number is cleared so typeContract blanks the combo instead of
        // choosing a customer.
        if (blank == 3)
            typed.customerNo.clear();
        if (blank == 5)
            typed.sign = {};
        // A lone "-" is one of the texts Money::parse refuses in moneyTexts.
        if (blank == 6)
            typed.allm = QStringLiteral("-");
        TContractinfoFrm frm(context(), TContractinfoFrm::Add);
        m_messages.dialogAnswers << typeContract(typed);
        // The dialog is run directly rather than through a screen; ExecDialog hands it to the
        // queued answer.
        QCOMPARE(m_messages.ExecDialog(frm), int(QDialog::Rejected));
        // Every other field is valid, so exactly one message appears per row: the one for the
        // blanked field.
        QCOMPARE(m_messages.texts(), QStringList{said});
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM contractinfo")).toInt(), 0);
    }

    // Two customers of one name stay apart: each offers its own contact
    // persons; a typed name is the first of them. Every customer is offered,
    // unpublished ones too, without 1903011.
    void customerAndContactLists()
    {
        TContractinfoFrm frm(context(), TContractinfoFrm::Add);
        auto *customer = field<KeyedCombo>(frm, "cbcusterm");
        auto *linker = field<QComboBox>(frm, "cblinker");
        QCOMPARE(customer->count(), 0); // read when first needed: here, on typing
        frm.show();
        // A key press that carries only text reaches the line edit as typing, which is what
        // triggers the lazy load and the completer.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("联"));
        QApplication::sendEvent(customer->lineEdit(), &typed);
        QCOMPARE(customer->count(), 3);
        QCOMPARE(customer->completer()->completionCount(), 2); // any part of a name
        QVERIFY(customer->completer()->popup()->isVisible());
        // Choosing by key, not by the shared name, refills the contact list with that customer's
        // contacts only.
        customer->setCurrentIndex(customer->findData(HualianB));
        QCOMPARE(linker->count(), 1);
        QCOMPARE(linker->itemText(0), QStringLiteral("王二"));
        customer->setCurrentIndex(customer->findData(HualianA));
        QCOMPARE(linker->itemText(0), QStringLiteral("李一"));

        TfareinfoFrm fee(context(), TfareinfoFrm::Add);
        QVERIFY(field<KeyedCombo>(fee, "CmbCusterm")->ensureLoaded());
        QCOMPARE(field<KeyedCombo>(fee, "CmbCusterm")->count(), 3);
        QVERIFY(field<KeyedCombo>(fee, "CmbLinker")->ensureLoaded());
        // The fee dialog has no customer chosen here, so its contact list holds all three fixture
        // contacts.
        QCOMPARE(field<KeyedCombo>(fee, "CmbLinker")->count(), 3); // every customer's contact persons
    }

    // A column the screen gives no width shows a full company name on
    // opening; a long text is held to twenty characters.
    void namesShowWholeOnOpening()
    {
        const QString name = QStringLiteral("南京金陵精密机械有限公司");
        // The subject is forty copies of one character, far wider than the grid's cap; the
        // customer name is the full company name.
        m_db->dm().exec(QStringLiteral("INSERT INTO contractinfo (idnum, subject, custerm) VALUES ('000000000007', ?, ?)"),
                        {QString(40, QChar(0x957F)), name});
        auto screen = openContracts();
        QTableView *grid = screen->grid();
        const int shown = grid->columnWidth(screen->dstgrid().fieldIndex(QStringLiteral("custerm")));
        QVERIFY2(shown > grid->fontMetrics().horizontalAdvance(name), qPrintable(QString::number(shown)));
        const int subject = grid->columnWidth(screen->dstgrid().fieldIndex(QStringLiteral("subject")));
        // The subject column is capped below the text's full width but is never narrower than
        // ColumnPixels(*grid, 40).
        QVERIFY(subject < grid->fontMetrics().horizontalAdvance(QString(40, QChar(0x957F))));
        QVERIFY(subject >= ColumnPixels(*grid, 40));
    }

    // A contract whose customer was renamed keeps the old name when saved.
    void renamedCustomerKeepsStoredName()
    {
        grant({"1907002"});
        // The stored customer name matches no row in custerminfo, so the dialog cannot select it
        // from its list.
        m_db->dm().exec(QStringLiteral("INSERT INTO contractinfo (idnum, subject, jf, yf, custerm, linker, signdate) "
                                       "VALUES ('000000000007', '旧合同', '甲', '乙', '旧名公司', '钱', ?)"),
                        {BindDate(m_db->dm(), QDate(2025, 1, 1))});
        auto screen = openContracts();
        QString shown;
        int contacts = -1;
        // The answer records what the dialog shows before pressing OK, and the checks run once the
        // screen returns.
        m_messages.dialogAnswers << [&](QDialog &dialog) {
            shown = field<QComboBox>(dialog, "cbcusterm")->currentText();
            contacts = field<QComboBox>(dialog, "cblinker")->count();
            static_cast<TContractinfoFrm &>(dialog).OKBtn()->click();
            return dialog.result();
        };
        screen->btnmodClick();
        QCOMPARE(shown, QStringLiteral("旧名公司"));
        // No customer matches the stored name, so no contacts are listed.
        QCOMPARE(contacts, 0);
        // Saving with an unmatched customer name raises no message, unlike the blank customer in
        // contractChecks.
        QCOMPARE(m_messages.texts(), QStringList());
        QCOMPARE(contract(QStringLiteral("000000000007"), "custerm").toString(), QStringLiteral("旧名公司"));
    }

    // The activity list tells activities of one subject apart (time and
    // customer beside the subject), the chosen customer's first; the field
    // shows the subject, and the choice survives choosing another customer.
    void feeActivitiesOfTheCustomerFirst()
    {
        grant({"1905001"});
        // Only activity 000000000002 gets a begin time, so only its list text carries a time
        // (compare the two texts checked below).
        m_db->dm().exec(QStringLiteral("UPDATE cactive SET begintime = ? WHERE idnum = '000000000002'"),
                        {QDateTime(QDate(2026, 5, 1), QTime(9, 30))});
        auto screen = openFees();
        QVariantList keys;
        QStringList listed;
        QString shown;
        QVariant kept;
        m_messages.dialogAnswers << [&](QDialog &dialog) {
            auto *customer = field<KeyedCombo>(dialog, "CmbCusterm");
            customer->ensureLoaded();
            // The second customer is chosen first, so its activity should head the list.
            customer->setCurrentIndex(customer->findData(HualianB));
            auto *active = field<KeyedCombo>(dialog, "CmbActive");
            active->ensureLoaded();
            for (int row = 0; row < active->count(); ++row) {
                keys << active->itemData(row);
                listed << active->model()->index(row, 0).data(Qt::DisplayRole).toString();
            }
            // Row 0 is the chosen customer's activity; the field then shows only its subject.
            active->setCurrentIndex(0);
            shown = active->currentText();
            // Switching to the other customer reorders the list; the chosen key must survive the
            // reload.
            customer->setCurrentIndex(customer->findData(HualianA));
            active->ensureLoaded();
            kept = active->chosenKey();
            // Rejected, so nothing is saved and the screen's add ends without a row.
            return int(QDialog::Rejected);
        };
        screen->btnnewClick();
        QCOMPARE(keys, (QVariantList{QStringLiteral("000000000002"), QStringLiteral("000000000001")}));
        // The parts of a list text are joined by a full-width space; an activity without a time
        // leaves that part out (next check).
        QCOMPARE(listed.value(0), QStringLiteral("拜访　2026-05-01 09:30　华联商贸"));
        QCOMPARE(listed.value(1), QStringLiteral("拜访　华联商贸"));
        QCOMPARE(shown, QStringLiteral("拜访"));
        QCOMPARE(kept, QVariant(QStringLiteral("000000000002")));
    }

    void feeAddModifyDelete()
    {
        grant({"1905001", "1905002", "1905003"});
        auto screen = openFees();
        m_messages.dialogAnswers << [](QDialog &dialog) {
            // Surrounding spaces are trimmed before storing.
            field<QLineEdit>(dialog, "EdtObject")->setText(QStringLiteral(" 招待 "));
            auto *active = field<KeyedCombo>(dialog, "CmbActive");
            active->ensureLoaded();
            active->setCurrentIndex(active->findData(QStringLiteral("000000000002"))); // the second "拜访"
            field<QComboBox>(dialog, "CmbType")->setEditText(QStringLiteral("差旅费"));
            field<MoneyEdit>(dialog, "EdtCurr")->setText(QStringLiteral("0.1"));
            static_cast<TfareinfoFrm &>(dialog).OKBtn()->click();
            return dialog.result();
        };
        screen->btnnewClick();
        // Fee numbers are the current date as yyyyMMdd followed by a four-digit sequence; on a run
        // dated 2026-03-02 the first fee would be "202603020001".
        const QString number = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        QCOMPARE(fee(number, "subject").toString(), QStringLiteral("招待"));
        QCOMPARE(fee(number, "active").toString(), QStringLiteral("000000000002"));
        QCOMPARE(Money::fromField(fee(number, "fare")), Money::parse(QStringLiteral("0.1")));
        QCOMPARE(logs(), QStringList{QStringLiteral("写入费用信息")});
        const int subjectColumn = screen->dstgrid().fieldIndex(QStringLiteral("activesubject"));
        // The grid shows the activity's subject in its own column and hides the raw activity key.
        QCOMPARE(screen->grid()->model()->index(0, subjectColumn).data().toString(), QStringLiteral("拜访"));
        QVERIFY(screen->grid()->isColumnHidden(screen->dstgrid().fieldIndex(QStringLiteral("active"))));

        // An edit that leaves the activity alone keeps the second activity.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            field<MoneyEdit>(dialog, "EdtCurr")->setText(QStringLiteral("0.2"));
            static_cast<TfareinfoFrm &>(dialog).OKBtn()->click();
            return dialog.result();
        };
        screen->btnmodClick();
        QCOMPARE(fee(number, "active").toString(), QStringLiteral("000000000002"));
        QCOMPARE(Money::fromField(fee(number, "fare")), Money::parse(QStringLiteral("0.2")));
        QVERIFY(logs().contains(QStringLiteral("修改费用信息")));

        // An emptied activity is stored as NULL.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            // Clearing the activity text is the only change; the saved row must hold NULL, not an
            // empty key.
            field<QComboBox>(dialog, "CmbActive")->setEditText({});
            static_cast<TfareinfoFrm &>(dialog).OKBtn()->click();
            return dialog.result();
        };
        screen->btnmodClick();
        QVERIFY(fee(number, "active").isNull());

        m_messages.confirmAnswers << true;
        screen->btndelClick();
        QVERIFY(fee(number, "idnum").isNull());
        QVERIFY(logs().contains(QStringLiteral("删除了费用信息:招待")));
    }

    // Rows deleted by another workstation: the documented failure, no log row.
    void rowsGoneMeanwhileFail()
    {
        grant({"1905002", "1905003", "1907002", "1907003"});
        TdmMain &dm = m_db->dm();
        // The rows exist when the screens open, so each screen holds a current row that is then
        // deleted underneath it.
        dm.exec(QStringLiteral("INSERT INTO contractinfo (idnum, subject, jf, yf, custerm, linker, signdate) "
                               "VALUES ('000000000001', '合同', '甲', '乙', '华联商贸', '李一', ?)"),
                {BindDate(dm, QDate(2025, 1, 1))});
        dm.exec(QStringLiteral("INSERT INTO fareinfo (idnum, subject, fdate) VALUES ('202601010001', '招待', ?)"),
                {BindDate(dm, QDate(2026, 1, 1))});
        auto contracts = openContracts();
        auto fees = openFees();
        // Both deletes run on the same connection while the screens still show the rows.
        dm.exec(QStringLiteral("DELETE FROM contractinfo"));
        dm.exec(QStringLiteral("DELETE FROM fareinfo"));
        // The OK button is found by object name so one answer serves both the contract and the fee
        // dialog.
        const auto pressOk = [](QDialog &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog.result();
        };
        // Two dialog answers for the two modifies and two confirmations for the two deletes, used
        // in the order of the calls below.
        m_messages.dialogAnswers << pressOk << pressOk;
        m_messages.confirmAnswers << true << true;
        contracts->btnmodClick();
        contracts->btndelClick();
        fees->btnmodClick();
        fees->btndelClick();
        // Each modify shows its failure text; each delete shows the confirmation and then its
        // refusal.
        QCOMPARE(m_messages.texts(),
                 (QStringList{"修改合同信息出错，请呆会再使！", "确认要删除当前的合同记录!", "不能删除!",
                              "修改数据出错，请呆会再使！", "确认要删除当前的费用记录!", "不能删除!"}));
        // Failed modifies and deletes write no log row.
        QCOMPARE(logs(), QStringList());
    }

    // The list shows the newest 100 contracts; a query without conditions all.
    void contractListLimit()
    {
        TdmMain &dm = m_db->dm();
        // Contract numbers 1 to 105, padded to twelve digits, ascending with i.
        for (int i = 1; i <= 105; ++i)
            dm.exec(QStringLiteral("INSERT INTO contractinfo (idnum, subject) VALUES (?, 'x')"),
                    {QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'))});
        auto screen = openContracts();
        QCOMPARE(screen->dstgrid().recordCount(), 100);
        // Row 99, the last held, is the highest number inserted.
        QCOMPARE(screen->dstgrid().valueAt(99, QStringLiteral("idnum")).toString(), QStringLiteral("000000000105"));
        // This test grants nothing, so the add command stays disabled.
        QCOMPARE(screen->commandAction(QStringLiteral("add"))->isEnabled(), false); // no 1907001
    }

private:
    ScreenContext context()
    {
        // Permissions are read for the operator each time this is called, so tests call grant()
        // before opening a screen or dialog.
        return ScreenContext{m_db->dm(), m_messages, Permissions::Read(m_db->dm(), QStringLiteral("clerk"))};
    }
    std::unique_ptr<Tfrmcontractman> openContracts()
    {
        // The screen is owned by the returned pointer and destroyed when the test function ends.
        auto screen = std::make_unique<Tfrmcontractman>(context());
        screen->FormCreate();
        screen->show();
        return screen;
    }
    std::unique_ptr<Tfrmfareman> openFees()
    {
        auto screen = std::make_unique<Tfrmfareman>(context());
        screen->FormCreate();
        screen->show();
        return screen;
    }
    void grant(const QStringList &codes)
    {
        test::GrantCodes(m_db->dm(), QStringLiteral("clerk"), codes);
    }
    QVariant contract(const QString &idnum, const char *column)
    {
        // The column name is spliced into the statement and the key is bound; when no row matches,
        // the result is a null QVariant, which the delete checks rely on.
        return m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM contractinfo WHERE idnum = ?").arg(QLatin1String(column)), {idnum});
    }
    QVariant fee(const QString &idnum, const char *column)
    {
        return m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM fareinfo WHERE idnum = ?").arg(QLatin1String(column)), {idnum});
    }
    QStringList logs()
    {
        QStringList texts;
        // Reads every log row's text, in no particular order; a fresh database per test makes the
        // list hold only this test's rows.
        QSqlQuery rows = m_db->dm().exec(QStringLiteral("SELECT cznr FROM czrz"));
        while (rows.next())
            texts << rows.value(0).toString();
        return texts;
    }

    // Recreated in init and dropped in cleanup for every test.
    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstContractsFees)
#include "tst_contractsfees.moc"
