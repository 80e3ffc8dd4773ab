// The list-screen kit: code trees, child codes, the organisation row and the small editors.
#include "common/data/codetree.h"
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/organisation.h"
#include "common/kit/recorddialog.h"
#include "common/grid/masterdetailmodel.h"
#include "common/widgets/datetimepair.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/optionaldateedit.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimeEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orvo;

namespace {

// As the tree and child-code rows read it, departments use two digits a level and five levels, and
// product types three digits and three levels; the third value is what the "stopping" and "not
// stopping" rows of treeFromCodes_data set apart.
const CodeScheme departments{2, 5, true};
const CodeScheme productTypes{3, 3, false};
// Table name, code column and caption column, in the order insertCodes splices them into its
// INSERT.
const CodeTable departmentTable{QStringLiteral("bmjl"), QStringLiteral("bmbh"), QStringLiteral("bmmc")};
const CodeTable productTypeTable{QStringLiteral("prodtype"), QStringLiteral("idnum"), QStringLiteral("typename")};

// "02 01(0102 0101)": codes in tree order, children in brackets.
QString outline(const CodeTree &tree, int parent = -1)
{
    QStringList parts;
    // The parent -1 asks for the top-level nodes, and each child recurses on its own index, so for
    // 01 with child 0101 the inner call gives "0101" and the top call gives "01(0101)"; a leaf's
    // empty result adds no brackets.
    for (const int child : tree.childrenOf(parent)) {
        const QString below = outline(tree, child);
        parts << tree.nodes.at(child).code + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(' '));
}

// Rows from codes; each caption is its code with a "名" in front.
QList<CodeRow> rowsOf(const QStringList &codes)
{
    // The code keeps its blanks but the caption is built from the trimmed code, so " 0101" gives
    // caption "名0101"; treeFromCodes can then compare each caption with "名" plus the node's code
    // only because the tree trims codes.
    QList<CodeRow> rows;
    for (const QString &code : codes)
        rows.append({code, QStringLiteral("名") + code.trimmed()});
    return rows;
}

void insertCodes(TdmMain &dm, const CodeTable &table, const QStringList &codes)
{
    // The table and column names are spliced into the text while code and caption are bound; the
    // names come only from the CodeTable constants above.
    for (const QString &code : codes)
        dm.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                    .arg(table.table, table.codeColumn, table.captionColumn),
                {code, QStringLiteral("名") + code});
}

// A record dialog of three fields that stores nothing: enough to see what
// the skeleton does around the fields.
class NoteDialog : public RecordDialog
{
public:
    // The three editors are children of contentArea() and laid out there, so the dialog skeleton
    // sees them as the fields it watches.
    NoteDialog(const ScreenContext &context, Mode mode)
        : RecordDialog(context, mode)
        , subject(new QLineEdit(contentArea()))
        , note(new QPlainTextEdit(contentArea()))
        , done(new QCheckBox(contentArea()))
    {
        auto *layout = new QVBoxLayout(contentArea());
        layout->addWidget(subject);
        layout->addWidget(note);
        layout->addWidget(done);
        // What the dialog fills in itself is no typed work.
        note->setPlainText(QStringLiteral("预设"));
    }

    QLineEdit *subject;
    QPlainTextEdit *note;
    QCheckBox *done;
    // Counts store() calls; the close test expects one after OK and none on any way of cancelling.
    int stores = 0;

protected:
    // Only the subject column is shown, so in Modify mode the note keeps its preset text and the
    // box stays unticked.
    void showRecord(const QSqlRecord &row) override
    {
        subject->setText(row.value(QStringLiteral("subject")).toString());
    }
    // An empty subject fails the check, so the OK row must type a subject before storing.
    bool checked() override { return !subject->text().isEmpty(); }
    bool store() override
    {
        ++stores;
        // The OK row expects savedNumber() to give this value afterwards, and an empty string on
        // every other way of closing.
        m_idnum = QStringLiteral("0001");
        return true;
    }
};

// Ways of editing before closing: TypedBack types "ab" and erases both letters, leaving the
// subject as it started; Modified types into the subject of a shown row.
enum class Typing { Nothing, Subject, Note, Tick, TypedBack, Modified };
// Esc on the subject editor, the cancel button, close() on the dialog, and the OK button.
enum class Closing { Escape, CancelButton, CloseButton, OK };

} // namespace

