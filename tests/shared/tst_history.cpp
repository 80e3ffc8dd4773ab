// The change history on the engine of the run: what the triggers record for a
// save through a dialog, an insert, a delete, a plain statement of another
// program and a rolled-back save; restoring through the screen's modify path;
// what an operator's own login may read and write; purging.
#include "admin/staff/tfrmdept.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/money.h"
#include "common/data/serverlogins.h"
#include "common/data/transaction.h"
#include "common/frame/navigator.h"
#include "common/kit/recordhistory.h"
#include "common/records/saving.h"
#include "common/widgets/moneyedit.h"
#include "crm/contracts/contractstore.h"
#include "crm/contracts/tcontractinfofrm.h"
#include "crm/activities/tfrmactionman.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/products/tfrmprodman.h"
#include "crm/sales/tfrmsaleman.h"
#include "shared/history/historystore.h"
#include "shared/operators/tfrmoperator.h"
#include "shared/history/tfrmhistory.h"
#include "shared/history/tfrmhistorybrowser.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>

using namespace orvo;
using namespace orvo::crm;
using namespace orvo::history;

namespace {

// Logins belong to the whole server, which other test programs share.
const QString Clerk = QStringLiteral("hclerk%1").arg(QCoreApplication::applicationPid() % 100000);
const QString Password = QStringLiteral("口令'h");

// Scans in list order and returns the first entry matching both op and field, or null when none
// matches. Since ReadRecordHistory lists newest first, the first match is the newest such change.
// The pointer points into `entries`, so it is usable only while that list lives unchanged.
const HistoryEntry *findEntry(const QList<HistoryEntry> &entries, const QString &op, const QString &field)
{
    for (const HistoryEntry &entry : entries) {
        if (entry.op == op && entry.field == field)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Each test runs against a fresh TestDatabase. m_db->dm() is the administrative connection that
// seeds, grants and counts. m_op is the client connection the operator works through, opened with
// the clerk's own login on PostgreSQL. otherConnection() stands for a foreign program. Tests read
// history through m_op and count rows through m_db, so the two views can be told apart.
class TstHistory : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test. It builds the database, the clerk's login, the operator, the clerk's
    // connection and one contract, in that order, and then stores the contract's key in Number for
    // the test to use.
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        // A role of the same name left on the shared server is removed first, so Add starts from
        // no such login.
        if (postgres())
            dropClerk();
        if (postgres())
            ServerLogins(dm).Add(Clerk, Password);
        // These four codes must stay equal to the ones permissions() grants on the client side, or
        // the client and the server would disagree about what the clerk may do.
        test::SeedOperator(dm, Clerk, {"1901001", "1907001", "1907002", "1907003"});
        // Only on PostgreSQL does this connection differ from m_db's in its login. On SQLite it
        // opens the same file with the same parameters.
        m_op = std::make_unique<TdmMain>();
        ConnectionParams params = m_db->params();
        if (postgres()) {
            params.user = Clerk;
            params.password = Password;
        }
        m_op->open(params);
        // The tests expect Clerk as the recorded login on both engines. On SQLite there is no
        // server login to supply it, so the client session has to carry the name.
        m_op->session.LoginOperator = Clerk;
        // m_messages is a member, so queued answers and said messages from the previous test are
        // dropped here.
        m_messages = test::ScriptedMessages();
        // Stored as the dialog stores it, so that a save changes only what is typed.
        ContractValues values;
        values.subject = QStringLiteral("年度供货");
        values.jf = QStringLiteral("本公司");
        values.yf = QStringLiteral("华联");
        values.custerm = QStringLiteral("华联商贸");
        values.linker = QStringLiteral("李一");
        values.signdate = QDate(2026, 3, 2);
        values.allm = *Money::parse(QStringLiteral("100"));
        // InsertContract fills values.idnum, which is read back on the next line. The contract is
        // inserted through the administrative connection, not the clerk's.
        QVERIFY(InsertContract(dm, m_messages, values));
        Number = values.idnum;
    }
    // Teardown runs in dependency order. The clerk's client connection and every "other_"
    // connection are closed before the clerk's role is dropped, and m_db is released last because
    // dropClerk needs it.
    void cleanup()
    {
        m_op.reset();
        // Only connections made by otherConnection() carry the "other_" prefix. Each one is closed
        // before removeDatabase so no open handle is left under the name.
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QLatin1String("other_"))) {
                QSqlDatabase::database(name).close();
                QSqlDatabase::removeDatabase(name);
            }
        }
        if (postgres() && m_db)
            dropClerk();
        m_db.reset();
    }

    // One save through the dialog: exactly the two fields typed, old and new,
    // by the operator who saved, as one unit of work.
    void dialogSaveRecordsChangedFields()
    {
        // Entries whose id is greater than this count are taken as the ones this save wrote.
        const qint64 before = entryCount();
        auto screen = openContracts();
        // The answer is queued before the click because the modify dialog opens and is answered
        // inside btnmodClick. The lambda types a new subject and amount, presses OK and hands back
        // the dialog's result.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtsubject"))->setText(QStringLiteral("年度供货合同"));
            dialog.findChild<MoneyEdit *>(QStringLiteral("edtallm"))->setText(QStringLiteral("250.5"));
            static_cast<TContractinfoFrm &>(dialog).OKBtn()->click();
            return dialog.result();
        };
        screen->btnmodClick();
        // The history is read through the clerk's connection, the same way the operator's own
        // screens read it.
        const QList<HistoryEntry> all = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, Number);
        QList<HistoryEntry> saved;
        for (const HistoryEntry &entry : all) {
            if (entry.id > before)
                saved << entry;
        }
        QStringList fields;
        for (const HistoryEntry &entry : saved) {
            fields << entry.field;
            QCOMPARE(entry.op, QStringLiteral("U"));
            QCOMPARE(entry.login, Clerk);
            // Every entry of one save must share the unit of the first, which is what makes the
            // save a single unit of work.
            QCOMPARE(entry.unit, saved.first().unit);
        }
        // The order of entries within a unit is not relied on, so the field names are sorted
        // before comparing against exactly two.
        fields.sort();
        QCOMPARE(fields, (QStringList{QStringLiteral("allm"), QStringLiteral("subject")}));
        const HistoryEntry *subject = findEntry(saved, QStringLiteral("U"), QStringLiteral("subject"));
        QCOMPARE(subject->oldValue.toString(), QStringLiteral("年度供货"));
        QCOMPARE(subject->newValue.toString(), QStringLiteral("年度供货合同"));
        const HistoryEntry *amount = findEntry(saved, QStringLiteral("U"), QStringLiteral("allm"));
        // The amounts are compared as Money values rather than as text, so "250.5" matches however
        // the stored field spells it.
        QCOMPARE(Money::fromField(amount->oldValue), Money::parse(QStringLiteral("100")));
        QCOMPARE(Money::fromField(amount->newValue), Money::parse(QStringLiteral("250.5")));
        QCOMPARE(GroupByUnit(saved).size(), 1);
        QVERIFY(!saved.first().time.isNull());
    }

    // An insert records the values given, a delete the values the row had.
    void insertAndDelete()
    {
        ContractValues values;
        values.subject = QStringLiteral("新合同");
        values.allm = *Money::parse(QStringLiteral("7"));
        // The insert goes through the clerk's connection, so its entries must name Clerk.
        QVERIFY(InsertContract(*m_op, m_messages, values));
        const QList<HistoryEntry> added = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, values.idnum);
        const HistoryEntry *subject = findEntry(added, QStringLiteral("I"), QStringLiteral("subject"));
        QVERIFY(subject);
        // An insert has no old value. Only the new one is recorded.
        QVERIFY(subject->oldValue.isNull());
        QCOMPARE(subject->newValue.toString(), QStringLiteral("新合同"));
        QCOMPARE(subject->login, Clerk);
        QVERIFY(findEntry(added, QStringLiteral("I"), QStringLiteral("idnum")));
        // dealdate was never set. Its NULL produces no entry, while every column that was given a
        // value does.
        QVERIFY2(!findEntry(added, QStringLiteral("I"), QStringLiteral("dealdate")), "a NULL is no change");

        // Only idnum and subject are put into the record handed to DeleteContract. The deleted
        // entry's old value is still expected to come from the stored row.
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("idnum"), QMetaType(QMetaType::QString)));
        row.append(QSqlField(QStringLiteral("subject"), QMetaType(QMetaType::QString)));
        row.setValue(0, values.idnum);
        row.setValue(1, values.subject);
        QVERIFY(DeleteContract(*m_op, m_messages, row));
        const QList<HistoryEntry> gone = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, values.idnum);
        const HistoryEntry *deleted = findEntry(gone, QStringLiteral("D"), QStringLiteral("subject"));
        QVERIFY(deleted);
        QCOMPARE(deleted->oldValue.toString(), QStringLiteral("新合同"));
        QVERIFY(deleted->newValue.isNull());
        QCOMPARE(gone.first().op, QStringLiteral("D")); // newest first
    }

    // A plain statement of another program is recorded too: on the server
    // with its login, in the file without one (it has no logins).
    void otherProgramIsRecorded()
    {
        // On PostgreSQL this is the clerk's own login outside the client; on SQLite it is a bare
        // connection to the same file.
        QSqlDatabase other = otherConnection();
        QSqlQuery query(other);
        QVERIFY2(query.exec(QStringLiteral("UPDATE contractinfo SET bz = '脚本改的' WHERE idnum = '%1'").arg(Number)),
                 qPrintable(query.lastError().text()));
        const QList<HistoryEntry> entries = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, Number);
        const HistoryEntry *bz = findEntry(entries, QStringLiteral("U"), QStringLiteral("bz"));
        QVERIFY(bz);
        QCOMPARE(bz->newValue.toString(), QStringLiteral("脚本改的"));
        QCOMPARE(bz->login, postgres() ? Clerk : QString());
        // LoginCaption shows an empty login as "（其它程序）" and shows any other login as itself.
        QCOMPARE(LoginCaption(bz->login), postgres() ? Clerk : QStringLiteral("（其它程序）"));
        // The client's next save is its own again.
        m_op->exec(QStringLiteral("UPDATE contractinfo SET bz = '客户端改的' WHERE idnum = ?"), {Number});
        const QList<HistoryEntry> after = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, Number);
        QCOMPARE(after.first().newValue.toString(), QStringLiteral("客户端改的"));
        QCOMPARE(after.first().login, Clerk);
    }

    // Both statements run inside a Transaction that leaves its block without a commit. The count
    // taken through the administrative connection must come back to where it started, so neither
    // the update's nor the insert's history rows may survive.
    void rolledBackSaveLeavesNothing()
    {
        const qint64 before = entryCount();
        {
            Transaction transaction(*m_op);
            m_op->exec(QStringLiteral("UPDATE contractinfo SET subject = '不算数' WHERE idnum = ?"), {Number});
            m_op->exec(QStringLiteral("INSERT INTO contractinfo (idnum, subject) VALUES ('K2', '不算数')"));
        }
        QCOMPARE(entryCount(), before);
    }

    // The screen's popup asks for the record's history; "恢复此值" writes the
    // old value with the screen's modify statement and log text, and is
    // itself a change in the history.
    void restoreThroughModifyPath()
    {
        // This gives the record an update entry whose old value is the original subject "年度供货" and
        // whose new value is "改错了", the line the dialog will restore.
        m_op->exec(QStringLiteral("UPDATE contractinfo SET subject = '改错了' WHERE idnum = ?"), {Number});
        Navigator navigator;
        std::optional<RecordHistoryRequest> asked;
        // The jump handler only captures the request, so the test can check what the screen asked
        // for without opening another screen.
        navigator.registerJump(Jumps::RecordHistory,
                               [&asked](const QVariant &argument) { asked = argument.value<RecordHistoryRequest>(); });
        auto screen = openContracts(&navigator);
        QAction *item = screen->popup()->findChild<QAction *>(QStringLiteral("history"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(asked);
        QCOMPARE(asked->key, Number);
        QCOMPARE(asked->headings.value(QStringLiteral("subject")), QStringLiteral("主题"));

        // The dialog is built from the captured request and the clerk's client permissions, which
        // include the modify code the contract screen names.
        TfrmHistory dialog(*m_op, m_messages, permissions(), *asked);
        // Every line names the field whose values it shows.
        for (int u = 0; u < dialog.tree()->topLevelItemCount(); ++u) {
            QTreeWidgetItem *unit = dialog.tree()->topLevelItem(u);
            for (int f = 0; f < unit->childCount(); ++f) {
                dialog.tree()->setCurrentItem(unit->child(f));
                QVERIFY(dialog.currentEntry());
                QCOMPARE(unit->child(f)->text(0), asked->headings.value(dialog.currentEntry()->field));
                QCOMPARE(unit->child(f)->text(3), ValueText(dialog.currentEntry()->newValue, asked->formats.value(
                                                                  dialog.currentEntry()->field, FieldFormat::Plain)));
            }
        }
        // subjectLine also moves the current item while it searches, which is why the line is
        // selected again before the button's state is checked.
        QTreeWidgetItem *line = subjectLine(dialog, QStringLiteral("年度供货"));
        QVERIFY(line);
        QCOMPARE(line->text(0), QStringLiteral("主题"));
        dialog.tree()->setCurrentItem(line);
        QVERIFY(dialog.restoreButton()->isEnabled());
        // The restore asks for confirmation first, and this queued true answers it.
        m_messages.confirmAnswers << true;
        // The restore must write exactly one log row, using the screen's log text.
        const int logsBefore = logCount();
        dialog.restoreButton()->click();
        // The value is read through the administrative connection, so the check does not depend on
        // the clerk's view.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT subject FROM contractinfo WHERE idnum = ?"), {Number}).toString(),
                 QStringLiteral("年度供货"));
        QCOMPARE(logCount(), logsBefore + 1);
        // The open contract screen is refreshed and shows the restored subject.
        QCOMPARE(screen->dstgrid().value(QStringLiteral("subject")).toString(), QStringLiteral("年度供货"));
        const QList<HistoryEntry> entries = ReadRecordHistory(*m_op, {QStringLiteral("contractinfo")}, Number);
        // The restore is itself recorded. It is the newest entry, going from "改错了" back to "年度供货"
        // under the clerk's login.
        QCOMPARE(entries.first().field, QStringLiteral("subject"));
        QCOMPARE(entries.first().oldValue.toString(), QStringLiteral("改错了"));
        QCOMPARE(entries.first().newValue.toString(), QStringLiteral("年度供货"));
        QCOMPARE(entries.first().login, Clerk);
        // The dialog shows the restore as the newest change.
        QCOMPARE(dialog.tree()->topLevelItem(0)->child(0)->text(3), QStringLiteral("年度供货"));
    }

    // The two-level screens and the product-type tree ask for the record the
    // cursor is on: an activity (or, on a customer row, the customer, read
    // only), a sales document with its lines, restorable except its total,
    // which the lines make, a product type, a department, an operator.
    void treesAndTwoLevelScreensAskForTheFocusedRecord()
    {
        // The rows are seeded through the administrative connection: one customer with one
        // activity, and one sales document.
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm) VALUES ('000000000001', '华联商贸')"));
        dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('A1', '000000000001', '拜访')"));
        dm.exec(QStringLiteral("INSERT INTO saleinfo (idnum, subject, custerm, sucess) VALUES ('S1', '办公电脑', '华联商贸', 0)"));
        Navigator navigator;
        std::optional<RecordHistoryRequest> asked;
        navigator.registerJump(Jumps::RecordHistory,
                               [&asked](const QVariant &argument) { asked = argument.value<RecordHistoryRequest>(); });
        // These screens run on the administrative connection, with "sa" and no codes.
        const ScreenContext context{dm, m_messages, Permissions::Granting(QStringLiteral("sa"), {}), &navigator};
        const auto askHistory = [&asked](const ListScreen &screen) {
            asked.reset();
            QAction *item = screen.popup()->findChild<QAction *>(QStringLiteral("history"));
            QVERIFY(item && item->isEnabled());
            item->trigger();
            QVERIFY(asked);
        };

        Tfrmactionman activities(context);
        activities.FormCreate();
        // Top-level row 0 is the customer row, so the request is for custerminfo. An empty
        // modifyCode means the dialog is read only.
        activities.grid()->setCurrentIndex(activities.gridModel()->index(0, 0));
        askHistory(activities);
        QCOMPARE(asked->tables.first(), QStringLiteral("custerminfo"));
        QCOMPARE(asked->key, QStringLiteral("000000000001"));
        QVERIFY(asked->modifyCode.isEmpty());
        const QModelIndex customer = activities.gridModel()->index(0, 0);
        activities.grid()->expand(customer);
        // Selecting a row under the expanded customer asks for the activity itself, with the
        // activity screen's modify code and headings.
        activities.grid()->setCurrentIndex(activities.gridModel()->index(1, 0, customer));
        askHistory(activities);
        QCOMPARE(asked->tables, QStringList{QStringLiteral("cactive")});
        QCOMPARE(asked->key, QStringLiteral("A1"));
        QCOMPARE(asked->modifyCode, QStringLiteral("1904002"));
        QCOMPARE(asked->headings.value(QStringLiteral("subject")), QStringLiteral("活动主题"));

        Tfrmsaleman sales(context);
        sales.FormCreate();
        sales.grid()->setCurrentIndex(sales.gridModel()->index(0, 0));
        askHistory(sales);
        // A sales document asks for its header table and its lines table together.
        QCOMPARE(asked->tables, (QStringList{QStringLiteral("saleinfo"), QStringLiteral("saleinfodetail")}));
        QCOMPARE(asked->key, QStringLiteral("S1"));
        QCOMPARE(asked->modifyCode, QStringLiteral("1908002"));
        QVERIFY(asked->restorableColumns.contains(QStringLiteral("subject")));
        // The header's total is left out of the restorable columns, while subject stays
        // restorable.
        QVERIFY(!asked->restorableColumns.contains(QStringLiteral("allm")));
        // The lines read with their own headings and formats, not the header's.
        QCOMPARE(asked->headingOf(QStringLiteral("saleinfo"), QStringLiteral("subject")), QStringLiteral("销售主题"));
        QCOMPARE(asked->headingOf(QStringLiteral("saleinfodetail"), QStringLiteral("prodname")), QStringLiteral("产品名称"));
        QCOMPARE(asked->formatOf(QStringLiteral("saleinfodetail"), QStringLiteral("price")), FieldFormat::Money);
        // A column with no heading of its own is shown under its column name.
        QCOMPARE(asked->headingOf(QStringLiteral("saleinfodetail"), QStringLiteral("idnum")), QStringLiteral("idnum"));

        // A product type, from the type tree's own popup.
        dm.exec(QStringLiteral("INSERT INTO prodtype (idnum, typename) VALUES ('001', '打印机')"));
        Tfrmprodman products(context);
        products.FormCreate();
        // The type tree's first row is a root, and the inserted type is its first child.
        const QModelIndex root = products.tree()->model()->index(0, 0);
        products.tree()->setCurrentIndex(products.tree()->model()->index(0, 0, root));
        asked.reset();
        QAction *typeItem = nullptr;
        // The type tree's popup is the menu other than the grid's popup that also carries a
        // "history" action. The loop keeps the last such menu it finds.
        for (QMenu *menu : products.findChildren<QMenu *>()) {
            if (menu != products.popup() && menu->findChild<QAction *>(QStringLiteral("history")))
                typeItem = menu->findChild<QAction *>(QStringLiteral("history"));
        }
        QVERIFY(typeItem);
        typeItem->trigger();
        QVERIFY(asked);
        QCOMPARE(asked->tables, QStringList{QStringLiteral("prodtype")});
        QCOMPARE(asked->key, QStringLiteral("001"));
        QCOMPARE(asked->modifyCode, QStringLiteral("1902002"));
        QCOMPARE(asked->headingOf(QStringLiteral("prodtype"), QStringLiteral("typename")), QStringLiteral("目录名称"));

        // A department, from the department tree's popup, restored as the rename writes it.
        dm.exec(QStringLiteral("INSERT INTO xtsydw (dwmc) VALUES ('华联商贸')"));
        dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部')"));
        // The organisation row from xtsydw is the tree's root, and the inserted department is its
        // first child.
        admin::Tfrmdept departments(context);
        departments.FormCreate();
        const QModelIndex organisation = departments.model()->index(0, 0);
        departments.tvwdept()->setCurrentIndex(departments.model()->index(0, 0, organisation));
        askHistory(departments);
        QCOMPARE(asked->tables, QStringList{QStringLiteral("bmjl")});
        QCOMPARE(asked->key, QStringLiteral("01"));
        // The department is keyed by bmbh, so the request names that column instead of relying on
        // idnum.
        QCOMPARE(asked->keyColumn, QStringLiteral("bmbh"));
        QCOMPARE(asked->modifyCode, QStringLiteral("2001001"));
        QCOMPARE(asked->restorableColumns, QStringList{QStringLiteral("bmmc")});

        // An operator with his permission codes, from the operator grid's popup, read only.
        TfrmOperator operators(context);
        asked.reset();
        QAction *operatorItem = nullptr;
        for (QMenu *menu : operators.findChildren<QMenu *>()) {
            if (QAction *item = menu->findChild<QAction *>(QStringLiteral("history")))
                operatorItem = item;
        }
        QVERIFY(operatorItem);
        operatorItem->trigger();
        QVERIFY(asked);
        QCOMPARE(asked->tables, (QStringList{QStringLiteral("czyjl"), QStringLiteral("czyqx")}));
        QVERIFY(!asked->key.isEmpty());
        QVERIFY(asked->modifyCode.isEmpty());
    }

    // Without the modify code nothing is restored: the client refuses, and on
    // the server so does the database when the client is bypassed.
    void restoreNeedsTheModifyCode()
    {
        // The clerk makes a wrong change. Then code 1907002 is taken away in the database, so only
        // the client still believes the clerk holds it.
        m_op->exec(QStringLiteral("UPDATE contractinfo SET subject = '改错了' WHERE idnum = ?"), {Number});
        m_db->dm().exec(QStringLiteral("DELETE FROM czyqx WHERE qxbh = '1907002'"));
        // The request is built the way the contract screen builds it, with the contract records'
        // editable columns and texts, so RestoreValue can be called directly without a screen.
        RecordHistoryRequest request{{QStringLiteral("contractinfo")}, Number, Number};
        request.modifyCode = QStringLiteral("1907002");
        request.keyColumn = QStringLiteral("idnum");
        request.restorableColumns = ContractRecords().editedColumns;
        request.failureText = ContractRecords().updateFailed;
        request.goneText = ContractRecords().updateFailed;
        request.logText = ContractRecords().updateLog;
        const QList<HistoryEntry> entries = ReadRecordHistory(*m_op, request.tables, Number);
        const HistoryEntry *subject = findEntry(entries, QStringLiteral("U"), QStringLiteral("subject"));
        QVERIFY(subject);

        // A client holding only 1901001 disables the restore button, and RestoreValue refuses with
        // the quoted message before anything is written.
        const Permissions without = Permissions::Granting(Clerk, {QStringLiteral("1901001")});
        TfrmHistory dialog(*m_op, m_messages, without, request);
        dialog.tree()->setCurrentItem(subjectLine(dialog, QStringLiteral("年度供货")));
        QVERIFY(!dialog.restoreButton()->isEnabled());
        QVERIFY(!RestoreValue(*m_op, m_messages, without, request, *subject));
        QCOMPARE(m_messages.said.last().text, QStringLiteral("没有修改的权限，不能恢复此值！"));
        // On the server the grant row was deleted, so a client claiming 1907002 still fails.
        // SQLite has no such check, so this part runs only on PostgreSQL.
        if (postgres()) {
            // A client that claims the code is refused by the server.
            const Permissions claimed = Permissions::Granting(Clerk, {QStringLiteral("1907002")});
            QVERIFY(!RestoreValue(*m_op, m_messages, claimed, request, *subject));
        }
        // After both refusals the subject is still the wrong value.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT subject FROM contractinfo WHERE idnum = ?"), {Number}).toString(),
                 QStringLiteral("改错了"));
        // Nor is any other column than the dialog's, nor an insert's value.
        const Permissions with = Permissions::Granting(Clerk, {QStringLiteral("1907002")});
        HistoryEntry key = *subject;
        key.field = QStringLiteral("idnum");
        QVERIFY(!RestoreRefusal(with, request, key).isEmpty());
        HistoryEntry inserted = *subject;
        inserted.op = QStringLiteral("I");
        QVERIFY(!RestoreRefusal(with, request, inserted).isEmpty());
    }

    // An operator's own login, with no client in the way.
    void operatorCannotWriteHistory_data()
    {
        // Each row is a statement the clerk's own login sends straight to the server. Every one
        // must fail and leave the history count unchanged.
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << QStringLiteral(
            "INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field) "
            "VALUES (1, '2020-01-01', 'x', 'contractinfo', 'K1', 'U', 'subject')");
        QTest::newRow("update") << QStringLiteral("UPDATE orvo_history SET newvalue = '假的'");
        QTest::newRow("delete") << QStringLiteral("DELETE FROM orvo_history");
        QTest::newRow("truncate") << QStringLiteral("TRUNCATE orvo_history");
        QTest::newRow("turn the trigger off") << QStringLiteral("ALTER TABLE contractinfo DISABLE TRIGGER orvo_history");
        QTest::newRow("turn the row rules off") << QStringLiteral("ALTER TABLE orvo_history DISABLE ROW LEVEL SECURITY");
        QTest::newRow("change what is kept") << QStringLiteral("DELETE FROM orvo_history_tables");
        // The purge function is called without code 2001005 being granted.
        QTest::newRow("purge without 2001005") << QStringLiteral("SELECT orvo_purge_history('2999-01-01', 'x', 'y')");
    }
    void operatorCannotWriteHistory()
    {
        // On SQLite any connection to the file can write anything, so there is nothing for this
        // test to prove.
        if (!postgres())
            QSKIP("an embedded file is no boundary");
        QFETCH(QString, sql);
        // The count is taken through the administrative connection, so it sees every row whatever
        // the clerk may read.
        const qint64 before = entryCount();
        QSqlQuery query(otherConnection());
        QVERIFY2(!query.exec(sql), "the server accepted it");
        QCOMPARE(entryCount(), before);
    }

    // Read as the screens' rights allow: a table's history with its screen's
    // code, an unpublished customer's only with 1903011.
    void operatorReadsWhatHisRightsAllow()
    {
        if (!postgres())
            QSKIP("an embedded file is no boundary");
        TdmMain &dm = m_db->dm();
        // C1 is published ("公开") and C2 is not ("未公开"). The check follows the sq value currently
        // stored.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('C1', '公开的', '公开'), "
                               "('C2', '未公开的', '未公开')"));
        // A contact of C2, so its history rows carry C2 as custkey.
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('C2', '0002', '李')"));
        // Counts the history rows the clerk's own login can see under the given condition. A
        // failing query aborts the run, so an error can never pass as zero visible rows.
        const auto seen = [this](const char *condition) {
            QSqlQuery query(otherConnection());
            if (!query.exec(QStringLiteral("SELECT count(*) FROM orvo_history WHERE %1").arg(QLatin1String(condition))))
                qFatal("%s", qPrintable(query.lastError().text()));
            query.next();
            return query.value(0).toInt();
        };
        // With only the seeded codes, the contract history is visible while the customer tables'
        // history is not.
        QVERIFY(seen("tablename = 'contractinfo'") > 0);
        QCOMPARE(seen("tablename IN ('custerminfo', 'linker')"), 0); // no customer screen
        // After 1901002 is granted, the published customer's history becomes visible, but nothing
        // tied to the unpublished C2 does.
        grant({"1901002"});
        QVERIFY(seen("recordkey = 'C1'") > 0);
        QCOMPARE(seen("custkey = 'C2'"), 0); // unpublished: neither the customer nor his contact
        grant({"1903011"});
        QVERIFY(seen("custkey = 'C2' AND tablename = 'linker'") > 0);
        // With 1903011 gone again, C2's contact becomes visible only because C2 is published.
        // Unpublishing C2 hides it again, so the row rules read the customer's current sq.
        m_db->dm().exec(QStringLiteral("DELETE FROM czyqx WHERE qxbh = '1903011'"));
        dm.exec(QStringLiteral("UPDATE custerminfo SET sq = '公开' WHERE idnum = 'C2'"));
        QVERIFY(seen("custkey = 'C2' AND tablename = 'linker'") > 0); // published now
        dm.exec(QStringLiteral("UPDATE custerminfo SET sq = '未公开' WHERE idnum = 'C2'"));
        QCOMPARE(seen("custkey = 'C2'"), 0);
        // The client's list of readable tables follows the same codes.
        const QStringList readable = ReadableTables(*m_op, Permissions::Granting(Clerk, {QStringLiteral("1901001")}));
        QCOMPARE(readable, QStringList{QStringLiteral("contractinfo")});
    }

    // Purging needs the log-clearing right and leaves a log row.
    void purgeIsCheckedAndLogged()
    {
        // Starts at -1 so that a call which fails to set it cannot pass the comparisons with 0 and
        // before.
        qint64 removed = -1;
        if (postgres()) {
            // Only the server refuses a purge without 2001005. On SQLite the call would succeed
            // and empty the history, so this check runs on PostgreSQL only.
            QVERIFY(!PurgeHistory(*m_op, m_messages, QDate::currentDate().addDays(1), removed));
            QCOMPARE(m_messages.said.last().text, QStringLiteral("清除修改历史失败！"));
        }
        grant({"2001005"});
        const qint64 before = entryCount();
        QVERIFY(before > 0);
        // Every entry was written today, so a cutoff of yesterday removes none of them.
        QVERIFY(PurgeHistory(*m_op, m_messages, QDate::currentDate().addDays(-1), removed));
        QCOMPARE(removed, qint64(0));
        QCOMPARE(entryCount(), before);
        // A cutoff of tomorrow removes every entry, and removed reports how many. For example,
        // with before = 5, removed is 5 and the count drops to 0.
        QVERIFY(PurgeHistory(*m_op, m_messages, QDate::currentDate().addDays(1), removed));
        QCOMPARE(removed, before);
        QCOMPARE(entryCount(), qint64(0));
        // The '%' before 以前 is a LIKE wildcard standing for the date, and arg() fills only %1.
        // With before = 5 the pattern is "清除修改历史：%以前，共5条", and exactly one log row by the clerk
        // must match it.
        QCOMPARE(m_db->dm()
                     .selectValue(QStringLiteral("SELECT count(*) FROM czrz WHERE czy = ? AND cznr LIKE ?"),
                                  {Clerk, QStringLiteral("清除修改历史：%以前，共%1条").arg(before)})
                     .toInt(),
                 1);
    }

    // The maintenance client's view: filtered by table and operator.
    void wholeHistoryFilters()
    {
        // The administrative insert sets two non-null columns, which yields the two bmjl insert
        // entries counted below.
        m_db->dm().exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部')"));
        // This is the clerk's only change in this test, since the contract in init was inserted
        // through the administrative connection.
        m_op->exec(QStringLiteral("UPDATE contractinfo SET bz = 'x' WHERE idnum = ?"), {Number});
        const Permissions admin = Permissions::Granting(QStringLiteral("sa"), {});
        TfrmHistoryBrowser browser(m_db->dm(), m_messages, admin);
        browser.FormCreate();
        const int all = browser.dstgrid().recordCount();
        QVERIFY(all > 2);
        // The filter's first field is the login, the second the table, and the third a date. A
        // third field of tomorrow leaves no rows, so it acts as the lower bound.
        browser.setFilter({Clerk, QString(), {}, {}});
        browser.btnqryClick();
        QCOMPARE(browser.dstgrid().recordCount(), 1);
        QCOMPARE(browser.dstgrid().value(QStringLiteral("field")).toString(), QStringLiteral("bz"));
        browser.setFilter({QString(), QStringLiteral("bmjl"), {}, {}});
        browser.btnqryClick();
        QCOMPARE(browser.dstgrid().recordCount(), 2);
        // nr shows "部门" for bmjl rows.
        QCOMPARE(browser.dstgrid().value(QStringLiteral("nr")).toString(), QStringLiteral("部门"));
        browser.setFilter({QString(), QString(), QDate::currentDate().addDays(1), {}});
        browser.btnqryClick();
        QCOMPARE(browser.dstgrid().recordCount(), 0);
        // None of the queries may have shown any message.
        QCOMPARE(m_messages.said.size(), 0);
    }

    // Every column of a kept table is named in its SQLite triggers, so a new
    // column cannot slip past the generator.
    void sqliteTriggersCoverEveryColumn()
    {
        // On PostgreSQL a trigger takes the whole row, so it has no per-column list to check.
        if (postgres())
            QSKIP("PostgreSQL reads the row as a whole");
        TdmMain &dm = m_db->dm();
        QSqlQuery tables = dm.exec(QStringLiteral("SELECT table_name FROM orvo_history_tables"));
        int checked = 0;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            const QString trigger = dm.selectValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                                                                  "AND name = ?"),
                                                   {QStringLiteral("orvo_history_%1_update").arg(table)})
                                        .toString();
            QSqlQuery columns = dm.exec(QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {table});
            while (columns.next()) {
                const QString column = columns.value(0).toString();
                QVERIFY2(trigger.contains(QStringLiteral("'%1' AS f").arg(column)), qPrintable(table + '.' + column));
                ++checked;
            }
        }
        // A lower bound of checked columns ensures the loops really ran over the kept tables.
        QVERIFY(checked > 100);
    }

