// The lookup dictionaries: the dialog of both clients, numbering and the
// drop-down fill routine, on the engine of the run.
#include "common/data/dataset.h"
#include "shared/dictionaries/dictionaries.h"
#include "shared/dictionaries/dictionarydataset.h"
#include "shared/dictionaries/fillcombo.h"
#include "shared/dictionaries/tfrmsysparaset.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBox>

using namespace orvo;
using State = TDictionaryDataSet::State;

namespace {

const QString InUse = QStringLiteral("不能删除当前的纪录，因为当前的纪录正在被其它数据引用！");

// Positions of dictionaries in the CRM client's list. clickItem passes them as rows of the
// dialog's dictionary list, so they must match the order of CrmDictionaries().
constexpr int Countries = 0;
constexpr int Provinces = 1;
constexpr int Cities = 2;
constexpr int Currencies = 5;
constexpr int CustomerTypes = 8;

// Linear search by table name. It returns the first match, or -1 when no dictionary in the list
// has that table.
int indexOf(const QList<Dictionary> &list, const QString &table)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).table == table)
            return i;
    return -1;
}

} // namespace

// Each test builds a dialog on a fresh test database. It then drives it the way a user would:
// switching dictionaries, moving the grid's current cell, pressing keys. The checks read back the
// dataset, the grid, the stored rows and the messages recorded by ScriptedMessages.
class TstDictionaries : public QObject
{
    Q_OBJECT
private slots:
    // Each test function starts with an empty message record and its own database, so seeded rows
    // such as the five currencies start unchanged.
    void init()
    {
        m_messages = test::ScriptedMessages();
        m_db = std::make_unique<test::TestDatabase>();
    }
    // Torn down in order of dependence. The tester watches the dialog's dataset, and the dialog
    // was built on the database's dm(), so each goes before what it uses.
    void cleanup()
    {
        m_tester.reset();
        m_dialog.reset();
        m_db.reset();
    }