// Each of these is a column type of a data table below, and QTest::addColumn and QFETCH need it
// registered as a metatype.
Q_DECLARE_METATYPE(orvo::CodeScheme)
Q_DECLARE_METATYPE(orvo::CodeTable)
Q_DECLARE_METATYPE(orvo::RecordDialog::Mode)
Q_DECLARE_METATYPE(Typing)
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(orvo::ChildCode::Status)

class TstKit : public QObject
{
    Q_OBJECT
private slots:
    void treeFromCodes_data()
    {
        QTest::addColumn<CodeScheme>("scheme");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << departments << QStringList{} << "";
        // "02" and "0102" come before their siblings in the input and stay first in the outline,
        // so nodes are not sorted by code.
        QTest::newRow("siblings keep the row order") << departments << QStringList{"02", "0102", "01", "0101", "010101"}
                                                     << "02 01(0102 0101(010101))";
        QTest::newRow("five department levels, the sixth ignored")
            << departments << QStringList{"01", "0101", "010101", "01010101", "0101010101", "010101010101"}
            << "01(0101(010101(01010101(0101010101))))";
        QTest::newRow("three product levels, the fourth ignored")
            << productTypes << QStringList{"001", "001001", "001001001", "001001001001", "002"}
            << "001(001001(001001001)) 002";
        // "0010", "00100", "0" and "" match no multiple of three digits; "002002" has a valid
        // length but no "002" above it, so only "001" is left.
        QTest::newRow("lengths of no level ignored")
            << productTypes << QStringList{"001", "0010", "00100", "0", "", "002002"} << "001";
        // "0301" has no "03" to hang from, and "030101" falls with it even though its own parent
        // is in the list.
        QTest::newRow("orphans and their children left out")
            << departments << QStringList{"01", "0301", "030101", "0101"} << "01(0101)";
        QTest::newRow("blanks around codes trimmed") << departments << QStringList{"01 ", " 0101"} << "01(0101)";
        // Level 2 is empty, so "010101" and "01010101" have no parent and only "01" remains.
        QTest::newRow("empty level, stopping") << departments << QStringList{"01", "010101", "01010101"} << "01";
        QTest::newRow("empty level, not stopping")
            << productTypes << QStringList{"001", "001001001", "002"} << "001 002";
        // A lone level-2 code has no level-1 parent, so the tree is empty.
        QTest::newRow("nothing on level 1, not stopping") << productTypes << QStringList{"001001"} << "";
    }
    void treeFromCodes()
    {
        QFETCH(CodeScheme, scheme);
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        // BuildCodeTree works on in-memory rows; treeAndChildCodesFromTable checks the same shapes
        // read from a database.
        const CodeTree tree = BuildCodeTree(rowsOf(codes), scheme);
        QCOMPARE(outline(tree), expected);
        // The level is the code length over the digits per level, so "010101" under departments is
        // 6 / 2 = 3.
        for (const CodeNode &node : tree.nodes) {
            QCOMPARE(node.caption, QStringLiteral("名") + node.code);
            QCOMPARE(node.level, int(node.code.size()) / scheme.digitsPerLevel);
        }
    }

    void modelUnderRoot()
    {
        QStandardItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A first fill with another tree, so the later count of one top row shows that filling
        // again replaces what was there.
        FillCodeTreeModel(model, BuildCodeTree(rowsOf({"09", "0901"}), departments), QStringLiteral("旧"), {});
        const CodeTree tree = BuildCodeTree(rowsOf({"001", "001001", "002"}), productTypes);
        // The returned item is the root row, carrying the given caption and code above the nodes
        // of the tree.
        QStandardItem *root = FillCodeTreeModel(model, tree, QStringLiteral("所有产品目录"), QStringLiteral("0"));

        QCOMPARE(model.rowCount(), 1); // the earlier tree is gone
        QCOMPARE(root, model.item(0));
        QCOMPARE(root->text(), QStringLiteral("所有产品目录"));
        QCOMPARE(root->data(CodeRole).toString(), QStringLiteral("0"));
        // The root is level 0 and the tree's nodes keep their own levels below it, so "001" is 1
        // and "001001" is 2.
        QCOMPARE(root->data(LevelRole).toInt(), 0);
        QCOMPARE(root->rowCount(), 2);
        QStandardItem *first = root->child(0);
        QCOMPARE(first->text(), QStringLiteral("名001"));
        QCOMPARE(first->data(LevelRole).toInt(), 1);
        QCOMPARE(first->child(0)->data(CodeRole).toString(), QStringLiteral("001001"));
        QCOMPARE(first->child(0)->data(LevelRole).toInt(), 2);
        QCOMPARE(root->child(1)->data(CodeRole).toString(), QStringLiteral("002"));
        // Tree items are built read-only, so the tree cannot be renamed in place.
        QVERIFY(!first->isEditable());

        // The employee dialogs' root carries no code.
        root = FillCodeTreeModel(model, tree, QStringLiteral("单位"), QVariant());
        // Passing an invalid QVariant leaves CodeRole unset on the root rather than storing an
        // empty code.
        QVERIFY(!root->data(CodeRole).isValid());
    }

