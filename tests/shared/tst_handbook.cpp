// The address book on the engine of the run: the tree and its numbering over
// all owners, renames saved in both clients, deletes in one transaction, the
// name search, copy and paste, and the entry dialog's defaults and checks.
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/records/saving.h"
#include "common/widgets/optionaldateedit.h"
#include "shared/handbook/handbookstore.h"
#include "shared/handbook/linkmanlistmodel.h"
#include "shared/handbook/tfrmhandbook.h"
#include "shared/handbook/tfrmlinkman.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace orvo;
using namespace orvo::handbook;

namespace {

// Owner is the login set in init(), whose book the screen shows. Other owns rows the screen must
// not show but must count when numbering.
const QString Owner = QStringLiteral("00000001");
const QString Other = QStringLiteral("00000002");

// Fills the entry dialog and presses OK.
std::function<int(QDialog &)> typeEntry(const QString &name, const QString &sex, const QString &category)
{
    // Fills the name, picks sex and category by their shown text, and presses OK. A text not in a
    // box gives index -1 and leaves it unchosen, so the dialog's checks refuse it and the result
    // stays Rejected.
    return [=](QDialog &dialog) {
        auto &frm = dynamic_cast<TfrmLinkman &>(dialog);
        frm.field(QStringLiteral("xm"))->setText(name);
        frm.sexBox()->setCurrentIndex(frm.sexBox()->findText(sex));
        frm.categoryBox()->setCurrentIndex(frm.categoryBox()->findText(category));
        frm.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        return frm.result();
    };
}

} // namespace

// Lets HandbookClient be a column of the data-driven tests.
Q_DECLARE_METATYPE(orvo::handbook::HandbookClient)