    // Each row: the client, the table, the keys stored beforehand, and the number NewDictionaryNo
    // must propose. The result is the numeric maximum plus one, padded to at least two digits:
    // none gives "01", "09" gives "10", "99" gives "100".
    void numberFollowsTheNumericMaximum_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << false << "custermsrc" << QStringList{} << "01";
        QTest::newRow("09") << false << "custermsrc" << QStringList{"01", "09"} << "10";
        QTest::newRow("99") << false << "custermsrc" << QStringList{"98", "99"} << "100";
        // Text order puts "99" after "100".
        QTest::newRow("99 and 100") << false << "custermsrc" << QStringList{"99", "100"} << "101";
        // Only all-digit keys count. "A7", "" and "9x" are skipped, so the maximum is 5 and the
        // next number is "06".
        QTest::newRow("non-digit keys left out") << false << "custermsrc" << QStringList{"05", "A7", "", "9x"} << "06";
        QTest::newRow("only non-digit keys") << false << "custermsrc" << QStringList{"AB"} << "01";
        // Padding in the stored key is not carried over: 0099 is read as 99, and the next number
        // is "100", not "0100".
        QTest::newRow("wide zero padding") << false << "vocation" << QStringList{"0099"} << "100";
        QTest::newRow("employee category") << true << "rylb" << QStringList{"09"} << "10";
    }
    // Keys are written straight into the key column of the dictionary's table. The proposed number
    // is then read through a scratch dataset, without opening the dialog.
    void numberFollowsTheNumericMaximum()
    {
        QFETCH(bool, admin);
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        const QList<Dictionary> list = admin ? AdminDictionaries() : CrmDictionaries();
        // indexOf returns -1 for a table missing from the list, so every table in the data rows
        // has to belong to the chosen client.
        const Dictionary dictionary = list.at(indexOf(list, table));
        for (const QString &key : keys)
            m_db->dm().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, dictionary.keyColumn()), {key});
        TDataSet dsttemp(m_db->dm());
        QCOMPARE(NewDictionaryNo(dsttemp, dictionary), expected);
    }

    // Opens the CRM dialog, then the maintenance client's dialog, on the same database; open()
    // replaces the first dialog.
    void dialogShowsTheClientsDictionaries()
    {
        open(false);
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("系统基本参数设置"));
        QCOMPARE(m_dialog->size(), QSize(669, 460));
        // The CRM client shows 13 dictionaries. On opening, the first one (countries) is selected
        // and its columns are in the grid.
        QCOMPARE(m_dialog->dictionaryItems()->count(), 13);
        QCOMPARE(m_dialog->dictionaryItems()->item(12)->text(), QStringLiteral("行业设置"));
        QCOMPARE(m_dialog->dxsbSysSet()->itemText(0), QStringLiteral("系统字典定义"));
        QCOMPARE(m_dialog->currentDictionary(), Countries);
        QCOMPARE(headers(), (QStringList{"国家编号", "国家", "国际区号", "拼音码"}));
        // The CRM dialog is built with DeleteKey::MenuOnly, so its grid has no Ctrl+Delete hint.
        QVERIFY(grid()->toolTip().isEmpty());

        // The admin dialog is built with DeleteKey::CtrlDeleteAsks, and its grid carries the hint
        // checked below.
        open(true);
        QCOMPARE(m_dialog->dictionaryItems()->count(), 2);
        QCOMPARE(m_dialog->dictionaryItems()->item(0)->text(), QStringLiteral("人员类别管理"));
        QCOMPARE(headers(), (QStringList{"编号", "人员类别名称"}));
        QCOMPARE(grid()->toolTip(), QStringLiteral("Ctrl+Delete删除记录"));
    }

    // The countries table starts empty, so opening the dialog on it gives one row already in
    // insert state, numbered from NewDictionaryNo.
    void emptyDictionaryOpensWithOneNumberedRow()
    {
        open(false);
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        QCOMPARE(dst.rowCount(), 1);
        QCOMPARE(dst.value(0, 0).toString(), QStringLiteral("01"));
        QCOMPARE(dst.state(), State::Insert);
        // The current cell is the new row's number, so typing starts there.
        QCOMPARE(grid()->currentIndex(), dst.index(0, 0));
        QCOMPARE(count(QStringLiteral("countryinfo")), 0); // not saved before it is left

        // A dictionary with rows gets none.
        clickItem(Currencies);
        // The currency table has five seeded rows, so switching to it adds no automatic row and
        // leaves the dataset browsing.
        QCOMPARE(dst.rowCount(), 5);
        QCOMPARE(dst.state(), State::Browse);
        QVERIFY(m_messages.said.isEmpty());
    }

    // Switching dictionaries posts the pending row of the one being left. A row that is untouched
    // or refused by the server is dropped without a message.
    void switchingSavesThePendingRowOrDropsItSilently()
    {
        open(false);
        // The untouched automatic row is not saved: an entry without a name
        // would show in every drop-down of the dictionary.
        clickItem(Provinces);
        QCOMPARE(count(QStringLiteral("countryinfo")), 0);

        // A row the server refuses (name too long) goes without a message.
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        // The name is longer than the province table allows, so the save on switching fails on the
        // server. The test expects no message and no stored row.
        QVERIFY(dst.setData(dst.index(0, 1), QStringLiteral("内蒙古自治区内蒙古自治区内蒙古自治区内蒙古")));
        // The switch still goes through. The city dictionary is empty, so it opens with its own
        // automatic row numbered "01".
        clickItem(Cities);
        QCOMPARE(count(QStringLiteral("proviceinfo")), 0);
        QVERIFY(m_messages.said.isEmpty());
        QCOMPARE(m_dialog->currentDictionary(), Cities);
        QCOMPARE(dst.value(0, 0).toString(), QStringLiteral("01"));

        // An edited row is saved too.
        clickItem(Currencies);
        QVERIFY(dst.setData(dst.index(4, 1), QStringLiteral("日圆")));
        // Leaving currencies for countries posts the edit to seeded row 05 before the switch.
        clickItem(Countries);
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT coilname FROM coiltype WHERE idnum = '05'")).toString(),
                 QStringLiteral("日圆"));
    }

    // Moving the current cell to another row posts the row being left. Moving down past the last
    // row appends a numbered row.
    void leavingARowSavesThatRow()
    {
        open(false);
        clickItem(Currencies);
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        QVERIFY(dst.setData(dst.index(1, 1), QStringLiteral("美金")));
        // Setting an empty string stores NULL, not an empty text, as the pym check below shows.
        QVERIFY(dst.setData(dst.index(1, 2), QString())); // an emptied cell is NULL
        QCOMPARE(dst.state(), State::Edit);
        // Row 3 is a different row from row 1, so the edit on row 1 is posted and the dataset
        // returns to browsing.
        moveTo(3, 1);
        QCOMPARE(dst.state(), State::Browse);
        QSqlQuery row = m_db->dm().exec(QStringLiteral("SELECT coilname, pym FROM coiltype WHERE idnum = '02'"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("美金"));
        QVERIFY(row.value(1).isNull());
        QCOMPARE(count(QStringLiteral("coiltype")), 5);

        // Down below the last row starts a numbered row; moving up saves it.
        moveTo(4, 1);
        // From the last of five rows, Down appends a sixth. NewDictionaryNo numbers it "06" from
        // the stored maximum of 05.
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(dst.rowCount(), 6);
        QCOMPARE(dst.value(5, 0).toString(), QStringLiteral("06"));
        QVERIFY(dst.setData(dst.index(5, 1), QStringLiteral("英镑")));
        // Up leaves the new row, which has a name, so it is inserted. The grid lands on row 4, the
        // row above.
        QTest::keyClick(grid(), Qt::Key_Up);
        QCOMPARE(grid()->currentIndex().row(), 4);
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT coilname FROM coiltype WHERE idnum = '06'")).toString(),
                 QStringLiteral("英镑"));
        QVERIFY(m_messages.said.isEmpty());
    }

    // Return and Enter both move one column right. On the last column they post the row and append
    // a numbered one; currencies have three columns, so column 2 is the last.
    void enterMovesRightAndAppendsOnTheLastColumn()
    {
        open(false);
        clickItem(Currencies);
        // The window is shown and exposed so that key clicks and the cell editor opened with F2
        // reach real widgets.
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        moveTo(1, 0);
        // Row 1 is a seeded row, so moving along it changes nothing: the row count stays 5.
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(grid()->currentIndex(), dst.index(1, 1));
        QTest::keyClick(grid(), Qt::Key_Enter);
        QCOMPARE(grid()->currentIndex(), dst.index(1, 2));
        QCOMPARE(dst.rowCount(), 5);

        // The last column of any row: a numbered row at the end, first column.
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(dst.rowCount(), 6);
        QCOMPARE(grid()->currentIndex(), dst.index(5, 0));
        QCOMPARE(dst.value(5, 0).toString(), QStringLiteral("06"));
        QCOMPARE(dst.state(), State::Insert);

        // Typed into the cell editor: Enter keeps the text and moves on.
        QTest::keyClick(grid(), Qt::Key_Return);
        // Return on the new row's number moves to column 1, and F2 opens the line editor on it.
        // The text typed there is committed by Return before the move to column 2.
        QTest::keyClick(grid(), Qt::Key_F2);
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "GBP");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(dst.value(5, 1).toString(), QStringLiteral("GBP"));
        QCOMPARE(grid()->currentIndex(), dst.index(5, 2));

        // Enter on the last column saves the row before numbering the next.
        QTest::keyClick(grid(), Qt::Key_Return);
        // Return on column 2 of row 06 stores it first, then appends row "07", numbered from the
        // new maximum of 06, and puts the current cell on its first column.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT coilname FROM coiltype WHERE idnum = '06'")).toString(),
                 QStringLiteral("GBP"));
        QCOMPARE(dst.value(6, 0).toString(), QStringLiteral("07"));
        QCOMPARE(grid()->currentIndex(), dst.index(6, 0));
        QVERIFY(m_messages.said.isEmpty());
    }

    // A row with no name never reaches the table. Enter, Down and leaving all drop or refuse it,
    // and emptyNames counts rows stored with a NULL or empty name.
    void emptyRowsAreNeverStored()
    {
        open(false);
        clickItem(Currencies);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        // Counts stored currency rows whose name is NULL or ''. Every step below expects zero.
        const auto emptyNames = [this] {
            return m_db->dm()
                .selectValue(QStringLiteral("SELECT COUNT(*) FROM coiltype WHERE coilname IS NULL OR coilname = ''"))
                .toInt();
        };

        // A name typed, then Enter along the row and on into the next ones.
        moveTo(4, 2);
        // Return on the last column of row 4 appends row 06 at index 5.
        QTest::keyClick(grid(), Qt::Key_Return); // a numbered row 06
        QVERIFY(dst.setData(dst.index(5, 1), QStringLiteral("英镑")));
        // Trace from (5,0): two Returns reach (5,2), the third stores 06 and appends 07 at (6,0),
        // two more reach (6,2). The sixth, on an untouched row, appends nothing further.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(grid(), Qt::Key_Return);
        // Down on the untouched last row neither appends nor stores, so the table holds six rows
        // and the dataset seven.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(count(QStringLiteral("coiltype")), 6);
        QCOMPARE(emptyNames(), 0);
        QCOMPARE(dst.rowCount(), 7); // the one untouched new row
        QCOMPARE(dst.state(), State::Insert);
        // Escape takes it away; nothing was stored to survive it.
        QTest::keyClick(grid(), Qt::Key_Escape);
        // Escape cancels the insert, which removes the unsaved row from the dataset.
        QCOMPARE(dst.rowCount(), 6);
        QCOMPARE(dst.state(), State::Browse);

        // Leaving an untouched new row upwards drops it and lands on the row clicked.
        m_dialog->insertRecord();
        // insertRecord puts the new row at the current position, here index 5, ahead of the 英镑
        // row.
        QCOMPARE(dst.rowCount(), 7);
        const int inserted = dst.recNo();
        // Clicking the row below the untouched insert drops the insert. The clicked row moves up
        // into its place, so recNo equals inserted and holds 英镑.
        moveTo(inserted + 1, 1);
        QCOMPARE(dst.rowCount(), 6);
        QCOMPARE(dst.recNo(), inserted);
        QCOMPARE(dst.value(inserted, 1).toString(), QStringLiteral("英镑"));

        // Only a pinyin code, or a name emptied: refused, the row kept as typed.
        m_dialog->appendRecord();
        // A row with only a pinyin code is refused with an error when left, and the current row
        // stays on index 6.
        QVERIFY(dst.setData(dst.index(6, 2), QStringLiteral("BJ")));
        moveTo(0, 1);
        QCOMPARE(dst.recNo(), 6);
        QVERIFY(dst.setData(dst.index(6, 1), QStringLiteral("比尔")));
        moveTo(0, 1);
        // With a name added, leaving stores row 7. Then seeded row 1 has its name cleared.
        QVERIFY(dst.setData(dst.index(1, 1), QString()));
        moveTo(3, 1);
        QCOMPARE(dst.recNo(), 1);
        QCOMPARE(dst.state(), State::Edit);
        // Two messages in total: the error for the pinyin-only row, and the empty-name refusal for
        // row 1, which keeps row 1 current and in edit.
        QCOMPARE(m_messages.said.size(), 2);
        QCOMPARE(m_messages.said.at(0).kind, QStringLiteral("error"));
        QVERIFY(m_messages.said.at(1).text.startsWith(QStringLiteral("名称不能为空")));
        // cancelRecord restores the stored name 美元. The table holds the five seeded rows plus 比尔.
        m_dialog->cancelRecord();
        QCOMPARE(dst.value(1, 1).toString(), QStringLiteral("美元"));
        QCOMPARE(emptyNames(), 0);
        QCOMPARE(count(QStringLiteral("coiltype")), 7);
    }

    // reject() asks about an unsaved row only if something was typed in it. The scripted answer
    // decides between staying in the dialog and saving before closing.
    void closingAsksToSaveATypedRow()
    {
        {
            // Nothing typed: it closes without a question, storing nothing.
            open(false);
            clickItem(Currencies);
            // Counting rejected shows whether reject() really closed the dialog.
            QSignalSpy closed(m_dialog.get(), &QDialog::rejected);
            m_dialog->appendRecord();
            m_dialog->reject();
            QCOMPARE(closed.size(), 1);
            QVERIFY(m_messages.said.isEmpty());
            QCOMPARE(count(QStringLiteral("coiltype")), 5);
        }
        open(false);
        clickItem(Currencies);
        TDictionaryDataSet &again = m_dialog->dstSystemSet();
        QSignalSpy closing(m_dialog.get(), &QDialog::rejected);
        m_dialog->appendRecord();
        QVERIFY(again.setData(again.index(5, 1), QStringLiteral("瑞郎")));
        // The two scripted answers serve the two closes below in order: Cancel for the first, OK
        // for the second.
        m_messages.confirmAnswers << false << true;
        m_dialog->reject(); // Cancel: back to the grid, the row as typed
        QCOMPARE(closing.size(), 0);
        QCOMPARE(again.value(5, 1).toString(), QStringLiteral("瑞郎"));
        QCOMPARE(count(QStringLiteral("coiltype")), 5);
        m_dialog->reject(); // OK: saved, then closed
        QCOMPARE(closing.size(), 1);
        QCOMPARE(m_messages.said.size(), 2);
        QCOMPARE(m_messages.said.at(0).text, QStringLiteral("输入的记录还没有保存，保存后关闭吗？"));
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT coilname FROM coiltype WHERE idnum = '06'")).toString(),
                 QStringLiteral("瑞郎"));
    }

    // Each row: the grid row to edit (-1 for an appended row), the column, a value the server
    // refuses, a value it accepts, and the expected error text.
    void refusedRowStaysInEditing_data()
    {
        QTest::addColumn<int>("row"); // -1: a new row
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("该编号已经存在，请换一个！");
        const QString tooLong = QStringLiteral("输入的内容超过了允许的长度！");
        // For a new row, the number "02" is taken by a seeded currency; 06 is free.
        QTest::newRow("new row, number taken") << -1 << 0 << "02"
                                               << "06" << taken;
        QTest::newRow("new row, name too long") << -1 << 1 << "一二三四五六七八九十一二三"
                                                << "英镑" << tooLong;
        QTest::newRow("edited row, number taken") << 3 << 0 << "01"
                                                  << "44" << taken;
        // For seeded row 3, "01" is taken and an eleven-digit number is too long. 44 and 45 are
        // free.
        QTest::newRow("edited row, number too long") << 3 << 0 << "12345678901"
                                                     << "45" << tooLong;
    }
    // A refused row keeps the current cell, its state and the typed value, and leaves other rows
    // and the table as they were. Once corrected, it is saved when left.
    void refusedRowStaysInEditing()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, refused);
        QFETCH(QString, accepted);
        QFETCH(QString, message);
        open(false);
        clickItem(Currencies);
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        // An appended row lands at index 5 after the five seeded rows. When the number is under
        // test, a name is filled in so that only the number can be refused.
        if (row < 0) {
            m_dialog->appendRecord();
            row = 5;
            if (column != 1)
                QVERIFY(dst.setData(dst.index(row, 1), QStringLiteral("瑞郎")));
        } else {
            moveTo(row, column);
        }
        // An appended row stays in Insert. Editing a seeded row puts it in Edit.
        const State editing = dst.state() == State::Insert ? State::Insert : State::Edit;
        QVERIFY(dst.setData(dst.index(row, column), refused));

        // Trying to leave for row 0 triggers the post, which the server refuses.
        moveTo(0, 1);
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(m_messages.said.at(0).kind, QStringLiteral("error"));
        QCOMPARE(m_messages.said.at(0).text, message);
        QCOMPARE(grid()->currentIndex().row(), row);
        QCOMPARE(dst.recNo(), row);
        QCOMPARE(dst.state(), editing);
        QCOMPARE(dst.value(row, column).toString(), refused);
        // The queued re-selection after a mouse press keeps the same row.
        QCoreApplication::processEvents();
        // The refusal re-selects the row through a queued event. Processing the queue must not
        // move the grid off it.
        QCOMPARE(grid()->currentIndex().row(), row);
        // Other rows, shown and stored, are as they were.
        QCOMPARE(dst.value(0, 1).toString(), QStringLiteral("人民币"));
        QCOMPARE(count(QStringLiteral("coiltype")), 5);
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT coilname FROM coiltype WHERE idnum = '02'")).toString(),
                 QStringLiteral("美元"));

        // Corrected, the row is saved when left.
        QVERIFY(dst.setData(dst.index(row, column), accepted));
        moveTo(0, 1);
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(dst.state(), State::Browse);
        // One query covers both cases: the accepted value is a number in some rows and a name in
        // others, and exactly one stored row must carry it.
        QCOMPARE(m_db->dm()
                     .selectValue(QStringLiteral("SELECT COUNT(*) FROM coiltype WHERE idnum = ? OR coilname = ?"),
                                  {accepted, accepted})
                     .toInt(),
                 1);
    }

    // For every dictionary of both clients, the line editor of each column is limited to the width
    // the schema gives that column.
    void cellEditorsTakeNoMoreThanTheColumnHolds()
    {
        for (const bool admin : {false, true}) {
            open(admin);
            const QList<Dictionary> dictionaries = admin ? AdminDictionaries() : CrmDictionaries();
            for (int i = 0; i < dictionaries.size(); ++i) {
                // Row 0 exists in every dictionary, either as a stored row or as the automatic
                // numbered row of an empty one.
                clickItem(i);
                const Dictionary &dictionary = dictionaries.at(i);
                for (int c = 0; c < dictionary.columns.size(); ++c) {
                    const QModelIndex cell = m_dialog->dstSystemSet().index(0, c);
                    // The editor is made straight from the grid's delegate. The unique_ptr owns
                    // it, so it is deleted at the end of each column's check.
                    std::unique_ptr<QWidget> editor(
                        grid()->itemDelegate()->createEditor(grid()->viewport(), QStyleOptionViewItem(), cell));
                    auto *line = qobject_cast<QLineEdit *>(editor.get());
                    QVERIFY(line);
                    // schemaWidth reads the width from the live schema, so the check holds on
                    // either engine.
                    QCOMPARE(line->maxLength(), schemaWidth(dictionary.table, dictionary.columns.at(c).name));
                }
            }
        }
    }

    // Each row: the client, the dictionary's index, its table, and a statement that makes another
    // table use entry 01. The customer refers to it by name, the employee by number.
    void deletingAnEntryInUseKeepsIt_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("user");
        QTest::newRow("customer type of a customer")
            << false << CustomerTypes << "custermtype"
            << "INSERT INTO custerminfo (idnum, custerm, ctype) VALUES ('000000000001', '华联商贸', '老客户')";
        QTest::newRow("category of an employee")
            << true << 0 << "rylb"
            << "INSERT INTO rsxx (ygbh, xm, rylbbh) VALUES ('00000001', '王丽', '01')";
    }
    // A delete the database refuses because the entry is in use shows the InUse text and keeps the
    // row. An unused entry is deleted at once.
    void deletingAnEntryInUseKeepsIt()
    {
        QFETCH(bool, admin);
        QFETCH(int, index);
        QFETCH(QString, table);
        QFETCH(QString, user);
        const Dictionary dictionary = (admin ? AdminDictionaries() : CrmDictionaries()).at(index);
        // Column 1 is the name column in both dictionaries. Entry 01 gets the name the customer
        // row refers to.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(table, dictionary.keyColumn(), dictionary.columns.at(1).name);
        m_db->dm().exec(insert, {QStringLiteral("01"), QStringLiteral("老客户")});
        m_db->dm().exec(insert, {QStringLiteral("02"), QStringLiteral("新客户")});
        m_db->dm().exec(user);
        open(admin);
        clickItem(index);
        TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        moveTo(0, 1);

        // The refusal is reported with kind "message", not "error", and the grid stays on row 0.
        m_dialog->deleteRecordClick();
        QCOMPARE(m_messages.texts(), QStringList{InUse});
        QCOMPARE(m_messages.said.at(0).kind, QStringLiteral("message"));
        QCOMPARE(dst.rowCount(), 2);
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(count(table), 2);

        // An entry nobody uses goes at once, without a question.
        moveTo(1, 1);
        // No confirmation is asked, so the message count stays at the one refusal, and the grid
        // moves back to row 0.
        m_dialog->deleteRecordClick();
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(dst.rowCount(), 1);
        QCOMPARE(count(table), 1);
        QCOMPARE(grid()->currentIndex().row(), 0);
    }

    // Ctrl+Delete in the grid asks before deleting only in the dialog built with CtrlDeleteAsks.
    // The CRM dialog ignores the key.
    void ctrlDeleteAsksInTheMaintenanceClientOnly()
    {
        for (const char *key : {"01", "02"})
            m_db->dm().exec(QStringLiteral("INSERT INTO zwdy (zwbh, zwmc) VALUES (?, '经理')"),
                            {QString::fromUtf8(key)});
        open(true);
        clickItem(1);
        // The first Ctrl+Delete gets No and deletes nothing; the second gets Yes.
        m_messages.confirmAnswers = {false, true};
        // Sent to the grid, whose current row after switching dictionaries is the first of the two
        // zwdy rows.
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(m_messages.said.at(0).kind, QStringLiteral("confirm"));
        QCOMPARE(count(QStringLiteral("zwdy")), 2);
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(count(QStringLiteral("zwdy")), 1);
        QCOMPARE(m_dialog->dstSystemSet().rowCount(), 1);

        open(false);
        clickItem(Currencies);
        m_messages.said.clear();
        // With MenuOnly the key neither asks nor deletes, and all five currencies stay.
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(m_messages.said.isEmpty());
        QCOMPARE(count(QStringLiteral("coiltype")), 5);
    }

    // FillComboFromTable replaces the combo's items with one column of the matching rows, in the
    // order the server returns them (here, insertion order). Empty and repeated values are kept,
    // and the edit text is left alone.
    void fillComboTakesRowsInServerOrder()
    {
        TdmMain &dm = m_db->dm();
        for (const char *customer : {"000000000001", "000000000002"})
            dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm) VALUES (?, '客户')"),
                    {QString::fromUtf8(customer)});
        const QList<QStringList> contacts = {{"000000000001", "0001", "张三"},
                                             {"000000000002", "0002", "王五"},
                                             {"000000000001", "0003", ""},
                                             {"000000000001", "0004", "张三"}};
        for (const QStringList &contact : contacts)
            dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES (?, ?, ?)"),
                    {contact.at(0), contact.at(1), contact.at(2)});

        TDataSet scratch(dm);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItem(QStringLiteral("旧的"));
        combo.setEditText(QStringLiteral("李四"));
        QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
        // The column is named "PersonName" but the table column is personname, so the name is
        // matched without regard to case. The condition's value is bound as a parameter.
        QVERIFY(FillComboFromTable(scratch, &combo, QStringLiteral("linker"), QStringLiteral("PersonName"), m_messages,
                                   QStringLiteral("idnum = ?"), {QStringLiteral("000000000001")}));
        // Customer 2's contact is left out. The empty name and the repeated 张三 both stay.
        QCOMPARE(items(combo), (QStringList{"张三", "", "张三"}));
        QCOMPARE(combo.currentText(), QStringLiteral("李四"));
        // Removing the old item emits no currentIndexChanged, and the scratch dataset is left
        // open.
        QCOMPARE(changes.count(), 0);
        QVERIFY(scratch.active());
        QVERIFY(m_messages.said.isEmpty());

        // A value with a quote is only a value.
        QVERIFY(FillComboFromTable(scratch, &combo, QStringLiteral("linker"), QStringLiteral("personname"), m_messages,
                                   QStringLiteral("idnum = ?"), {QStringLiteral("x' OR '1'='1")}));
        // The quoted value is bound, not spliced into SQL, so it matches no idnum and the combo is
        // emptied.
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentText(), QStringLiteral("李四"));

        // Dictionaries without a condition.
        QVERIFY(
            FillComboFromTable(scratch, &combo, QStringLiteral("coiltype"), QStringLiteral("coilname"), m_messages));
        // Without a condition every row comes back, here the five seeded currencies in stored
        // order.
        QCOMPARE(items(combo), (QStringList{"人民币", "美元", "欧元", "港币", "日元"}));
    }

    // Table and column names that are not a single plain name are refused. Unknown names fail on
    // the server.
    void fillComboRefusesNamesAndShowsServerErrors_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("statement in the table") << "coiltype; DELETE FROM coiltype"
                                                << "coilname";
        QTest::newRow("condition in the table") << "coiltype WHERE 1=1"
                                                << "coilname";
        QTest::newRow("two columns") << "coiltype"
                                     << "coilname, pym";
        QTest::newRow("empty table") << ""
                                     << "coilname";
        QTest::newRow("unknown table") << "nosuchtable"
                                       << "coilname";
        QTest::newRow("unknown column") << "coiltype"
                                        << "nosuchcolumn";
    }
    // Every case returns false, clears the old item, records one non-empty error, and leaves the
    // currency table at its five rows.
    void fillComboRefusesNamesAndShowsServerErrors()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TDataSet scratch(m_db->dm());
        QComboBox combo;
        combo.addItems({QStringLiteral("旧的")});
        QVERIFY(!FillComboFromTable(scratch, &combo, table, column, m_messages));
        QCOMPARE(combo.count(), 0);
        QCOMPARE(m_messages.said.size(), 1);
        QCOMPARE(m_messages.said.at(0).kind, QStringLiteral("error"));
        QVERIFY(!m_messages.said.at(0).text.isEmpty());
        // The DELETE in the first row's table name never runs, so the currency table keeps its
        // five rows.
        QCOMPARE(count(QStringLiteral("coiltype")), 5);
    }