    void childCodes_data()
    {
        QTest::addColumn<CodeScheme>("scheme");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<ChildCode::Status>("status");
        QTest::addColumn<QString>("expected");
        // An empty parent asks for a top-level code; with none stored the first is "01".
        QTest::newRow("first department") << departments << "" << QStringList{} << ChildCode::Ok << "01";
        QTest::newRow("first child") << departments << "01" << QStringList{"01", "02", "0201"} << ChildCode::Ok
                                     << "0101";
        // The children of "01" are 0101, 0105 and 0102, the highest suffix is 05 and the answer is
        // 0106; the gaps at 03 and 04 are not filled, and the grandchild "010109" and the other
        // parent's "0201" are not counted.
        QTest::newRow("after the highest, gaps kept")
            << departments << "01" << QStringList{"0101", "0105", "0102", "010109", "0201"} << ChildCode::Ok << "0106";
        // "005001" is a second-level code and is ignored; the highest top-level code is 005, so
        // the next is 006.
        QTest::newRow("top level after gaps") << productTypes << "" << QStringList{"001", "002", "005", "005001"}
                                              << ChildCode::Ok << "006";
        QTest::newRow("first below a type") << productTypes << "001" << QStringList{"001"} << ChildCode::Ok
                                            << "001001";
        // "0107 " is trimmed before its suffix is read, giving 0108.
        QTest::newRow("blanks around stored codes") << departments << "01" << QStringList{"0107 "} << ChildCode::Ok
                                                    << "0108";
        // "0199" uses the highest two-digit suffix, so no child is left and the code is empty.
        QTest::newRow("level full") << departments << "01" << QStringList{"0101", "0199"} << ChildCode::LevelFull
                                    << "";
        // "999" is the highest three-digit top code, so the top level is full.
        QTest::newRow("top level full") << productTypes << "" << QStringList{"999"} << ChildCode::LevelFull << "";
        // A parent on the fifth department level already sits on the last level, so a child would
        // be too deep.
        QTest::newRow("department on level 5") << departments << "0101010101" << QStringList{}
                                               << ChildCode::TooDeep << "";
        QTest::newRow("type on level 3") << productTypes << "001001001" << QStringList{} << ChildCode::TooDeep << "";
        // "0" has one digit, no whole product level, so it cannot be a parent even though "001"
        // exists.
        QTest::newRow("root code is not a parent") << productTypes << "0" << QStringList{"001"}
                                                   << ChildCode::InvalidParent << "";
    }
    void childCodes()
    {
        QFETCH(CodeScheme, scheme);
        QFETCH(QString, parent);
        QFETCH(QStringList, existing);
        QFETCH(ChildCode::Status, status);
        QFETCH(QString, expected);
        // This overload takes the existing codes as a list; the table overload below reads them
        // from the database.
        const ChildCode child = NextChildCode(scheme, parent, existing);
        QCOMPARE(child.status, status);
        QCOMPARE(child.code, expected);
    }

