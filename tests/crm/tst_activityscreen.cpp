// The activity screen on the engine of the run: activities added, modified and
// deleted under the right customer with their log rows, the dialog's checks,
// two workstations adding at once, the query on the activities, the jump's
// single customer, and the employee picker's department tree.
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/grid/masterdetailmodel.h"
#include "common/grid/tfrmqueryok.h"
#include "common/records/saving.h"
#include "common/widgets/datetimepair.h"
#include "common/widgets/ellipsislineedit.h"
#include "crm/activities/activitystore.h"
#include "crm/activities/tcactivefrm.h"
#include "crm/activities/tfrmactionman.h"
#include "crm/activities/tmypersonfrm.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QTreeView>

using namespace orvo;
using namespace orvo::crm;

namespace {

// Customer ids. They also match the text of the first two activity ids in the fixture, but those
// are rows of a different table.
const QString First = QStringLiteral("000000000001");
const QString Second = QStringLiteral("000000000002");
// Both times fall on the same day. Swapping them makes an end before the start.
const QDateTime Morning(QDate(2026, 3, 2), QTime(9, 30));
const QDateTime Noon(QDate(2026, 3, 2), QTime(12, 0));

// Answers the activity dialog: fills what is given and presses OK.
struct Typed
{
    QString subject = QStringLiteral("产品演示");
    QDateTime begin = Morning;
    QDateTime end = Noon;
    // The spaces test that adding trims the address while modifying keeps it as typed.
    QString addr = QStringLiteral("  会议室 ");
};

std::function<int(QDialog &)> typeActivity(const Typed &typed)
{
    // Used as a scripted answer for the next dialog shown. The reference dynamic_cast throws if
    // another dialog comes up instead. Fields are found by object name, and OK is clicked. The
    // dialog's result is returned, so a failed check gives Rejected.
    return [typed](QDialog &dialog) {
        auto &frm = dynamic_cast<TCactiveFrm &>(dialog);
        frm.findChild<QComboBox *>(QStringLiteral("cbsubject"))->setEditText(typed.subject);
        frm.findChild<DateTimePair *>(QStringLiteral("dtbegin"))->setValue(typed.begin);
        frm.findChild<DateTimePair *>(QStringLiteral("dtend"))->setValue(typed.end);
        frm.findChild<QLineEdit *>(QStringLiteral("edtaddr"))->setText(typed.addr);
        frm.OKBtn()->click();
        return frm.result();
    };
}

// Two customers, one unpublished, with three activities; the clerk's employee row.
void fillFixture(TdmMain &dm)
{
    // The first customer is public and the second unpublished. Both ids are bound as parameters.
    dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES (?, '华联商贸', '公开'), "
                           "(?, '未公开科技', '未公开')"),
            {First, Second});
    dm.exec(QStringLiteral("INSERT INTO activecontent (idnum, content) VALUES ('01', '产品演示')"));
    // Two activities go under the first customer and one under the second, with ids 1 to 3. The
    // next activity added is expected to get 000000000004.
    dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('000000000001', ?, '拜访'), "
                           "('000000000002', ?, '电话'), ('000000000003', ?, '拜访')"),
            {First, First, Second});
    test::SeedOperator(dm, QStringLiteral("clerk"));
    // The clerk becomes the logged-in operator for the screens and dialogs below.
    dm.session.LoginOperator = QStringLiteral("clerk");
}

} // namespace

class TstActivityScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh database, a fresh message script with no queued answers or
        // recorded texts, and the fixture, in that order.
        m_db = std::make_unique<test::TestDatabase>();
        m_messages = test::ScriptedMessages();
        fillFixture(m_db->dm());
    }
    void cleanup() { m_db.reset(); }

    void addModifyDeleteWithTheirLogRows()
    {
        // Codes must be granted before openScreen, because the screen reads the clerk's
        // permissions when it is made.
        grant({"1904001", "1904002", "1904003"});
        auto screen = openScreen();
        // Top-level row 1 is the second customer, so the new activity belongs to Second.
        screen->grid()->setCurrentIndex(screen->gridModel()->index(1, 0)); // the second customer
        m_messages.dialogAnswers << typeActivity({});
        screen->btnnewClick();
        QCOMPARE(row("000000000004", "cidnum"), Second);
        QCOMPARE(row("000000000004", "addr"), QStringLiteral("会议室")); // trimmed on adding
        QCOMPARE(storedTime("000000000004", "begintime"), Morning);
        QCOMPARE(logs(), QStringList{QStringLiteral("新增客户活动信息")});
        // The saved activity is current, under its customer.
        QCOMPARE(screen->gridModel()->detailKeyAt(screen->grid()->currentIndex()).toString(),
                 QStringLiteral("000000000004"));

        // Begin and end are swapped here: the end falls before the start.
        m_messages.dialogAnswers << typeActivity({QStringLiteral("产品演示"), Noon, Morning, QStringLiteral(" 展厅 ")});
        screen->btnmodClick();
        QCOMPARE(row("000000000004", "addr"), QStringLiteral(" 展厅 ")); // kept as typed on modifying
        QCOMPARE(storedTime("000000000004", "endtime"), Morning); // an end before the start is accepted
        QCOMPARE(logs().size(), 2);
        QVERIFY(logs().contains(QStringLiteral("修改客户活动信息")));

        // Answers yes to the delete confirmation.
        m_messages.confirmAnswers << true;
        screen->btndelClick();
        // Back to the three fixture activities.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM cactive")).toInt(), 3);
        QCOMPARE(logs().size(), 3);
        // The delete log names the customer of the deleted activity.
        QVERIFY(logs().contains(QStringLiteral("删除了客户活动人信息:未公开科技")));
    }

    // Modify and delete act only on the activity the cursor is on.
    void focusedActivityRowRule()
    {
        grant({"1904002", "1904003"});
        auto screen = openScreen();
        screen->grid()->setCurrentIndex(screen->gridModel()->index(0, 0));
        m_messages.dialogAnswers << typeActivity({});
        screen->btnmodClick();
        // The answer is still queued, which shows no dialog was opened.
        QCOMPARE(m_messages.dialogAnswers.size(), 1); // no dialog on a customer row
        screen->btndelClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("没有选择需要删除的记录,请选择记录!")});
        QCOMPARE(logCount(), 0);
    }

    // An activity gone meanwhile: modify and delete fail, nothing is logged.
    void activityGoneMeanwhileFails()
    {
        grant({"1904002", "1904003"});
        auto screen = openScreen();
        // Selects the second activity under the first customer, i.e. 000000000002, then deletes it
        // behind the screen's back.
        focusActivity(*screen, 0, 1);
        m_db->dm().exec(QStringLiteral("DELETE FROM cactive WHERE idnum = '000000000002'"));
        m_messages.dialogAnswers << typeActivity({});
        screen->btnmodClick();
        m_messages.confirmAnswers << true;
        screen->btndelClick();
        // Modify fails with its message. Delete still asks for confirmation and then fails.
        QCOMPARE(m_messages.texts(), (QStringList{QStringLiteral("写入数据出错，请呆会再使！"),
                                                  QStringLiteral("确认要删除当前的客户的活动记录!"),
                                                  QStringLiteral("不能删除!")}));
        QCOMPARE(logCount(), 0);
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QTime>("beginTime");
        QTest::addColumn<QString>("said");
        QTest::newRow("no subject") << QString() << QTime(9, 0) << QStringLiteral("活动主题不能为空！");
        // Only the begin time changes. A begin of exactly midnight is refused.
        QTest::newRow("midnight start") << QStringLiteral("产品演示") << QTime(0, 0)
                                        << QStringLiteral("时间选择有问题！");
    }
    void dialogChecks()
    {
        QFETCH(QString, subject);
        QFETCH(QTime, beginTime);
        QFETCH(QString, said);
        // The dialog is made directly in Add mode for the first customer, without the screen.
        TCactiveFrm frm(m_db->dm(), m_messages, TCactiveFrm::Add, First);
        m_messages.dialogAnswers << typeActivity({subject, QDateTime(Morning.date(), beginTime), Noon});
        // ExecDialog runs the queued answer. The check must reject the dialog, so no row is added.
        QCOMPARE(m_messages.ExecDialog(frm), int(QDialog::Rejected));
        QCOMPARE(m_messages.texts(), QStringList{said});
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM cactive")).toInt(), 3);
    }

    // The customer list has no public restriction: without 1903011 the
    // unpublished customer is listed too. With none listed an activity
    // cannot be added.
    void everyCustomerAndNoCustomer()
    {
        grant({"1904001"});
        auto screen = openScreen();
        QCOMPARE(screen->dstgrid().recordCount(), 2);
        screen->showOnlyCustomer(Second);
        QCOMPARE(screen->dstgrid().recordCount(), 1);
        // An id with no customer row leaves the list empty, and adding an activity is then
        // refused.
        screen->showOnlyCustomer(QStringLiteral("000000000099")); // deleted meanwhile
        QCOMPARE(screen->dstgrid().recordCount(), 0);
        m_messages.dialogAnswers << typeActivity({});
        screen->btnnewClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("没有选择记录,请选择记录!")});
        // The dialog answer is never used.
        QCOMPARE(m_messages.dialogAnswers.size(), 1);
    }

    // The status bar's count is the customers this screen lists, after
    // every opening.
    void recordCountOfCustomers()
    {
        grant({"1903011"});
        Tfrmactionman screen(
            ScreenContext{m_db->dm(), m_messages, Permissions::Read(m_db->dm(), QStringLiteral("clerk"))});
        // The spy is attached before FormCreate so that the count sent while opening is caught.
        QSignalSpy counts(&screen, &Tfrmactionman::recordCountChanged);
        screen.FormCreate();
        QVERIFY(!counts.isEmpty());
        QCOMPARE(counts.last().at(0).toString(), QStringLiteral("共有：2条记录"));
        screen.showOnlyCustomer(Second);
        QCOMPARE(counts.last().at(0).toString(), QStringLiteral("共有：1条记录"));
    }

    // Every customer is listed, unpublished ones too, without 1903011. The
    // jump's single customer stays after a refresh; a query on the
    // activities keeps every customer and narrows what is under each.
    void singleCustomerAndQueryOnActivities()
    {
        // No codes are granted for this test.
        auto screen = openScreen();
        // A model of its own for the checker, narrowed as the query narrows the screen's.
        MasterDetailModel checked(screen->dstgrid(), m_db->dm(), ActivityRows());
        QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::QtTest);
        checked.setDetailCondition(QStringLiteral("subject = ?"), {QStringLiteral("拜访")});
        // Under the first customer: a heading row plus the one activity that matches the
        // condition.
        QCOMPARE(checked.rowCount(checked.index(0, 0)), 2);
        // Fills the query dialog with subject = 拜访, adds that condition, and confirms.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            auto &query = dynamic_cast<TfrmQueryOK &>(dialog);
            query.cbField()->setCurrentIndex(query.cbField()->findData(QStringLiteral("subject")));
            query.cbOperation()->setCurrentIndex(query.cbOperation()->findText(QStringLiteral("=")));
            query.edtValue()->setText(QStringLiteral("拜访"));
            query.btnAdd()->click();
            query.btnOK()->click();
            return query.result();
        };
        screen->btnqryClick();
        MasterDetailModel *model = screen->gridModel();
        // The query narrows activities only, so both customers are still listed.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->rowCount(model->index(0, 0)), 2); // heading + the one visit
        QCOMPARE(model->rowCount(model->index(1, 0)), 2);

        screen->showOnlyCustomer(First);
        // The single customer must survive the refresh, and so must the query.
        screen->btnrefreshClick();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), First);
        QCOMPARE(model->rowCount(model->index(0, 0)), 2); // the query holds too
    }

    // Departments with a gap, a missing middle level and a fifth level; a
    // click lists the department and those below it.
    void pickerTree()
    {
        TdmMain &dm = m_db->dm();
        // Replaces the organisation rows with one, which becomes the tree's root.
        dm.exec(QStringLiteral("DELETE FROM xtsydw"));
        dm.exec(QStringLiteral("INSERT INTO xtsydw (dwmc) VALUES ('南京示范公司')"));
        // Codes grow two digits per level. There is no 02, and 030101 has no 0301 above it, so it
        // is not placed under 03. The chain 01 to 0101010101 is five levels deep.
        dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部'), ('03', '技术部'), "
                               "('0101', '华东区'), ('010101', '南京组'), ('01010101', '一班'), "
                               "('0101010101', '早班'), ('030101', '无上级')"));
        // Together with the clerk's employee row from the fixture, these make the three employees
        // counted below.
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm, bmbh) VALUES ('00000002', '张三', '010101'), "
                               "('00000003', '李四', '03')"));
        TMyPersonFrm picker(dm, m_messages);
        QVERIFY(picker.FormCreate());
        const QAbstractItemModel *tree = picker.tree()->model();
        const QModelIndex root = tree->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("南京示范公司"));
        QCOMPARE(tree->rowCount(root), 2);
        QModelIndex node = tree->index(0, 0, root);
        // Follows the first child at each level down the five-level chain.
        for (const char *name : {"销售部", "华东区", "南京组", "一班", "早班"}) {
            QCOMPARE(node.data().toString(), QString::fromUtf8(name));
            node = tree->index(0, 0, node);
        }
        QCOMPARE(tree->rowCount(tree->index(1, 0, root)), 0); // "030101" has no parent
        QCOMPARE(picker.employees().recordCount(), 3);

        // Clicking 销售部 lists only 张三, whose department 010101 lies below it. The clerk is not in
        // this branch.
        picker.treeClick(tree->index(0, 0, root));
        QCOMPARE(picker.employees().recordCount(), 1);
        QCOMPARE(picker.selectedName(), QStringLiteral("张三"));
        picker.treeClick(tree->index(1, 0, root));
        QCOMPARE(picker.selectedName(), QStringLiteral("李四"));
        // Clicking the root lists all employees again.
        picker.treeClick(root);
        QCOMPARE(picker.employees().recordCount(), 3);
    }

    // Without the organisation row the picker is given up with the message;
    // the dialog beneath keeps what was typed.
    void pickerWithoutOrganisation()
    {
        m_db->dm().exec(QStringLiteral("DELETE FROM xtsydw"));
        TCactiveFrm frm(m_db->dm(), m_messages, TCactiveFrm::Add, First);
        auto *employee = frm.findChild<EllipsisLineEdit *>(QStringLiteral("edtemployee"));
        employee->setText(QStringLiteral("手写"));
        // Emitting the signal opens the picker as a click on the ellipsis would.
        emit employee->ellipsisClicked();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("系统找不到单位记录，数据库已严重出错，请与开发商联系！")});
        QCOMPARE(employee->text(), QStringLiteral("手写"));
    }

