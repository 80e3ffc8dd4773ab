// The customer screen on the engine of the run: the listing, the public
// restriction, the type filter, publishing, deleting and the nested contacts.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/tfrmdispdef.h"
#include "crm/customers/customertreemodel.h"
#include "crm/customers/tfrmcusterman.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

using namespace orvo;
using namespace orvo::crm;

namespace {

// One seeded customer: its number, name, type, and the release value stored in sq.
struct Customer
{
    const char *idnum;
    const char *name;
    const char *type;
    const char *release;
};

// The first two names hold a quote, a percent sign, an underscore and a semicolon, all characters
// with meaning in SQL literals and LIKE patterns. Customer 3 is 未公开 and customer 4 has an empty
// release value.
const Customer customers[] = {
    {"000000000001", "南京华联'商贸'有限公司", "重点客户", "公开"},
    {"000000000002", "苏州100%_精工;有限公司", "一般客户", "公开"},
    {"000000000003", "杭州未公开科技", "重点客户", "未公开"},
    {"000000000004", "上海新客户", "重点客户", ""},
};

} // namespace

class TstCustomerScreen : public QObject
{
    Q_OBJECT
private slots:
    // The scripted messages are reset before each test, so queued answers and recorded messages
    // never carry over. The database is also new each time.
    void init()
    {
        m_messages = test::ScriptedMessages();
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', '重点客户'), ('02', '一般客户')"));
        for (const Customer &c : customers)
            dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, ctype, sq) VALUES (?, ?, ?, ?)"),
                    {QString::fromUtf8(c.idnum), QString::fromUtf8(c.name), QString::fromUtf8(c.type),
                     QString::fromUtf8(c.release)});
        // Customer 1's three contacts are inserted in the reverse of their name order, so the
        // tree's sorting becomes visible. Customer 2 has one contact.
        const QList<QStringList> linkers{{"000000000001", "0001", "赵六"},
                                         {"000000000001", "0002", "王五"},
                                         {"000000000001", "0003", "李四"},
                                         {"000000000002", "0004", "张三"}};
        for (const QStringList &l : linkers)
            dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES (?, ?, ?)"),
                    {l[0], l[1], l[2]});
        // The clerk operator is created and logged in. Each test grants its codes before building
        // the screen, because permissions() reads them at that moment.
        test::SeedOperator(dm, QStringLiteral("clerk"));
        dm.session.LoginOperator = QStringLiteral("clerk");
    }
    void cleanup() { m_db.reset(); }

    void publicRestrictionAppliesToEveryOpening()
    {
        // With only this code the listing holds 2 of the 4 customers, the two marked 公开. The 未公开
        // one and the one with an empty value stay out.
        grant({"1903001"});
        Tfrmcusterman screen(ScreenContext{m_db->dm(), m_messages, permissions()});
        // Every listing emits the record count text, so the spy's last entry is the current count.
        QSignalSpy count(&screen, &Tfrmcusterman::recordCountChanged);
        screen.FormCreate();
        QCOMPARE(count.last().first().toString(), QStringLiteral("共有：2条记录"));
        QVERIFY(!screen.commandAction(QStringLiteral("publish"))->isVisible());
        QVERIFY(!screen.commandAction(QStringLiteral("modify"))->isEnabled());
        QVERIFY(screen.commandAction(QStringLiteral("add"))->isEnabled());

        // A filter or query cannot reveal an unpublished customer.
        screen.btntypeChange(QStringLiteral("重点客户"));
        // Of the three 重点客户 customers only customer 1 is published, so the filter leaves one.
        QCOMPARE(count.last().first().toString(), QStringLiteral("共有：1条记录"));
        screen.showOnlyCustomer(QStringLiteral("000000000003"));
        // Asking directly for the unpublished customer 3 still lists nothing.
        QCOMPARE(count.last().first().toString(), QStringLiteral("共有：0条记录"));
    }

    void operatorWhoSeesAllGetsEverything()
    {
        // With these two codes all four customers are listed whatever their release value, and
        // publishing is shown and enabled.
        grant({"1903011", "1903008"});
        Tfrmcusterman screen(ScreenContext{m_db->dm(), m_messages, permissions()});
        QSignalSpy count(&screen, &Tfrmcusterman::recordCountChanged);
        screen.FormCreate();
        QCOMPARE(count.last().first().toString(), QStringLiteral("共有：4条记录"));
        QVERIFY(screen.commandAction(QStringLiteral("publish"))->isVisible());
        QVERIFY(screen.commandAction(QStringLiteral("publish"))->isEnabled());
    }

    void typeFilterWithAwkwardTextAndPublishing()
    {
        grant({"1903011"});
        TdmMain &dm = m_db->dm();
        // The new type's text holds a quote (doubled in this literal), a percent sign, an
        // underscore and a semicolon. Customer 4 is moved to it.
        dm.exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('03', 'A''s 100%_类;型')"));
        dm.exec(QStringLiteral("UPDATE custerminfo SET ctype = 'A''s 100%_类;型' WHERE idnum = '000000000004'"));
        Tfrmcusterman screen(ScreenContext{dm, m_messages, permissions()});
        QSignalSpy count(&screen, &Tfrmcusterman::recordCountChanged);
        screen.FormCreate();
        // The type box holds four entries while the table has three types.
        QCOMPARE(screen.btntype()->count(), 4);
        // The filter must match the text exactly, so the wildcard characters in it do not widen
        // the listing.
        screen.btntypeChange(QStringLiteral("A's 100%_类;型"));
        QCOMPARE(count.last().first().toString(), QStringLiteral("共有：1条记录"));

        // Publishing changes only the listed customers.
        m_messages.confirmAnswers << true;
        // Only customer 4 is listed, so publishing sets it to 公开. Customer 3 is outside the
        // listing and keeps 未公开.
        screen.btnrigthClick();
        const auto release = [&dm](const char *idnum) {
            return dm
                .selectValue(QStringLiteral("SELECT sq FROM custerminfo WHERE idnum = ?"), {QString::fromLatin1(idnum)})
                .toString();
        };
        QCOMPARE(release("000000000004"), QStringLiteral("公开"));
        QCOMPARE(release("000000000003"), QStringLiteral("未公开"));

        // 重点客户 now lists customers 1 and 3, since 4 moved to the new type. Unpublishing sets those
        // to 未公开, while customer 2, of another type, stays 公开.
        screen.btntypeChange(QStringLiteral("重点客户"));
        m_messages.confirmAnswers << true;
        screen.btnwgkClick();
        QCOMPARE(release("000000000001"), QStringLiteral("未公开"));
        QCOMPARE(release("000000000002"), QStringLiteral("公开"));
        // The last thing said is the confirmation question.
        QCOMPARE(m_messages.said.last().text, QStringLiteral("确信将这些用户信息未公开！确信？"));
    }

    void deletingACustomerWritesTheLogRow()
    {
        grant({"1903011", "1903003"});
        TdmMain &dm = m_db->dm();
        Tfrmcusterman screen(ScreenContext{dm, m_messages, permissions()});
        // An activity of customer 1, added before FormCreate, so the delete question has more than
        // contacts to name.
        dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('000000000001', '000000000001', '拜访')"));
        screen.FormCreate();
        // Row 0 is customer 1, the one with three contacts.
        screen.selectCustomer(0);
        // The scripted No answers the question, so nothing is removed.
        m_messages.confirmAnswers << false;
        screen.btndelClick(); // cancelled
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt(), 4);
        // The question names what goes with the customer.
        QCOMPARE(m_messages.said.last().text,
                 QStringLiteral("确认要删除当前的客户记录!\n它的 3 个联系人, 1 条活动记录将一并删除。"));

        m_messages.confirmAnswers << true;
        // Once confirmed, the customer goes with its three contacts and its activity. Customer 2's
        // contact stays, and the log row keeps the name's quotes unchanged.
        screen.btndelClick();
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt(), 3);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM linker")).toInt(), 1);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM cactive")).toInt(), 0);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT cznr FROM czrz")).toString(),
                 QStringLiteral("删除了客户信息:南京华联'商贸'有限公司"));
    }

    void customerNamedByOtherRecordsIsKept_data()
    {
        // statement inserts one record that refers to customer 1; named is the count text the
        // refusal must contain.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named");
        QTest::newRow("contract") << QStringLiteral("INSERT INTO contractinfo (idnum, custerm) VALUES ('000000000001', ?)")
                                  << QStringLiteral("1 份合同");
        QTest::newRow("sale") << QStringLiteral("INSERT INTO saleinfo (idnum, custerm) VALUES ('000000000001', ?)")
                              << QStringLiteral("1 张销售单");
        QTest::newRow("service") << QStringLiteral("INSERT INTO serviceinfo (idnum, custermer) VALUES ('000000000001', ?)")
                                 << QStringLiteral("1 条服务记录");
        QTest::newRow("fee") << QStringLiteral("INSERT INTO fareinfo (idnum, custermer) VALUES ('000000000001', ?)")
                             << QStringLiteral("1 条费用记录");
        // A fee of one of its activities, entered under another customer's name.
        QTest::newRow("fee of an activity")
            << QStringLiteral("INSERT INTO fareinfo (idnum, custermer, active) "
                              "SELECT '000000000001', '别的客户', idnum FROM cactive WHERE subject <> ?")
            << QStringLiteral("1 条费用记录");
    }

    void customerNamedByOtherRecordsIsKept()
    {
        QFETCH(QString, statement);
        QFETCH(QString, named);
        grant({"1903011", "1903003"});
        TdmMain &dm = m_db->dm();
        const QString name = QString::fromUtf8(customers[0].name);
        dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('000000000001', '000000000001', '拜访')"));
        // Every statement takes the customer's name as its only parameter.
        dm.exec(statement, {name});
        const auto customerCount = [&dm] { return dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt(); };

        Tfrmcusterman screen(ScreenContext{dm, m_messages, permissions()});
        screen.FormCreate();
        screen.selectCustomer(0);
        m_messages.confirmAnswers << true;
        screen.btndelClick();
        // Exactly one thing is said: a plain message naming what refers to the customer. No
        // confirmation question is asked, even though a Yes was queued.
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(m_messages.said.last().kind, QStringLiteral("message"));
        QVERIFY2(m_messages.said.last().text.contains(named), qPrintable(m_messages.said.last().text));
        QCOMPARE(customerCount(), 4);

        // The routine refuses it for every caller, and takes nothing along.
        bool refused = false;
        try {
            // Calling the routine directly, without the screen, must also fail with server text
            // saying it cannot delete.
            dm.callProcedure(QStringLiteral("deletecust"), {QString::fromUtf8(customers[0].idnum)});
        } catch (const DbError &error) {
            refused = error.serverText().contains(QStringLiteral("不能删除"));
        }
        QVERIFY(refused);
        QCOMPARE(customerCount(), 4);
        // All four contacts, the activity and the empty log show that the refused call removed
        // nothing.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM linker")).toInt(), 4);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM cactive")).toInt(), 1);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);
    }

    void customerDeletedElsewhereIsSaidSo()
    {
        grant({"1903011", "1903003"});
        TdmMain &dm = m_db->dm();
        Tfrmcusterman screen(ScreenContext{dm, m_messages, permissions()});
        screen.FormCreate();
        // Row 2 is customer 3, which is listed because this code grants the full listing.
        screen.selectCustomer(2);
        // The routine removes the customer while the screen still has it selected.
        dm.callProcedure(QStringLiteral("deletecust"), {QStringLiteral("000000000003")}); // another workstation
        m_messages.confirmAnswers << true;
        screen.btndelClick();
        // The screen reports the missing customer as info.
        QCOMPARE(m_messages.said.last().kind, QStringLiteral("info"));
        QVERIFY(m_messages.said.last().text.contains(QStringLiteral("不存在")));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt(), 3);
        // Neither the routine call nor the screen's attempt leaves a log row.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);
    }

    void contactsAreNestedSortedByName()
    {
        grant({"1903011"});
        Tfrmcusterman screen(ScreenContext{m_db->dm(), m_messages, permissions()});
        screen.FormCreate();
        screen.show();
        // A model of its own for the checker: the screen's view fetches rows
        // from inside the reset notifications it receives before the checker does.
        CustomerTreeModel checked(screen.dstgrid(), m_db->dm());
        // Failures found by the tester are reported as failures of this test.
        QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::QtTest);
        CustomerTreeModel *model = screen.gridModel();
        const QModelIndex first = model->index(0, 0);
        QVERIFY(model->hasChildren(first));
        screen.grid()->expand(first);
        // Under customer 1 the first child is a heading row, and the three contacts follow it.
        QCOMPARE(model->rowCount(first), 4); // heading + three
        QCOMPARE(model->index(0, 1, first).data().toString(), QStringLiteral("联系人"));
        QStringList names;
        for (int row = 1; row < 4; ++row)
            names << model->index(row, 1, first).data().toString();
        // The names come out sorted, the reverse of the linkid order they were inserted in.
        QCOMPARE(names, (QStringList{"李四", "王五", "赵六"}));

        // A contact row is current: the contact commands act on it, its customer is current.
        screen.selectLinker(0, 1);
        QCOMPARE(screen.dstgrid().value(QStringLiteral("idnum")).toString(), QStringLiteral("000000000001"));
        m_messages.confirmAnswers << true;
        screen.btndellinkerClick();
        QCOMPARE(
            m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM linker WHERE personname = '王五'")).toInt(), 0);
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT cznr FROM czrz")).toString(),
                 QStringLiteral("删除了客户联系人信息:王五"));
    }

    // After a save the tree keeps what was expanded and the saved row is current.
    void savesKeepThePlace()
    {
        grant({"1903011", "1903004", "1903005"});
        Tfrmcusterman screen(ScreenContext{m_db->dm(), m_messages, permissions()});
        screen.FormCreate();
        screen.show();
        QTreeView *grid = screen.grid();
        CustomerTreeModel *model = screen.gridModel();
        // Customer 0 stays expanded while customer 1 gets a new contact. The check below shows
        // that saving under another customer does not collapse it.
        grid->expand(model->index(0, 0));
        screen.selectCustomer(1);
        // The scripted dialog fills in the name and presses OK. The value returned here is what
        // the screen's dialog call receives.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtpersonname"))->setText(QStringLiteral("新人"));
            dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog.result();
        };
        screen.btnnewlinkerClick();
        QVERIFY(grid->isExpanded(model->index(0, 0)));
        // After the save, the current index sits under customer 1, on the new contact.
        QCOMPARE(model->customerRow(grid->currentIndex()), 1);
        const std::optional<QSqlRecord> current = model->linkerAt(grid->currentIndex());
        QVERIFY(current);
        QCOMPARE(current->value(QStringLiteral("personname")).toString(), QStringLiteral("新人"));

        // A contact modified elsewhere meanwhile: said so, nothing written, the place kept.
        screen.selectLinker(0, 0); // 李四
        // The tel change made outside the screen makes the coming save conflict.
        m_db->dm().exec(QStringLiteral("UPDATE linker SET tel = '1' WHERE personname = '李四'"));
        m_messages.dialogAnswers << [](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtpersonname"))->setText(QStringLiteral("李四四"));
            dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            // A failed save leaves the dialog open after OK. In that case the answer reports
            // Rejected, as if the user had cancelled.
            return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        };
        screen.btnmodlinkerClick();
        QCOMPARE(m_messages.said.last().text, QStringLiteral("该记录已被其他用户修改，请刷新后重试！"));
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM linker WHERE personname = '李四'")).toInt(),
                 1);
        // The current row is still 李四 under its old name.
        QCOMPARE(model->linkerAt(grid->currentIndex())->value(QStringLiteral("personname")).toString(),
                 QStringLiteral("李四"));
    }

    void displayChoiceShapesTheTree()
    {
        grant({"1903011"});
        Tfrmcusterman screen(ScreenContext{m_db->dm(), m_messages, permissions()});
        screen.FormCreate();
        const TDataSet &set = screen.dstgrid();
        // Column numbers come from the data set's field positions, which the header's logical
        // sections are compared with.
        const int idnum = set.fieldIndex(QStringLiteral("idnum"));
        const int custerm = set.fieldIndex(QStringLiteral("custerm"));
        const int sq = set.fieldIndex(QStringLiteral("sq"));
        QHeaderView *header = screen.grid()->header();
        // sq is hidden before any choice is made.
        QVERIFY(header->isSectionHidden(sq));

        // Starts true, so the check after the dialog proves that the dialog showed sq unticked.
        bool sqTicked = true;
        m_messages.dialogAnswers << [&](QDialog &dialog) {
            // A reference dynamic_cast throws std::bad_cast if the dialog shown is not a
            // TfrmDispDef.
            auto &define = dynamic_cast<TfrmDispDef &>(dialog);
            // Looks up a field's position in the dialog's list each time it is needed, since
            // moving a row shifts positions. Gives -1 when the name is absent.
            const auto rowOf = [&define](const QString &name) {
                const QList<DisplayField> shown = define.displayFields();
                for (int row = 0; row < shown.size(); ++row)
                    if (shown.at(row).name == name)
                        return row;
                return -1;
            };
            sqTicked = define.displayFields().at(rowOf(QStringLiteral("sq"))).visible;
            QListWidget *list = define.clbFields();
            list->item(rowOf(QStringLiteral("idnum")))->setCheckState(Qt::Unchecked);
            // Moving custerm to the top of the list asks for it as the grid's first column.
            list->model()->moveRow(QModelIndex(), rowOf(QStringLiteral("custerm")), QModelIndex(), 0);
            define.btnOK()->click();
            return define.result();
        };
        screen.btncustemClick();
        // The dialog ticks what the grid shows, and the grid shows what was chosen.
        QVERIFY(!sqTicked);
        // The chosen layout: idnum hidden, sq still hidden, custerm shown and first. It is checked
        // once after the dialog and again after a refresh.
        const auto chosenLayout = [&] {
            QVERIFY(header->isSectionHidden(idnum));
            QVERIFY(header->isSectionHidden(sq));
            QVERIFY(!header->isSectionHidden(custerm));
            QCOMPARE(header->logicalIndex(0), custerm);
        };
        chosenLayout();
        screen.btnrefreshClick();
        chosenLayout();
        // A label given to a field is the column's title, repainted at once.
        QSignalSpy titles(screen.grid()->model(), &QAbstractItemModel::headerDataChanged);
        // A label set on the data set must reach the grid model's header at once.
        screen.dstgrid().setFieldLabel(QStringLiteral("custerm"), QStringLiteral("客户"));
        QVERIFY(!titles.isEmpty());
        QCOMPARE(screen.grid()->model()->headerData(custerm, Qt::Horizontal).toString(), QStringLiteral("客户"));
    }

private:
    // Grants the codes to clerk. Call it before permissions(), which reads them.
    void grant(const QStringList &codes)
    {
        test::GrantCodes(m_db->dm(), QStringLiteral("clerk"), codes);
    }
    // Reads clerk's permissions as they stand at the moment of the call.
    Permissions permissions() { return Permissions::Read(m_db->dm(), QStringLiteral("clerk")); }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstCustomerScreen)
#include "tst_customerscreen.moc"