    void treeAndChildCodesFromTable_data()
    {
        QTest::addColumn<CodeTable>("table");
        QTest::addColumn<CodeScheme>("scheme");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        // "040101" has no parent and stays out of the outline; under "01" the stored 0101 and 0105
        // give 0106.
        QTest::newRow("departments") << departmentTable << departments
                                     << QStringList{"02", "01", "0105", "0101", "03", "0301", "040101"}
                                     << "01(0101 0105) 02 03(0301)" << "01" << "0106";
        // "0601" is an orphan and not shown, and the top-level answer after 01 and 05 is 06, so
        // the second-level code does not count as a top code.
        QTest::newRow("departments, top level") << departmentTable << departments << QStringList{"01", "05", "0601"}
                                                << "01 05" << "" << "06";
        // "001001001001" lies below the third level and is left out; the child of "001001" follows
        // "001001001".
        QTest::newRow("product types") << productTypeTable << productTypes
                                       << QStringList{"001", "001001", "001001001", "001001001001", "002"}
                                       << "001(001001(001001001)) 002" << "001001" << "001001002";
    }
    void treeAndChildCodesFromTable()
    {
        QFETCH(CodeTable, table);
        QFETCH(CodeScheme, scheme);
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        QFETCH(QString, parent);
        QFETCH(QString, child);
        test::TestDatabase db;
        insertCodes(db.dm(), table, codes);
        const CodeTree tree = LoadCodeTree(db.dm(), table, scheme);
        QCOMPARE(outline(tree), expected);
        // Checks that captions come from the caption column, written by insertCodes as "名" plus
        // the code.
        QCOMPARE(tree.nodes.first().caption, QStringLiteral("名") + tree.nodes.first().code);
        // Reads the stored codes itself from the table and columns in CodeTable.
        const ChildCode next = NextChildCode(db.dm(), table, scheme, parent);
        QCOMPARE(next.status, ChildCode::Ok);
        QCOMPARE(next.code, child);
    }

    void namesMustBePlain()
    {
        test::TestDatabase db;
        // A table name carrying a second statement; both calls must refuse it with DbError rather
        // than run it.
        const CodeTable spliced{QStringLiteral("bmjl; DELETE FROM bmjl"), QStringLiteral("bmbh"),
                                QStringLiteral("bmmc")};
        QVERIFY_THROWS_EXCEPTION(DbError, LoadCodeTree(db.dm(), spliced, departments));
        QVERIFY_THROWS_EXCEPTION(DbError, NextChildCode(db.dm(), spliced, departments, QString()));
    }

    void organisation_data()
    {
        // Values for dwmc, dwdz, lxdh and yhxz in that order; the quote and the line break check
        // that text comes back unchanged.
        QTest::addColumn<QStringList>("row"); // empty: no row at all
        QTest::newRow("empty table") << QStringList{};
        QTest::newRow("one row with a quote")
            << QStringList{"O'Neill 贸易公司", "北京路 1 号", "010-1234'5", "第一行\n第二行"};
    }
    void organisation()
    {
        QFETCH(QStringList, row);
        test::TestDatabase db;
        // Empties the table first, so ReadOrganisation sees either no row or exactly the one
        // inserted.
        db.dm().exec(QStringLiteral("DELETE FROM xtsydw"));
        if (!row.isEmpty())
            db.dm().exec(QStringLiteral("INSERT INTO xtsydw (dwmc, dwdz, lxdh, yhxz) VALUES (?, ?, ?, ?)"),
                         {row.at(0), row.at(1), row.at(2), row.at(3)});
        const Organisation organisation = ReadOrganisation(db.dm());
        QCOMPARE(organisation.exists, !row.isEmpty());
        const QStringList read{organisation.dwmc, organisation.dwdz, organisation.lxdh, organisation.yhxz};
        // With no row, exists is false and all four fields read as empty strings.
        const QStringList expected = row.isEmpty() ? QStringList{"", "", "", ""} : row;
        QCOMPARE(read, expected);
    }

    void optionalDate()
    {
        OptionalDateEdit edit;
        QSignalSpy changed(&edit, &OptionalDateEdit::valueChanged);
        // It starts with no date, and the inner date editor is disabled while no date is set.
        QVERIFY(edit.isEmpty());
        QVERIFY(edit.value().isNull());
        QVERIFY(!edit.dateEdit()->isEnabled());

        const QDate day(2024, 2, 29);
        edit.setValue(day);
        QCOMPARE(edit.value(), day);
        QVERIFY(edit.dateEdit()->isEnabled());
        // setValue emits once with the new date.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toDate(), day);

        // Changing the inner date editor directly also changes the value and emits, making two
        // signals.
        edit.dateEdit()->setDate(day.addDays(1));
        QCOMPARE(edit.value(), day.addDays(1));
        QCOMPARE(changed.count(), 2);

        // Clearing emits a null date as the third signal.
        edit.clear();
        QVERIFY(edit.value().isNull());
        QCOMPARE(changed.count(), 3);
        QVERIFY(changed.last().at(0).toDate().isNull());

        // The user ticking the box takes the date the editor shows.
        edit.checkBox()->click();
        // After clear the inner editor still showed the day after, so ticking brings that date
        // back.
        QCOMPARE(edit.value(), day.addDays(1));
        // Setting a null date empties the editor like clear(); the tick and this call each emit,
        // taking the count from 3 to 5.
        edit.setValue(QDate());
        QVERIFY(edit.isEmpty());
        QCOMPARE(changed.count(), 5);

        // Bound as it is, an empty value reaches the database as NULL.
        test::TestDatabase db;
        // Returns 1 only when the bound parameter reaches the database as NULL.
        const QString isNull = QStringLiteral("SELECT CASE WHEN CAST(? AS DATE) IS NULL THEN 1 ELSE 0 END");
        QCOMPARE(db.dm().selectValue(isNull, {edit.value()}).toInt(), 1);
        edit.setValue(day);
        // A set date binds as a real date, so the same query gives 0.
        QCOMPARE(db.dm().selectValue(isNull, {edit.value()}).toInt(), 0);
    }