private:
    std::unique_ptr<Tfrmactionman> openScreen()
    {
        auto screen = std::make_unique<Tfrmactionman>(
            ScreenContext{m_db->dm(), m_messages, Permissions::Read(m_db->dm(), QStringLiteral("clerk"))});
        // FormCreate runs before show, so the grid is filled when the test starts using it.
        screen->FormCreate();
        screen->show();
        return screen;
    }
    void focusActivity(Tfrmactionman &screen, int customerRow, int activityRow)
    {
        const QModelIndex customer = screen.gridModel()->index(customerRow, 0);
        screen.grid()->expand(customer);
        // Row 0 under a customer is a heading, so activity n is at child row n + 1.
        screen.grid()->setCurrentIndex(screen.gridModel()->index(activityRow + 1, 0, customer));
    }
    void grant(const QStringList &codes)
    {
        test::GrantCodes(m_db->dm(), QStringLiteral("clerk"), codes);
    }
    QString row(const char *idnum, const char *column)
    {
        // The column name is put into the SQL text, and the activity id is bound.
        return m_db->dm()
            .selectValue(QStringLiteral("SELECT %1 FROM cactive WHERE idnum = ?").arg(QLatin1String(column)),
                         {QString::fromLatin1(idnum)})
            .toString();
    }
    QDateTime storedTime(const char *idnum, const char *column)
    {
        return FieldDateTime(m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM cactive WHERE idnum = ?").arg(QLatin1String(column)),
            {QString::fromLatin1(idnum)}));
    }
    QStringList logs()
    {
        QStringList texts;
        // No ORDER BY is used, so the tests check later entries with contains() instead of their
        // position.
        QSqlQuery rows = m_db->dm().exec(QStringLiteral("SELECT cznr FROM czrz"));
        while (rows.next())
            texts << rows.value(0).toString();
        return texts;
    }
    int logCount() { return int(logs().size()); }

    // Made in init and released in cleanup, so no test sees another's rows.
    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstActivityScreen)
#include "tst_activityscreen.moc"