private:
    // Replaces any dialog already open, so one test can open both clients in turn.
    void open(bool admin)
    {
        // The tester watches the old dialog's dataset, so it is dropped before that dialog.
        m_tester.reset();
        m_dialog.reset();
        m_dialog = std::make_unique<Tfrmsysparaset>(
            m_db->dm(), m_messages, admin ? AdminDictionaries() : CrmDictionaries(),
            admin ? Tfrmsysparaset::DeleteKey::CtrlDeleteAsks : Tfrmsysparaset::DeleteKey::MenuOnly);
        // The new tester checks every model change of the dataset for the whole test. Fatal mode
        // stops at the first broken rule.
        m_tester = std::make_unique<QAbstractItemModelTester>(&m_dialog->dstSystemSet(),
                                                              QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QTableView *grid() const { return m_dialog->dbgrdSystemSet(); }
    // Selecting a list row is how the tests switch dictionaries, as a click would.
    void clickItem(int index) { m_dialog->dictionaryItems()->setCurrentRow(index); }
    // Setting the grid's current index is how the tests leave a row and trigger its post, or its
    // refusal.
    void moveTo(int row, int column) { grid()->setCurrentIndex(m_dialog->dstSystemSet().index(row, column)); }
    QStringList headers() const
    {
        QStringList list;
        const TDictionaryDataSet &dst = m_dialog->dstSystemSet();
        for (int c = 0; c < dst.columnCount(); ++c)
            list << dst.headerData(c, Qt::Horizontal).toString();
        return list;
    }
    // The width the schema gives a text column on the engine of the run.
    int schemaWidth(const QString &table, const QString &column)
    {
        // PostgreSQL folds unquoted names to lower case, so table and column are lowered to match
        // information_schema.
        if (test::TestEngine() == Engine::PostgreSQL)
            return m_db->dm()
                .selectValue(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                            "WHERE table_name = ? AND column_name = ?"),
                             {table.toLower(), column.toLower()})
                .toInt();
        static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
        const QString type = m_db->dm()
                                 .selectValue(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? "
                                                             "COLLATE NOCASE"),
                                              {table, column})
                                 .toString();
        return width.match(type).captured(1).toInt();
    }
    // The table name is spliced into the SQL. The tests pass only their own fixed names.
    int count(const QString &table) { return m_db->dm().selectValue("SELECT COUNT(*) FROM " + table).toInt(); }
    static QStringList items(const QComboBox &combo)
    {
        QStringList list;
        for (int i = 0; i < combo.count(); ++i)
            list << combo.itemText(i);
        return list;
    }

    // Records every message the code under test shows, and supplies the scripted confirm and
    // dialog answers in order.
    test::ScriptedMessages m_messages;
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<Tfrmsysparaset> m_dialog;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

ORVO_DATABASE_TEST_MAIN(TstDictionaries)
#include "tst_dictionaries.moc"