    void dateTimeRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0));
        QTest::newRow("leap day noon") << noon << noon;
        QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        QTest::newRow("last second of a year")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59));
        // Milliseconds are dropped: 08:30:15.999 comes back as 08:30:15.
        QTest::newRow("milliseconds dropped")
            << QDateTime(QDate(2023, 6, 1), QTime(8, 30, 15, 999)) << QDateTime(QDate(2023, 6, 1), QTime(8, 30, 15));
    }
    void dateTimeRoundTrip()
    {
        QFETCH(QDateTime, value);
        QFETCH(QDateTime, expected);
        DateTimePair pair;
        QSignalSpy changed(&pair, &DateTimePair::valueChanged);
        pair.setValue(value);
        QCOMPARE(pair.value(), expected);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toDateTime(), expected);
        // An invalid QDateTime leaves the pair's value as it was.
        pair.setValue(QDateTime());
        QCOMPARE(pair.value(), expected);
    }

    // The time is typed as well as spun: a click selects the part under the
    // mouse, and digits replace it.
    void timeIsTyped()
    {
        DateTimePair pair;
        pair.setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        // The widget is shown and exposed because the clicks below need real geometry and a
        // laid-out text.
        pair.resize(320, pair.sizeHint().height());
        pair.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pair));
        // The QTimeEdit's own line edit, found as its child, is where clicks and text positions
        // are measured.
        auto *text = pair.timeEdit()->findChild<QLineEdit *>();
        QVERIFY(text);
        // Between the characters before `position` and the one after it.
        const auto clickAt = [text](int position) {
            // The left text margin plus 3 pixels plus the width of the first `position`
            // characters, at half height, so position 1 lands after the first character, inside
            // the hours as the call's comment says.
            const int x = text->textMargins().left() + 3 + text->fontMetrics().horizontalAdvance(text->text().left(position));
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
            QCoreApplication::processEvents();
        };
        clickAt(1); // in the hours
        // The first two digits replace the selected hours and the next two go into the minutes,
        // giving 09:30 from 00:00.
        QTest::keyClicks(pair.timeEdit(), QStringLiteral("0930"));
        QCOMPARE(pair.value(), QDateTime(QDate(2026, 5, 1), QTime(9, 30)));
        clickAt(4); // in the minutes
        // Clicking inside the minutes selects only them, so "45" changes 9:30 to 9:45 and leaves
        // the hour alone.
        QTest::keyClicks(pair.timeEdit(), QStringLiteral("45"));
        QCOMPARE(pair.value(), QDateTime(QDate(2026, 5, 1), QTime(9, 45)));
    }

    void ellipsisSignal()
    {
        EllipsisLineEdit edit;
        edit.resize(200, edit.sizeHint().height());
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QSignalSpy picked(&edit, &EllipsisLineEdit::ellipsisClicked);

        QToolButton *button = edit.ellipsisButton();
        QVERIFY(button->isVisible());
        // The ellipsis button must lie inside the edit's right edge, not past it.
        QVERIFY(button->geometry().right() <= edit.rect().right());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(picked.count(), 1);

        // F4 with no modifier emits the signal as the click did.
        QTest::keyClick(&edit, Qt::Key_F4);
        QCOMPARE(picked.count(), 2);

        // Other keys edit the text; a modified F4 is not the shortcut.
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        // Shift+F4 emits nothing and leaves the text "ab" as typed.
        QTest::keyClick(&edit, Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(picked.count(), 2);
        QCOMPARE(edit.text(), QStringLiteral("ab"));

        // A read-only edit still answers F4 with the signal.
        edit.setReadOnly(true);
        QTest::keyClick(&edit, Qt::Key_F4);
        QCOMPARE(picked.count(), 3);
    }

    // Closing a record dialog with something typed asks first; No keeps the
    // dialog and what was typed, and nothing typed closes it unasked.
    void closingAsksBeforeTypedWorkIsLost_data()
    {
        QTest::addColumn<RecordDialog::Mode>("mode");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        const auto add = RecordDialog::Add;
        const auto modify = RecordDialog::Modify;
        // With nothing typed, Esc closes at once and no confirmation is scripted.
        QTest::newRow("nothing typed, Esc")
            << add << Typing::Nothing << Closing::Escape << QList<bool>{} << false << true;
        QTest::newRow("typed, Esc, No") << add << Typing::Subject << Closing::Escape << QList<bool>{false} << true
                                        << false;
        QTest::newRow("typed, Esc, Yes") << add << Typing::Subject << Closing::Escape << QList<bool>{true} << true
                                         << true;
        QTest::newRow("text, cancel button, No")
            << add << Typing::Note << Closing::CancelButton << QList<bool>{false} << true << false;
        QTest::newRow("ticked, close button, No")
            << add << Typing::Tick << Closing::CloseButton << QList<bool>{false} << true << false;
        // Text typed and erased back to empty counts as nothing typed, so no question is asked.
        QTest::newRow("typed back, Esc") << add << Typing::TypedBack << Closing::Escape << QList<bool>{} << false
                                         << true;
        QTest::newRow("row shown, nothing typed")
            << modify << Typing::Nothing << Closing::Escape << QList<bool>{} << false << true;
        // In Modify mode only a change to the shown row counts as typed work.
        QTest::newRow("row shown, changed, No")
            << modify << Typing::Modified << Closing::Escape << QList<bool>{false} << true << false;
        // OK stores the record and closes without asking, even with text typed.
        QTest::newRow("typed and stored") << add << Typing::Subject << Closing::OK << QList<bool>{} << false << true;
    }
    void closingAsksBeforeTypedWorkIsLost()
    {
        QFETCH(RecordDialog::Mode, mode);
        QFETCH(Typing, typing);
        QFETCH(Closing, closing);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        // The dialog is given a TdmMain and scripted messages; confirmAnswers gives the Yes or No
        // reply to each question in turn, and texts() records what was asked.
        TdmMain dm;
        test::ScriptedMessages messages;
        messages.confirmAnswers = answers;
        NoteDialog dialog({dm, messages, Permissions()}, mode);
        if (mode == RecordDialog::Modify) {
            QSqlRecord row;
            // A one-column record whose subject gives the Modify rows a row to show.
            row.append(QSqlField(QStringLiteral("subject"), QMetaType(QMetaType::QString)));
            row.setValue(0, QStringLiteral("旧主题"));
            dialog.fillFrom(row);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        switch (typing) {
        case Typing::Nothing:
            break;
        case Typing::Subject:
            QTest::keyClicks(dialog.subject, QStringLiteral("new"));
            break;
        case Typing::Note:
            QTest::keyClicks(dialog.note, QStringLiteral("x"));
            break;
        case Typing::Tick:
            dialog.done->click();
            break;
        case Typing::TypedBack:
            QTest::keyClicks(dialog.subject, QStringLiteral("ab"));
            QTest::keyClick(dialog.subject, Qt::Key_Backspace);
            QTest::keyClick(dialog.subject, Qt::Key_Backspace);
            break;
        case Typing::Modified:
            QTest::keyClicks(dialog.subject, QStringLiteral("2"));
            break;
        }
        // Kept before closing, so a No answer can be checked to leave the subject exactly as
        // typed.
        const QString typed = dialog.subject->text();
        switch (closing) {
        case Closing::Escape:
            // Esc is sent to the subject editor, where the focus is while typing.
            QTest::keyClick(dialog.subject, Qt::Key_Escape);
            break;
        case Closing::CancelButton:
            dialog.CancelBtn()->click();
            break;
        case Closing::CloseButton:
            // close() stands for the window's close button.
            dialog.close();
            break;
        case Closing::OK:
            dialog.OKBtn()->click();
            break;
        }
        const QStringList question{QStringLiteral("放弃已输入的内容吗？")};
        // The question appears only in the rows that expect it, and no other message is shown.
        QCOMPARE(messages.texts(), asked ? question : QStringList());
        QCOMPARE(dialog.isVisible(), !closed);
        QCOMPARE(dialog.subject->text(), typed);
        QCOMPARE(dialog.stores, closing == Closing::OK ? 1 : 0);
        if (closed)
            QCOMPARE(dialog.result(), int(closing == Closing::OK ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.savedNumber(), closing == Closing::OK ? QStringLiteral("0001") : QString());
    }

    // Details are read per expanded master, filtered by the extra condition,
    // under a heading and above a footer of sums.
    void masterDetailWithConditionAndSums()
    {
        test::TestDatabase db;
        TdmMain &dm = db.dm();
        // Two masters, S1 with three lines and S2 with none.
        dm.exec(QStringLiteral("INSERT INTO saleinfo (idnum, subject) VALUES ('S1', '一'), ('S2', '二')"));
        dm.exec(QStringLiteral("INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) VALUES "
                               "('S1', '甲', 'A', 10, 2, 100), ('S1', '乙', 'B', 5, 1, 100), "
                               "('S1', '丙', 'A', 1, 1, 50)"));
        TDataSet master(dm);
        master.setCommandText(QStringLiteral("SELECT idnum, subject FROM saleinfo ORDER BY idnum"));
        master.open();
        DetailRows lines;
        lines.masterKeyField = QStringLiteral("idnum");
        lines.table = QStringLiteral("saleinfodetail");
        lines.keyColumn = QStringLiteral("idnum");
        lines.columns = QStringList{"prodname", "hs"};
        lines.labels = QStringList{"产品", "合计"};
        lines.orderBy = QStringLiteral("prodname");
        // The condition's placeholder is bound from conditionValues, so only type A lines are
        // read; the type B line 乙 is left out.
        lines.condition = QStringLiteral("prodtype = ?");
        lines.conditionValues = {QStringLiteral("A")};
        lines.sumColumns = QStringList{"hs"};
        lines.sumCaption = QStringLiteral("合计");
        // The model reads the master rows from the open data set and reads each master's detail
        // lines from the database through dm.
        MasterDetailModel model(master, dm, lines);
        auto tester = std::make_unique<QAbstractItemModelTester>(&model,
                                                                 QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 2);
        const QModelIndex first = model.index(0, 0);
        // The heading row comes first, then the lines in prodname order, which puts 丙 before 甲
        // here, then the sum footer.
        QCOMPARE(model.rowCount(first), 4); // heading, two lines of type A, footer
        QCOMPARE(model.index(0, 0, first).data().toString(), QStringLiteral("产品"));
        // The heading row has no detail record behind it, so detailAt returns nothing for it.
        QVERIFY(!model.detailAt(model.index(0, 0, first)));
        QCOMPARE(model.detailAt(model.index(1, 0, first))->value(QStringLiteral("prodname")).toString(),
                 QStringLiteral("丙"));
        QCOMPARE(model.index(3, 0, first).data().toString(), QStringLiteral("合计"));
        // 20.5 is the sum of hs over the two type A lines only.
        QCOMPARE(model.index(3, 1, first).data().toString().toDouble(), 20.5);
        // The footer can't be selected, so a selection holds only real lines.
        QVERIFY(!(model.flags(model.index(3, 0, first)) & Qt::ItemIsSelectable));
        // masterRow maps any detail cell back to the master it belongs to, here row 0.
        QCOMPARE(model.masterRow(model.index(2, 1, first)), 0);

        const QModelIndex second = model.index(1, 0);
        // A master without lines gets no heading or footer, and hasChildren agrees, so no expand
        // arrow shows.
        QCOMPARE(model.rowCount(second), 0); // no lines: neither heading nor footer
        QVERIFY(!model.hasChildren(second));
        // The tester counts every row's details after a reset, as no view does.
        tester.reset();
        // Reloading forgets every loaded master, and the next row count for S1 reads its lines
        // again.
        model.reloadDetails();
        QVERIFY(model.loadedMasterRows().isEmpty());
        QCOMPARE(model.rowCount(model.index(0, 0)), 4); // read again
    }
};

ORVO_DATABASE_TEST_MAIN(TstKit)
#include "tst_kit.moc"