private:
    bool postgres() const { return test::TestEngine() == Engine::PostgreSQL; }
    // Grants go through the administrative connection, which writes the clerk's codes in the
    // database.
    void grant(const QStringList &codes) { test::GrantCodes(m_db->dm(), Clerk, codes); }
    // The client-side permissions match the four codes seeded in init, so the client and the
    // server agree.
    Permissions permissions() const
    {
        return Permissions::Granting(Clerk, {QStringLiteral("1901001"), QStringLiteral("1907001"),
                                             QStringLiteral("1907002"), QStringLiteral("1907003")});
    }
    // The count is taken through the administrative connection so that the clerk's row rules on
    // PostgreSQL do not shrink it.
    qint64 entryCount() { return m_db->dm().selectValue(QStringLiteral("SELECT count(*) FROM orvo_history")).toLongLong(); }
    int logCount() { return m_db->dm().selectValue(QStringLiteral("SELECT count(*) FROM czrz")).toInt(); }
    // The contract screen runs on the clerk's connection with the clerk's permissions. The
    // navigator may be null when no test needs its jumps.
    std::unique_ptr<Tfrmcontractman> openContracts(const Navigator *navigator = nullptr)
    {
        auto screen = std::make_unique<Tfrmcontractman>(ScreenContext{*m_op, m_messages, permissions(), navigator});
        screen->FormCreate();
        screen->show();
        return screen;
    }
    // The line of a change of the subject whose old value is `old`.
    static QTreeWidgetItem *subjectLine(TfrmHistory &dialog, const QString &old)
    {
        for (int u = 0; u < dialog.tree()->topLevelItemCount(); ++u) {
            QTreeWidgetItem *unit = dialog.tree()->topLevelItem(u);
            for (int f = 0; f < unit->childCount(); ++f) {
                const HistoryEntry *entry = nullptr;
                dialog.tree()->setCurrentItem(unit->child(f));
                entry = dialog.currentEntry();
                if (entry && entry->field == QLatin1String("subject") && entry->op == QLatin1String("U")
                    && entry->oldValue.toString() == old)
                    return unit->child(f);
            }
        }
        return nullptr;
    }
    // Another program: the operator's own login on the server, a plain
    // connection to the file on SQLite.
    QSqlDatabase otherConnection()
    {
        // The name is fixed per clerk, so later calls within one test reuse the open connection
        // until cleanup removes it.
        const QString name = QStringLiteral("other_%1").arg(Clerk);
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        const ConnectionParams params = m_db->params();
        // The driver follows the engine under test: the clerk's own login on PostgreSQL, the test
        // file on SQLite.
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (postgres()) {
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(Clerk);
            db.setPassword(Password);
        } else {
            db.setDatabaseName(params.sqliteFile);
        }
        // Without this connection the test cannot show what another program can do, so the run
        // stops.
        if (!db.open())
            qFatal("cannot connect: %s", qPrintable(db.lastError().text()));
        return db;
    }
    // The role name is quoted so it is used exactly as spelled.
    void dropClerk() { m_db->dm().exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(Clerk)); }

    // m_db is rebuilt for every test in init and released last in cleanup.
    std::unique_ptr<test::TestDatabase> m_db;
    // The clerk's client connection, opened in init and closed first in cleanup.
    std::unique_ptr<TdmMain> m_op;
    // The key of the contract that init inserts for every test.
    QString Number; // the contract of every test
    // Holds queued dialog and confirmation answers and records every message said, reset in init
    // for each test.
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstHistory)
#include "tst_history.moc"