class TstHandbook : public QObject
{
    Q_OBJECT
private slots:
    // The database comes first because dm() belongs to it. The session login then makes Owner the
    // owner of everything the screen reads and writes.
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        m_messages = test::ScriptedMessages();
        dm().session.LoginEmployeeNo = Owner;
    }
    // The screen was built on dm(), so it goes before the database.
    void cleanup()
    {
        m_screen.reset();
        m_db.reset();
    }

    // The root "全部记录" is present even in an empty book. addNode on the root makes group 1 and on a
    // group makes category 1, and an entry needs a category to exist.
    void anEmptyBookStartsWithGroupOne()
    {
        openScreen();
        QCOMPARE(m_screen->tvwType()->topLevelItemCount(), 1);
        QCOMPARE(m_screen->rootNode()->text(0), QStringLiteral("全部记录"));
        QCOMPARE(m_screen->rootNode()->childCount(), 0);
        QCOMPARE(m_screen->dstlist().recordCount(), 0);
        QCOMPARE(m_countText, QStringLiteral("共0条记录"));

        // Without a category "新建..." says where one is made, and opens no dialog.
        int dialogs = 0;
        // The scripted answer counts dialog openings and rejects. The count stays 0 while no
        // category exists.
        m_messages.dialogAnswers << [&dialogs](QDialog &) { return ++dialogs, int(QDialog::Rejected); };
        m_screen->addEntry();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("请先在左侧目录上点右键增加类别")});
        QCOMPARE(dialogs, 0);
        m_messages.dialogAnswers.clear();
        m_messages.said.clear();

        // The group is stored for Owner at once, named 组 plus its number, and becomes the current
        // item.
        m_screen->addNode();
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrzmc FROM lxrz WHERE lxrzbh = 1 AND syrbh = ?"), {Owner})
                     .toString(),
                 QStringLiteral("组1"));
        QTreeWidgetItem *group = m_screen->tvwType()->currentItem();
        QCOMPARE(group->text(0), QStringLiteral("组1"));
        QCOMPARE(m_screen->levelOf(group), NodeLevel::Group);
        // The current item is now the group, so the new node is a category under it, stored with
        // group number 1.
        m_screen->addNode();
        QCOMPARE(m_screen->tvwType()->currentItem()->text(0), QStringLiteral("类别1"));
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrzbh FROM lxrlb WHERE lxrlbbh = 1")).toInt(), 1);
        // With one the dialog opens.
        m_screen->tvwType()->setCurrentItem(m_screen->rootNode());
        // From the root, with a category now present, addEntry opens the entry dialog.
        m_messages.dialogAnswers << [&dialogs](QDialog &) { return ++dialogs, int(QDialog::Rejected); };
        m_screen->addEntry();
        QCOMPARE(dialogs, 1);
        QVERIFY(m_messages.said.isEmpty());
    }

    // Numbers for groups, categories and entries continue after the highest row of any owner,
    // while only Owner's rows are listed.
    void numbersFollowEveryOwnersRows()
    {
        dm().exec(QStringLiteral("INSERT INTO lxrz VALUES (7, '别人的组', ?)"), {Other});
        dm().exec(QStringLiteral("INSERT INTO lxrlb VALUES (30, '别人的类别', 7)"));
        dm().exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, xb, lxrlbbh) VALUES (40, '别人', '男', 30)"));
        openScreen();
        QCOMPARE(m_screen->rootNode()->childCount(), 0); // another owner's book is not shown
        QCOMPARE(m_screen->dstlist().recordCount(), 0);
        m_screen->addNode();
        // Group 7 belongs to Other, so the new group is numbered 8.
        QCOMPARE(m_screen->numberOf(m_screen->tvwType()->currentItem()), 8);
        m_screen->addNode();
        // Category 30 is Other's, so the new category under group 8 gets 31, and its name, 类别31,
        // follows the number.
        QCOMPARE(m_screen->numberOf(m_screen->tvwType()->currentItem()), 31);
        m_messages.dialogAnswers << typeEntry(QStringLiteral("李四"), QStringLiteral("男"), QStringLiteral("类别31"));
        m_screen->addEntry();
        // Entry 40 is Other's, so the new entry is numbered 41.
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrbh FROM txl WHERE xm = '李四'")).toInt(), 41);
    }

    void aRenameIsSavedInBothClients_data()
    {
        QTest::addColumn<HandbookClient>("client");
        QTest::newRow("crm") << HandbookClient::Crm;
        QTest::newRow("admin") << HandbookClient::Admin;
    }
    void aRenameIsSavedInBothClients()
    {
        QFETCH(HandbookClient, client);
        // With the login cleared, the admin client edits the shared book. The checks below bind
        // that same cleared login.
        if (client == HandbookClient::Admin)
            dm().session.LoginEmployeeNo.clear(); // the maintenance client's shared book
        openScreen(client);
        m_screen->addNode();
        m_screen->addNode();
        QTreeWidgetItem *category = m_screen->tvwType()->currentItem();
        // Setting an item's text is what an in-place rename does, and it is saved at once: the
        // category first, then its group.
        category->setText(0, QStringLiteral("同学"));
        category->parent()->setText(0, QStringLiteral("朋友"));
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrzmc FROM lxrz WHERE syrbh = ?"),
                                  {BindText(dm().session.LoginEmployeeNo)})
                     .toString(),
                 QStringLiteral("朋友"));
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrlbmc FROM lxrlb")).toString(), QStringLiteral("同学"));
        // Reading the tree back from the database shows the saved name, not just the edited item.
        m_screen->refreshTree();
        QCOMPARE(m_screen->rootNode()->child(0)->child(0)->text(0), QStringLiteral("同学"));
    }

    void aRefusedRenameGivesTheOldNameBack()
    {
        openScreen();
        m_screen->addNode();
        QTreeWidgetItem *group = m_screen->tvwType()->currentItem();
        // The in-place editor takes no more than the column holds...
        QStyleOptionViewItem option;
        // The in-place editor comes from the tree's delegate for the group's index. Its line edit
        // is limited to NodeNameLength.
        const QModelIndex index = m_screen->tvwType()->currentIndex();
        std::unique_ptr<QWidget> editor(
            m_screen->tvwType()->itemDelegateForIndex(index)->createEditor(m_screen->tvwType(), option, index));
        QCOMPARE(qobject_cast<QLineEdit *>(editor.get())->maxLength(), NodeNameLength);
        // ...and a name the server refuses all the same is not kept.
        group->setText(0, QString(NodeNameLength + 1, QLatin1Char('x')));
        // A name one character too long, set past the editor, is refused by the server. The item
        // takes back 组1, and one error is recorded.
        QCOMPARE(group->text(0), QStringLiteral("组1"));
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT lxrzmc FROM lxrz")).toString(), QStringLiteral("组1"));
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(m_messages.said.first().kind, QStringLiteral("error"));
    }

    // Deletes run in one transaction. A group whose categories hold entries keeps everything, a
    // category with entries stays, and a group with only empty categories goes with them.
    void deletingAGroupWithEntriesChangesNothing()
    {
        fillBook();
        openScreen();
        QTreeWidgetItem *friends = m_screen->rootNode()->child(0);
        m_screen->tvwType()->setCurrentItem(friends);
        m_messages.confirmAnswers << true;
        // Group 朋友 has entries under both its categories. The delete fails, and neither category
        // nor group is removed.
        m_screen->deleteNode();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("删除联系人组时出错，可能该组已存在联系人记录！"));
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM lxrlb WHERE lxrzbh = 1")).toInt(), 2);
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM lxrz WHERE lxrzbh = 1")).toInt(), 1);
        QCOMPARE(m_screen->rootNode()->childCount(), 2);

        // A category with entries stays, said in plain words.
        m_screen->tvwType()->setCurrentItem(friends->child(0));
        // Category 同事 holds eight entries, so the delete is refused with the in-use text and 朋友
        // keeps both categories.
        m_messages.confirmAnswers << true;
        m_screen->deleteNode();
        QCOMPARE(m_messages.said.last().kind, QStringLiteral("error"));
        QCOMPARE(m_messages.said.last().text, InUseText());
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM lxrlb WHERE lxrlbbh = 1")).toInt(), 1);
        QCOMPARE(friends->childCount(), 2);

        // A group whose categories are empty goes with them.
        m_screen->tvwType()->setCurrentItem(m_screen->rootNode()->child(1));
        // Group 家人 has only the empty category 亲戚, so both go and the root keeps one group.
        m_messages.confirmAnswers << true;
        m_screen->deleteNode();
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM lxrlb WHERE lxrzbh = 2")).toInt(), 0);
        QCOMPARE(m_screen->rootNode()->childCount(), 1);
    }

    // Entries selected in the list are deleted together after one confirmation, and the count text
    // follows. With nothing selected, the screen asks for a selection.
    void threeSelectedEntriesGoTogether()
    {
        fillBook();
        openScreen();
        const int before = m_screen->dstlist().recordCount();
        QItemSelection three;
        // One range covering every column of rows 0 to 2, as a drag across three rows would
        // select.
        three.select(model()->index(0, 0), model()->index(2, model()->columnCount() - 1));
        m_screen->selection()->select(three, QItemSelectionModel::ClearAndSelect);
        // The entry numbers are taken before the delete, to check afterwards that each is gone
        // from txl.
        const QList<int> chosen = m_screen->selectedEntries();
        QCOMPARE(chosen.size(), 3);
        m_messages.confirmAnswers << true;
        m_screen->deleteEntries();
        QCOMPARE(m_screen->dstlist().recordCount(), before - 3);
        for (int number : chosen)
            QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM txl WHERE lxrbh = ?"), {number}).toInt(), 0);
        QCOMPARE(m_countText, QStringLiteral("共%1条记录").arg(before - 3));

        // With nothing selected, deleteEntries only shows a message, and no confirmation answer is
        // queued for it.
        m_screen->selection()->clearSelection();
        m_screen->deleteEntries();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("请选择需要删除的联系人！"));
    }

    void theListIsInChineseOrderAndTheSearchMatchesTheStart()
    {
        fillBook();
        // "Ab" sorts between "ab" and "abc" but does not begin with "a".
        dm().exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, xb, lxrlbbh) VALUES (30, 'abc', '男', 1)"));
        openScreen();
        QStringList names;
        for (int row = 0; row < model()->rowCount(); ++row)
            names << model()->index(row, LinkmanListModel::NameColumn).data().toString();
        // Pinyin (bai, li, wang wu, wang xiao er, wang yi, xiao wang, zhang), Chinese before Latin.
        QCOMPARE(names, (QStringList{"白雪", "李明", "王五", "王小二", "王一", "小王", "张三", "ab", "Ab", "abc"}));

        // Types into the name box and fires returnPressed as the Enter key would. It then returns
        // the selected names, sorted, since the order of the selection is not checked.
        const auto search = [this](const QString &text) {
            m_screen->nameBox()->setText(text);
            emit m_screen->nameBox()->returnPressed();
            QStringList chosen;
            for (const QModelIndex &index : m_screen->selection()->selectedRows(LinkmanListModel::NameColumn))
                chosen << index.data().toString();
            chosen.sort();
            return chosen;
        };
        QCOMPARE(search(QStringLiteral("王")), (QStringList{"王一", "王五", "王小二"}));
        QCOMPARE(search(QStringLiteral("王小")), QStringList{"王小二"});
        QCOMPARE(search(QStringLiteral("a")), (QStringList{"ab", "abc"}));
        QCOMPARE(search(QStringLiteral("A")), QStringList{"Ab"});
        // The search is a case-sensitive prefix match, and % is taken literally, so it matches
        // none of the names.
        QCOMPARE(search(QStringLiteral("%")), QStringList());
        QCOMPARE(search(QStringLiteral("赵")), QStringList());
    }

    // A category lists only its own entries, a group lists those of all its categories, and the
    // root lists all of Owner's entries.
    void anEntryShowsOnlyUnderItsCategory()
    {
        fillBook();
        openScreen();
        // Group 朋友's second category, 同学, holds only 王小二.
        QTreeWidgetItem *classmates = m_screen->rootNode()->child(0)->child(1);
        m_screen->tvwType()->setCurrentItem(classmates);
        QCOMPARE(m_screen->dstlist().recordCount(), 1);
        m_messages.dialogAnswers << typeEntry(QStringLiteral("周同事"), QStringLiteral("女"), QStringLiteral("同事"));
        // The new entry is filed under 同事, so the list under 同学 still shows one.
        m_screen->addEntry();
        QCOMPARE(m_screen->dstlist().recordCount(), 1);
        m_messages.dialogAnswers << typeEntry(QStringLiteral("周同学"), QStringLiteral("女"), QStringLiteral("同学"));
        m_screen->addEntry();
        QCOMPARE(m_screen->dstlist().recordCount(), 2);
        // The group lists both categories' entries; the root the whole book.
        m_screen->tvwType()->setCurrentItem(m_screen->rootNode()->child(0));
        // Nine entries from fillBook plus the two added, all under 朋友. Other's entry is not among
        // them.
        QCOMPARE(m_screen->dstlist().recordCount(), 11);
        m_screen->tvwType()->setCurrentItem(m_screen->rootNode());
        QCOMPARE(m_screen->dstlist().recordCount(), 11);
    }

    // Modifying an entry writes what the dialog holds, with a cleared date stored as NULL. An
    // entry deleted meanwhile is reported, and the list is read again.
    void aModifyWritesTheDialogsValues()
    {
        fillBook();
        openScreen();
        selectName(QStringLiteral("李明"));
        // The answer rejects unless the dialog opened with 李明's stored phone and birth date, so a
        // passing test also proves the values were loaded.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            auto &frm = dynamic_cast<TfrmLinkman &>(dialog);
            // as stored
            if (frm.field(QStringLiteral("dh"))->text() != QLatin1String("010-1234") || !frm.birthDate()->value().isValid())
                return int(QDialog::Rejected);
            frm.field(QStringLiteral("dh"))->setText(QStringLiteral("021-5678"));
            frm.birthDate()->clear();
            frm.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return frm.result();
        };
        m_screen->modifyEntry();
        QSqlQuery row = dm().exec(QStringLiteral("SELECT dh, csrq FROM txl WHERE xm = '李明'"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("021-5678"));
        QVERIFY(row.value(1).isNull());

        // Gone meanwhile: said, and the list read again.
        selectName(QStringLiteral("张三"));
        // The row goes from the database behind the screen's back, so modifyEntry finds it
        // missing.
        dm().exec(QStringLiteral("DELETE FROM txl WHERE xm = '张三'"));
        m_screen->modifyEntry();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("该联系人在数据库中已不存在！"));
        // Nine entries less the deleted one.
        QCOMPARE(m_screen->dstlist().recordCount(), 8);
    }

    // Paste is disabled until something is copied. The pasted copy is a new entry with the same
    // values and category, and pasting a source that no longer exists fails with a message.
    void aPastedCopyIsANewEntryAndAGoneOneIsSaid()
    {
        fillBook();
        openScreen();
        QVERIFY(!m_screen->commandAction(QStringLiteral("paste"))->isEnabled());
        QVERIFY(!m_screen->commandAction(QStringLiteral("pasteEntry"))->isEnabled());
        selectName(QStringLiteral("李明"));
        m_screen->copyEntry();
        QVERIFY(m_screen->commandAction(QStringLiteral("pasteEntry"))->isEnabled());
        m_screen->pasteEntry();
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM txl WHERE xm = '李明' AND dh = '010-1234' "
                                                 "AND csrq IS NOT NULL AND lxrlbbh = 1"))
                     .toInt(),
                 2);
        // Other's entry 20 is the highest number in txl, so the copy gets 21.
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT MAX(lxrbh) FROM txl")).toInt(), 21); // after every owner's

        // Deletes the copied source by the number the screen kept, so the next paste has nothing
        // to read.
        dm().exec(QStringLiteral("DELETE FROM txl WHERE lxrbh = ?"), {*m_screen->copiedEntry()});
        m_screen->pasteEntry();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("粘贴记录时失败！"));
        // Ten rows after fillBook, one more from the paste, one fewer from the delete, and none
        // from the failed paste.
        QCOMPARE(dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM txl")).toInt(), 10);
    }

    // Each row: the client, and the tab page the entry dialog opens on for it.
    void theDialogStartsEmptyAndChecksInOrder_data()
    {
        QTest::addColumn<HandbookClient>("client");
        QTest::addColumn<int>("page");
        QTest::newRow("crm") << HandbookClient::Crm << 0;
        QTest::newRow("admin") << HandbookClient::Admin << 1;
    }
    // The dialog opens with empty dates and a heading that follows the name. On OK it checks name,
    // then sex, then category, one missing field per click.
    void theDialogStartsEmptyAndChecksInOrder()
    {
        QFETCH(HandbookClient, client);
        QFETCH(int, page);
        fillBook();
        // Built directly, with a single choice of category, 亲戚 numbered 3, so category index 0
        // stands for it.
        TfrmLinkman frm(dm(), m_messages, client, QStringLiteral("增加联系人"), {BookNode{3, QStringLiteral("亲戚"), 2}});
        QCOMPARE(frm.pages()->currentIndex(), page);
        QVERIFY(frm.birthDate()->isEmpty());
        QVERIFY(frm.memorialDate()->isEmpty());
        QCOMPARE(frm.businessHeading()->text(), QStringLiteral("请输入XXX相关的业务信息及备注信息。"));
        QPushButton *ok = frm.findChild<QPushButton *>(QStringLiteral("btnOk"));
        // Each click stops at the first missing field and adds its message. Filling one field per
        // click gives the three messages in order.
        ok->click();
        frm.field(QStringLiteral("xm"))->setText(QStringLiteral("王一"));
        QCOMPARE(frm.businessHeading()->text(), QStringLiteral("请输入王一相关的业务信息及备注信息。"));
        ok->click();
        frm.sexBox()->setCurrentIndex(0);
        ok->click();
        QCOMPARE(m_messages.texts(), (QStringList{"请输入联系人姓名！", "请选择联系人性别！", "请选择联系人所属类别！"}));
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        frm.categoryBox()->setCurrentIndex(0);
        // Seven digits go in, and the field keeps six, as the check after OK shows.
        frm.field(QStringLiteral("yb"))->setText(QStringLiteral("1234567"));
        ok->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(frm.field(QStringLiteral("yb"))->text(), QStringLiteral("123456"));

        // Dates left empty are stored as NULL.
        const std::optional<int> stored = InsertEntry(dm(), m_messages, frm.values());
        // InsertEntry returns the new entry's number, or nothing when the insert fails.
        QVERIFY(stored);
        QSqlQuery row = dm().exec(QStringLiteral("SELECT csrq, jnr, lxrlbbh, nc FROM txl WHERE lxrbh = ?"), {*stored});
        QVERIFY(row.next());
        QVERIFY(row.value(0).isNull());
        QVERIFY(row.value(1).isNull());
        QCOMPARE(row.value(2).toInt(), 3);
        QCOMPARE(row.value(3).toString(), QString()); // an empty text, not NULL
        QVERIFY(!row.value(3).isNull());
    }

    // The icon, list and detail views share one selection model, so switching views keeps the
    // chosen row. Men share one picture and everyone else gets the other.
    void theFourViewsShareOneSelection()
    {
        fillBook();
        openScreen();
        QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        selectName(QStringLiteral("王一"));
        const QModelIndex chosen = m_screen->selection()->currentIndex();
        // Each view action becomes checked when triggered, and the current index and row selection
        // survive the switch.
        for (const char *id : {"smallIcons", "list", "details", "largeIcons"}) {
            m_screen->commandAction(QString::fromLatin1(id))->trigger();
            QVERIFY(m_screen->commandAction(QString::fromLatin1(id))->isChecked());
            QCOMPARE(m_screen->selection()->currentIndex(), chosen);
            QVERIFY(m_screen->selection()->isRowSelected(chosen.row()));
        }
        // The three list-type views show the name column and use the detail view's selection
        // model.
        for (auto style : {Tfrmhandbook::ViewStyle::LargeIcons, Tfrmhandbook::ViewStyle::SmallIcons, Tfrmhandbook::ViewStyle::List}) {
            QCOMPARE(m_screen->listView(style)->selectionModel(), m_screen->detailView()->selectionModel());
            QCOMPARE(m_screen->listView(style)->modelColumn(), LinkmanListModel::NameColumn); // names, not numbers
        }
        // A man's picture, and the other one for everybody else.
        const auto picture = [this](const QString &name) {
            selectName(name);
            return qvariant_cast<QIcon>(m_screen->selection()->currentIndex().data(Qt::DecorationRole)).cacheKey();
        };
        // One entry is made a woman and the list is read again, so the two pictures can be
        // compared by cache key.
        dm().exec(QStringLiteral("UPDATE txl SET xb = '女' WHERE xm = '小王'"));
        m_screen->refreshList();
        QCOMPARE(picture(QStringLiteral("王一")), picture(QStringLiteral("张三")));
        QVERIFY(picture(QStringLiteral("王一")) != picture(QStringLiteral("小王")));
        QCOMPARE(m_screen->detailView()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
        m_screen->tvwType()->setCurrentItem(m_screen->rootNode()->child(1)->child(0)); // no entries
        QCOMPARE(m_screen->detailView()->model()->headerData(18, Qt::Horizontal).toString(), QStringLiteral("纪念内容"));
        // The chosen category has no entries, yet the detail view keeps its full header; the test
        // expects query to be disabled there.
        QVERIFY(!m_screen->commandAction(QStringLiteral("query"))->isEnabled());
    }

private:
    TdmMain &dm() { return m_db->dm(); }
    QAbstractItemModel *model() { return m_screen->detailView()->model(); }

    // The screen runs as a clerk with the given client. The count signal is connected before
    // FormCreate, so the first count text is caught.
    void openScreen(HandbookClient client = HandbookClient::Crm)
    {
        m_screen = std::make_unique<Tfrmhandbook>(ScreenContext{dm(), m_messages, Permissions::Granting(QStringLiteral("clerk"), {})},
                                                  client);
        connect(m_screen.get(), &Tfrmhandbook::recordCountChanged, this, [this](const QString &text) { m_countText = text; });
        m_screen->resize(1000, 600);
        m_screen->FormCreate();
    }

    // Makes the named row current and selects the whole row, clearing any earlier selection, as a
    // click in the list would.
    void selectName(const QString &name)
    {
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, LinkmanListModel::NameColumn);
            if (index.data().toString() == name) {
                m_screen->selection()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
                return;
            }
        }
        // Reached only when no row in the list carries the name.
        QFAIL("no such name");
    }

    // The owner's groups 朋友 (同事 1, 同学 2) and 家人 (亲戚 3, no entries);
    // nine entries, and one of another owner's book.
    void fillBook()
    {
        // Group 3 and its category 4 belong to Other, so their rows count when numbering but never
        // show.
        dm().exec(QStringLiteral("INSERT INTO lxrz VALUES (1, '朋友', ?), (2, '家人', ?), (3, '别人的', ?)"),
                  {Owner, Owner, Other});
        dm().exec(QStringLiteral("INSERT INTO lxrlb VALUES (1, '同事', 1), (2, '同学', 1), (3, '亲戚', 2), (4, '别人的', 3)"));
        // Elements of a braced list are evaluated left to right, so after ++number the comparisons
        // in the same list see the new value.
        int number = 0;
        // Entries 1 to 9 in this order. Entry 2 goes under 同学 and the rest under 同事. Only entry 5,
        // 李明, gets a phone and a birth date; the others get an empty phone and a null date.
        for (const char *name : {"王一", "王小二", "小王", "张三", "李明", "白雪", "王五", "ab", "Ab"})
            dm().exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, xb, lxrlbbh, dh, csrq) VALUES (?, ?, '男', ?, ?, ?)"),
                      {++number, QString::fromUtf8(name), number == 2 ? 2 : 1,
                       number == 5 ? QStringLiteral("010-1234") : QString(),
                       number == 5 ? BindDate(dm(), QDate(1990, 5, 1)) : BindDate(dm(), QDate())});
        // Other's entry, numbered 20, above every Owner entry.
        dm().exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, xb, lxrlbbh) VALUES (20, '外人', '女', 4)"));
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
    std::unique_ptr<Tfrmhandbook> m_screen;
    // The last text sent by recordCountChanged, such as 共0条记录.
    QString m_countText;
};

ORVO_DATABASE_TEST_MAIN(TstHandbook)
#include "tst_handbook.moc"
