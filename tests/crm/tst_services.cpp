// The service screen on the engine of the run: a record added open (no end
// date stored), closed on modifying, shown closed again, and deleted with its
// log row; the contact persons follow the chosen customer.
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/optionaldateedit.h"
#include "crm/services/tfrmserviceman.h"
#include "crm/services/tservicefrm.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace orvo;
using namespace orvo::crm;

// Each test gets a fresh database from init and drops it in cleanup, so the service number
// computed in openedClosedAndDeleted is always the day's first one, 0001.
class TstServices : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        // Reassigning clears answers and recorded texts left by an earlier test, so checks and
        // closingACaseStoresItsEndDate compare the complete message list.
        m_messages = test::ScriptedMessages();
        TdmMain &dm = m_db->dm();
        // The two customers each get one contact, with matching idnum values, so the contact list
        // of either customer can be told apart from the other's.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000001', '华联商贸', '公开'), "
                               "('000000000002', '恒通电子', '公开')"));
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '0001', '李一'), "
                               "('000000000002', '0002', '王二')"));
        // Grants clerk the three codes 1906001 to 1906003, which the screen's Permissions::Read
        // call then loads for clerk.
        test::SeedOperator(dm, QStringLiteral("clerk"), {"1906001", "1906002", "1906003"});
        dm.session.LoginOperator = QStringLiteral("clerk");
    }
    void cleanup() { m_db.reset(); }

    void openedClosedAndDeleted()
    {
        Tfrmserviceman screen({m_db->dm(), m_messages, Permissions::Read(m_db->dm(), QStringLiteral("clerk"))});
        screen.FormCreate();
        QStringList contacts;
        // This answer fills the add dialog that btnnewClick opens, and it returns the dialog's own
        // result after OK is clicked.
        m_messages.dialogAnswers << [&contacts](QDialog &dialog) {
            // The subject has spaces at both ends, and the stored subject is checked without them,
            // so the save trims it.
            dialog.findChild<QLineEdit *>(QStringLiteral("EdtSubject"))->setText(QStringLiteral(" 上门维修 "));
            auto *customer = dialog.findChild<KeyedCombo *>(QStringLiteral("CmbCusterm"));
            // The keyed combo is loaded first so that findData can find the customer key.
            customer->ensureLoaded();
            customer->setCurrentIndex(customer->findData(QStringLiteral("000000000002")));
            auto *contact = dialog.findChild<KeyedCombo *>(QStringLiteral("CmbOp"));
            // The contacts are read after customer 000000000002 is chosen, so the list holds only
            // '王二' and not customer 1's '李一'.
            for (int i = 0; i < contact->count(); ++i)
                contacts << contact->itemText(i);
            contact->setEditText(QStringLiteral("王二"));
            // An end date in the disabled field of an open case is not stored.
            dialog.findChild<OptionalDateEdit *>(QStringLiteral("CmbEDate"))->setValue(QDate(2026, 5, 1));
            dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog.result();
        };
        screen.btnnewClick();
        QCOMPARE(contacts, QStringList{QStringLiteral("王二")});
        // The number is the current date as eight digits plus 0001, twelve characters long like
        // the other idnum keys.
        const QString number = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        QCOMPARE(value(number, "subject").toString(), QStringLiteral("上门维修"));
        // The customer was chosen by its key, but the column holds the customer's name.
        QCOMPARE(value(number, "custermer").toString(), QStringLiteral("恒通电子"));
        // The end date typed into the disabled field is dropped: endflag stays 0 and enddate stays
        // NULL.
        QCOMPARE(value(number, "endflag").toInt(), 0);
        QVERIFY(value(number, "enddate").isNull());
        // The flag reads as words in the grid; its value stays the number.
        const auto shownFlag = [&screen, &number] {
            TDataSet &list = screen.dstgrid();
            return list.model()->index(list.rowOfKey({number}), list.fieldIndex(QStringLiteral("endflag"))).data();
        };
        QCOMPARE(shownFlag().toString(), QStringLiteral("否"));

        // The second answer first records how the open record is shown, then closes it with an end
        // date and a result.
        bool shownOpen = false;
        m_messages.dialogAnswers << [&shownOpen](QDialog &dialog) {
            auto *flag = dialog.findChild<QCheckBox *>(QStringLiteral("CkFTag"));
            auto *end = dialog.findChild<OptionalDateEdit *>(QStringLiteral("CmbEDate"));
            // An open record must show the box unticked and the end date disabled and empty.
            shownOpen = !flag->isChecked() && !end->isEnabled() && end->isEmpty();
            flag->setChecked(true);
            end->setValue(QDate(2026, 5, 2));
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("EdtEc"))->setPlainText(QStringLiteral("已更换配件"));
            dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog.result();
        };
        screen.btnmodClick();
        QVERIFY(shownOpen);
        QCOMPARE(value(number, "endflag").toInt(), 1);
        QCOMPARE(shownFlag().toString(), QStringLiteral("是"));
        // FieldDateTime turns the stored value into a date and time, and only the date part is
        // compared.
        QCOMPARE(FieldDateTime(value(number, "enddate")).date(), QDate(2026, 5, 2));
        QCOMPARE(value(number, "endcontent").toString(), QStringLiteral("已更换配件"));

        // The third answer only inspects the dialog and returns Rejected, so nothing is saved and
        // the log keeps a single modify entry.
        bool shownClosed = false;
        m_messages.dialogAnswers << [&shownClosed](QDialog &dialog) {
            auto *end = dialog.findChild<OptionalDateEdit *>(QStringLiteral("CmbEDate"));
            shownClosed = dialog.findChild<QCheckBox *>(QStringLiteral("CkFTag"))->isChecked() && end->isEnabled()
                          && end->value() == QDate(2026, 5, 2);
            return int(QDialog::Rejected);
        };
        screen.btnmodClick();
        QVERIFY(shownClosed);

        // True answers the delete confirmation, and its text is checked after the deletion.
        m_messages.confirmAnswers << true;
        screen.btndelClick();
        // The row is gone, so value() reads a null QVariant.
        QVERIFY(value(number, "idnum").isNull());
        // The log rows come in czsj order: add, modify, then the delete entry with the subject
        // appended.
        QCOMPARE(logs(), (QStringList{"新增服务信息", "修改服务信息", "删除了服务信息:上门维修"}));
        QVERIFY(m_messages.texts().contains(QStringLiteral("确认要删除当前的客户的活动记录!")));
    }

    void checks()
    {
        // The first click has an empty subject. The second click has a subject but no occurrence
        // date, so each click is refused on a different check.
        TServiceFrm frm({m_db->dm(), m_messages, Permissions()}, TServiceFrm::Add);
        frm.OKBtn()->click();
        frm.findChild<QLineEdit *>(QStringLiteral("EdtSubject"))->setText(QStringLiteral("维修"));
        frm.findChild<OptionalDateEdit *>(QStringLiteral("EdtFdate"))->clear();
        frm.OKBtn()->click();
        // There is one message per refused click, in click order, and no row is written by either.
        QCOMPARE(m_messages.texts(), (QStringList{"主题不能为空！", "发生时间不能为空！"}));
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM serviceinfo")).toInt(), 0);
    }

    void closingACaseStoresItsEndDate()
    {
        TServiceFrm frm({m_db->dm(), m_messages, Permissions()}, TServiceFrm::Add);
        frm.findChild<QLineEdit *>(QStringLiteral("EdtSubject"))->setText(QStringLiteral("维修"));
        auto *flag = frm.findChild<QCheckBox *>(QStringLiteral("CkFTag"));
        auto *end = frm.findChild<OptionalDateEdit *>(QStringLiteral("CmbEDate"));
        auto *result = frm.findChild<QPlainTextEdit *>(QStringLiteral("EdtEc"));
        // Before the box is ticked, the end date and the result are both disabled.
        QVERIFY(!end->isEnabled() && !result->isEnabled());

        // Ticking opens the end date, already set, and the result.
        flag->setChecked(true);
        QVERIFY(end->isEnabled() && result->isEnabled());
        QVERIFY(end->dateEdit()->isEnabled());
        // Ticking fills the end date with today's date.
        QCOMPARE(end->value(), QDate::currentDate());

        // A closed case without an end date is not saved.
        end->clear();
        frm.OKBtn()->click();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("结束时间不能为空！")});
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM serviceinfo")).toInt(), 0);

        // Unticking and ticking again fills the cleared end date with today's date, so this OK
        // saves and enddate reads as today.
        flag->setChecked(false);
        flag->setChecked(true);
        frm.OKBtn()->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QSqlQuery row = m_db->dm().exec(QStringLiteral("SELECT endflag, enddate FROM serviceinfo"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(FieldDateTime(row.value(1)).date(), QDate::currentDate());
    }

private:
    // The column name is pasted in as text and idnum is bound. When no row matches, the result
    // reads as null, which the deletion check relies on.
    QVariant value(const QString &idnum, const char *column)
    {
        return m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM serviceinfo WHERE idnum = ?").arg(QLatin1String(column)), {idnum});
    }
    // Returns every czrz text ordered by czsj, so entries from add, modify and delete come back in
    // the order they were made.
    QStringList logs()
    {
        QStringList texts;
        QSqlQuery rows = m_db->dm().exec(QStringLiteral("SELECT cznr FROM czrz ORDER BY czsj"));
        while (rows.next())
            texts << rows.value(0).toString();
        return texts;
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstServices)
#include "tst_services.moc"
