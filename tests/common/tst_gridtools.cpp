// The grid tools: universal query, custom sort, display fields, column widths,
// and the logged statement of the edit dialogs.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/grid/gridtools.h"
#include "common/grid/tfrmdispdef.h"
#include "common/grid/tfrmfieldsort.h"
#include "common/grid/tfrmqueryok.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace orvo;
// Registering GridKind lets it be a column type in the QTest data tables below.
Q_DECLARE_METATYPE(orvo::GridKind)

namespace {

// One condition as the user enters it: the field is picked by its name so
// that two fields sharing a label can be told apart.
using Conditions = QList<QStringList>; // {field, operation, value}

// The field is chosen by its item data, the column name, so that two fields with the same label
// stay apart; a name that is not offered gives index -1 and leaves no field chosen, which is how
// the empty-field rows are made.
void enter(TfrmQueryOK &dialog, const QStringList &condition)
{
    dialog.cbField()->setCurrentIndex(dialog.cbField()->findData(condition.at(0)));
    // The operation is chosen by its text; an empty or unknown text leaves none chosen.
    dialog.cbOperation()->setCurrentIndex(dialog.cbOperation()->findText(condition.at(1)));
    dialog.edtValue()->setText(condition.at(2));
}

// Answers the universal-query dialog: adds the conditions and presses OK.
std::function<int(QDialog &)> queryWith(const Conditions &conditions)
{
    // The conditions are copied into the closure, each one entered and added, then OK is pressed;
    // the dialog's result tells the caller whether it was accepted.
    return [conditions](QDialog &dialog) {
        auto &query = dynamic_cast<TfrmQueryOK &>(dialog);
        for (const QStringList &condition : conditions) {
            enter(query, condition);
            query.btnAdd()->click();
        }
        query.btnOK()->click();
        return query.result();
    };
}

// Reads the code of each loaded row in the data set's current order, so a sort shows in the
// result.
QStringList codesOf(TDataSet &dataSet)
{
    QStringList codes;
    for (int row = 0; row < dataSet.recordCount(); ++row)
        codes << dataSet.valueAt(row, QStringLiteral("code")).toString();
    return codes;
}

// Query results have no fixed order; sorting the codes makes them comparable with the expected
// lists.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Finds the first row with exactly this text; -1 when none, which makes setCurrentRow choose
// nothing.
int listRowOf(const QListWidget &list, const QString &label)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == label)
            return i;
    return -1;
}

} // namespace

class TstGridTools : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test slot, so each test starts with a fresh table of the same five rows A1
    // to A5.
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        const bool sqlite = dm.engine() == Engine::SQLite;
        // The date-time and binary column types differ by engine; pic is never filled.
        dm.exec(QStringLiteral("CREATE TABLE gridrows (code VARCHAR(8) NOT NULL PRIMARY KEY, name VARCHAR(40), "
                               "qty INTEGER, price NUMERIC(12,2), active SMALLINT, born %1, "
                               "tel VARCHAR(20), officetel VARCHAR(20), pic %2)")
                    .arg(sqlite ? QStringLiteral("DATETIME") : QStringLiteral("timestamp(3)"),
                         sqlite ? QStringLiteral("BLOB") : QStringLiteral("bytea")));
        const QString insert = QStringLiteral("INSERT INTO gridrows (code, name, qty, price, active, born, tel, "
                                              "officetel) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Typed null values give A4 a NULL price and date, so comparisons and sorts on those
        // columns meet a NULL.
        const QVariant noPrice(QMetaType::fromType<double>());
        const QVariant noDate(QMetaType::fromType<QDateTime>());
        // The names carry quotes, semicolons, comment dashes, a percent sign, an underscore and
        // Chinese text; A1 and A5 share the day 2004-02-29, A1 at 08:30 and A5 at midnight.
        dm.exec(insert, {"A1", "O'Brien; --", 5, 12.5, 1, QDateTime(QDate(2004, 2, 29), QTime(8, 30)), "0512",
                         "0512-68561234"});
        dm.exec(insert, {"A2", "100% 纯棉", 12, 3.0, 0, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "010", "021"});
        dm.exec(insert,
                {"A3", "客户关系管理", 40, 99.99, 1, QDateTime(QDate(2010, 6, 1), QTime(12, 0)), "0512-1", "0755"});
        dm.exec(insert, {"A4", "x_y'z", 7, noPrice, 0, noDate, "", ""});
        dm.exec(insert, {"A5", "'; DROP TABLE gridrows; --", -3, 0.5, 1, QDateTime(QDate(2004, 2, 29), QTime(0, 0)),
                         "021", "010"});

        // The data set that most tests query, sort and bind; it is created here, after the rows
        // are in place.
        m_set = std::make_unique<TDataSet>(dm);
        m_set->setCommandText(QStringLiteral("select * from gridrows"));
        m_set->open();
        // As a screen would: labels, and types where the engine's own report is vague.
        const QList<std::tuple<const char *, const char *, QMetaType::Type>> fields{
            {"code", "编号", QMetaType::QString},  {"name", "名称", QMetaType::QString},
            {"qty", "数量", QMetaType::Int},       {"price", "单价", QMetaType::Double},
            {"active", "有效", QMetaType::Bool},   {"born", "日期", QMetaType::QDateTime},
            {"tel", "电话", QMetaType::QString},   {"officetel", "电话", QMetaType::QString},
            {"pic", "图片", QMetaType::QByteArray}};
        for (const auto &[name, label, type] : fields) {
            m_set->setFieldLabel(QString::fromUtf8(name), QString::fromUtf8(label));
            m_set->setFieldType(QString::fromUtf8(name), type);
        }
    }
    void cleanup()
    {
        // The data set was built on the test database's connection, so it is destroyed first.
        m_set.reset();
        m_db.reset();
    }

    void queryFindsWhatWasTyped_data()
    {
        QTest::addColumn<Conditions>("conditions");
        QTest::addColumn<QStringList>("expected");
        // The type the screen assigns to born: a QDate field compares days only, a QTime field
        // compares times of day only.
        QTest::addColumn<int>("bornType"); // how the screen reads the date-time column
        const auto row = [](const char *name, const Conditions &conditions, const QStringList &expected,
                            QMetaType::Type bornType = QMetaType::QDateTime) {
            QTest::newRow(name) << conditions << expected << int(bornType);
        };
        row("quote and comment, equal", {{"name", "=", "O'Brien; --"}}, {"A1"});
        row("statement-breaking text, equal", {{"name", "=", "'; DROP TABLE gridrows; --"}}, {"A5"});
        row("LIKE matches anywhere", {{"name", "LIKE", "Brien"}}, {"A1"});
        row("LIKE ignores the case of Latin letters on both engines", {{"name", "LIKE", "bRIEN"}}, {"A1"});
        // The text occurs in A1 and in A5, so the pattern matches anywhere in the name.
        row("LIKE with semicolon and dashes", {{"name", "LIKE", "; --"}}, {"A1", "A5"});
        // A trailing percent makes the pattern a prefix, where a plain pattern matches anywhere.
        row("LIKE with trailing percent is a prefix", {{"name", "LIKE", "100%"}}, {"A2"});
        // A2's name holds this text only at its end, so the prefix finds nothing.
        row("LIKE prefix not at the start", {{"name", "LIKE", "纯棉%"}}, {});
        row("LIKE Chinese", {{"name", "LIKE", "关系"}}, {"A3"});
        // A typed percent stays a wildcard: "100% 纯棉" has a 0, then any text, then the last
        // character of the pattern.
        row("typed percent is a wildcard", {{"name", "LIKE", "0%纯"}}, {"A2"});
        row("percent is literal with =", {{"name", "=", "100% 纯棉"}}, {"A2"});
        row("underscore and quote", {{"name", "=", "x_y'z"}}, {"A4"});
        row("Chinese equal", {{"name", "=", "客户关系管理"}}, {"A3"});
        // qty above 6: A2 with 12, A3 with 40 and A4 with 7; A1 has 5 and A5 has -3.
        row("integer greater", {{"qty", ">", "6"}}, {"A2", "A3", "A4"});
        // Blanks around a number are trimmed before it is read.
        row("integer negative", {{"qty", "=", " -3 "}}, {"A5"});
        row("integer not equal", {{"qty", "<>", "5"}}, {"A2", "A3", "A4", "A5"});
        // price of at least 12.5: A1 with 12.5 and A3 with 99.99; A4's NULL matches no comparison.
        row("decimal at least", {{"price", ">=", "12.5"}}, {"A1", "A3"});
        row("decimal below", {{"price", "<", "1"}}, {"A5"});
        row("boolean no", {{"active", "=", "否"}}, {"A2", "A4"});
        row("boolean yes", {{"active", "=", "是"}}, {"A1", "A3", "A5"});
        row("boolean not False", {{"active", "<>", "False"}}, {"A1", "A3", "A5"});
        row("boolean zero", {{"active", "=", "0"}}, {"A2", "A4"});
        // A3 in 2010 and both rows of 2004-02-29 are later than the day; A2 is in 1999 and A4 has
        // no date.
        row("date-time from a day", {{"born", ">=", "2004-01-01"}}, {"A1", "A3", "A5"});
        // A bare day means its midnight, which matches A5 and not A1 at 08:30.
        row("a day is its midnight", {{"born", "=", "2004-02-29"}}, {"A5"});
        row("date and time", {{"born", "=", "2004-02-29 08:30"}}, {"A1"});
        // Slashes and one-digit month and day are accepted; only A2, 1999-12-31, is earlier.
        row("date before, slashes", {{"born", "<", "2000/1/1"}}, {"A2"});
        row("LIKE on a date", {{"born", "LIKE", "2004-02"}}, {"A1", "A5"});
        // With born read as a date, A1 and A5 fall on the same day and both match.
        row("date field compares days", {{"born", "=", "2004-2-29"}}, {"A1", "A5"}, QMetaType::QDate);
        // With born read as a time, 08:30 and 12:00 are at least 8:00; the midnights of A2 and A5
        // are not, and A4 has none.
        row("time field compares times", {{"born", ">=", "8:00"}}, {"A1", "A3"}, QMetaType::QTime);
        // The conditions are joined with AND: qty above 0 drops A5, the yes flag leaves A1 and A3,
        // and only A1 has a quote in its name (A4 has one but is not active).
        row("three conditions", {{"qty", ">", "0"}, {"active", "=", "是"}, {"name", "LIKE", "'"}}, {"A1"});
    }
    void queryFindsWhatWasTyped()
    {
        QFETCH(Conditions, conditions);
        QFETCH(QStringList, expected);
        QFETCH(int, bornType);
        // The field type is changed per row before the dialog opens, so the query reads born as
        // that type.
        m_set->setFieldType(QStringLiteral("born"), QMetaType::Type(bornType));
        test::ScriptedMessages messages;
        messages.dialogAnswers << queryWith(conditions);

        QVERIFY(UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        // Any message shown would mean a condition was refused; their texts are printed when the
        // check fails.
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QVERIFY(m_set->active());
        QCOMPARE(sorted(codesOf(*m_set)), expected);

        // Typed text never becomes part of the statement.
        const QString sql = m_set->commandText();
        // The statement lists the data set's columns explicitly before the WHERE clause.
        QVERIFY(sql.startsWith(QStringLiteral("select code, name, qty, price, active, born, tel, officetel, pic from gridrows where (")));
        // One bound parameter per condition.
        QCOMPARE(m_set->params().size(), conditions.size());
        for (const QStringList &condition : conditions)
            if (condition.at(2).trimmed().size() > 1)
                QVERIFY2(!sql.contains(condition.at(2).trimmed()), qPrintable(sql));
        // None of the typed statements removed a row.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM gridrows")).toInt(), 5);
    }

    void composedStatementBindsEveryValue()
    {
        // Composing alone, without the dialog, shows the exact statement and the values it binds.
        const ComposedQuery query = ComposeUniversalQuery(
            *m_set, QStringLiteral("gridrows"), {{"name", "LIKE", "关系"}, {"qty", ">", "5"}, {"active", "=", "否"}});
        QVERIFY(query.ok());
        const bool postgres = m_db->dm().engine() == Engine::PostgreSQL;
        // PostgreSQL gets ILIKE with an empty ESCAPE, which ignores the case of letters and gives
        // no character an escaping role; SQLite uses plain LIKE.
        QCOMPARE(query.sql, QStringLiteral("select code, name, qty, price, active, born, tel, officetel, pic from gridrows where (name %1 ?%2) AND (qty > ?) AND (active = ?)")
                                .arg(postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"),
                                     postgres ? QStringLiteral(" ESCAPE ''") : QString()));
        // The pattern is wrapped in percent signs, the number is bound as a qlonglong, and the
        // "no" answer as 0.
        QCOMPARE(query.values, (QVariantList{QStringLiteral("%关系%"), qlonglong(5), 0}));

        // The data set's own columns, in its order: a query keeps what the screen lists.
        QCOMPARE(ComposeUniversalQuery(*m_set, QStringLiteral("gridrows"), {}).sql, QStringLiteral("select code, name, qty, price, active, born, tel, officetel, pic from gridrows"));
    }

    void composingRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("condition");
        QTest::addColumn<QString>("message");
        // Field names are checked against the data set's fields, and the error quotes the name as
        // given, even when it holds SQL.
        QTest::newRow("unknown field") << "gridrows" << QStringList{"nosuch", "=", "1"} << "字段“nosuch”不存在！";
        QTest::newRow("field name carrying SQL")
            << "gridrows" << QStringList{"name = name) OR (1", "=", "1"} << "字段“name = name) OR (1”不存在！";
        // A byte-array field cannot be queried; this error names the field by its label, not by
        // its column name.
        QTest::newRow("field of a type not offered")
            << "gridrows" << QStringList{"pic", "=", "x"} << "字段“图片”不能用于查询！";
        QTest::newRow("unknown operator")
            << "gridrows" << QStringList{"qty", "= 1 OR 1 =", "1"} << "运算符“= 1 OR 1 =”无效！";
        QTest::newRow("not a number") << "gridrows" << QStringList{"qty", "=", "1 OR 1=1"} << "字段值必须是数字！";
        // The table name must be a bare name, so text with a statement after it is refused.
        QTest::newRow("table that is not a name") << "gridrows; DELETE FROM gridrows" << QStringList{"qty", "=", "1"}
                                                  << "表名无效：gridrows; DELETE FROM gridrows";
    }
    void composingRefusesWhatItCannotUse()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, condition);
        QFETCH(QString, message);
        const ComposedQuery query
            = ComposeUniversalQuery(*m_set, table, {{condition.at(0), condition.at(1), condition.at(2)}});
        // Every refusal gives its error and no statement at all.
        QCOMPARE(query.error, message);
        QVERIFY(query.sql.isEmpty());
    }

    void dialogChecksEachCondition_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        // Field and operation are entered through enter(), so an empty text leaves the combo box
        // with nothing chosen.
        QTest::addColumn<QString>("message"); // empty: the row is added
        QTest::newRow("no field") << ""
                                  << "="
                                  << "x"
                                  << "请选择字段名！";
        QTest::newRow("no operator") << "name"
                                     << ""
                                     << "x"
                                     << "请选择运算符！";
        QTest::newRow("no value") << "name"
                                  << "="
                                  << ""
                                  << "请输入字段值！";
        // A blank counts as a value and is kept untrimmed, as the check of the stored value below
        // shows.
        QTest::newRow("blank text is a value") << "name"
                                               << "="
                                               << " "
                                               << "";
        QTest::newRow("not a number") << "qty"
                                      << ">"
                                      << "12abc"
                                      << "字段值必须是数字！";
        // "inf" is refused as a number because it is not finite.
        QTest::newRow("not finite") << "price"
                                    << "<"
                                    << "inf"
                                    << "字段值必须是数字！";
        // Exponent notation is accepted as a number.
        QTest::newRow("number") << "price"
                                << "<"
                                << "1e3"
                                << "";
        // With LIKE, the value of a numeric field is taken as a pattern and not checked as a
        // number.
        QTest::newRow("pattern on a number") << "qty"
                                             << "LIKE"
                                             << "1%"
                                             << "";
        QTest::newRow("not a yes or no") << "active"
                                         << "="
                                         << "maybe"
                                         << "字段值只能是“是”或“否”！";
        // 2003 is not a leap year, so February 29 is refused.
        QTest::newRow("not a day of the calendar") << "born"
                                                   << "="
                                                   << "2003-02-29"
                                                   << "字段值必须是日期或日期时间，如 2024-01-31 08:30！";
        // With LIKE, a partial date is a pattern and is not read as a date.
        QTest::newRow("date pattern") << "born"
                                      << "LIKE"
                                      << "2003-02"
                                      << "";
    }
    void dialogChecksEachCondition()
    {
        QFETCH(QString, field);
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(QString, message);
        test::ScriptedMessages messages;
        TfrmQueryOK dialog(*m_set, messages);
        // Both combo boxes start with nothing chosen, so the user has to pick each one.
        QCOMPARE(dialog.cbField()->currentIndex(), -1);
        QCOMPARE(dialog.cbOperation()->currentIndex(), -1);
        enter(dialog, {field, operation, value});
        dialog.btnAdd()->click();
        if (message.isEmpty()) {
            QVERIFY(messages.said.isEmpty());
            QCOMPARE(dialog.conditions().size(), 1);
            QCOMPARE(dialog.conditions().first().value, value);
        } else {
            // A refusal shows exactly one box, of kind "message", and the list gains no row.
            QCOMPARE(messages.said.size(), 1);
            QCOMPARE(messages.said.first().kind, QStringLiteral("message"));
            QCOMPARE(messages.said.first().text, message);
            QCOMPARE(dialog.lvwConditions()->rowCount(), 0);
        }
    }

    void dialogEditsTheList()
    {
        test::ScriptedMessages messages;
        TfrmQueryOK dialog(*m_set, messages);
        QTableWidget *list = dialog.lvwConditions();
        const QStringList offered = [&] {
            QStringList labels;
            for (int i = 0; i < dialog.cbField()->count(); ++i)
                labels << dialog.cbField()->itemText(i);
            return labels;
        }();
        // Every queryable field, hidden or not, by label; byte arrays not.
        QCOMPARE(offered, (QStringList{"编号", "名称", "数量", "单价", "有效", "日期", "电话", "电话"}));
        QCOMPARE(dialog.cbOperation()->count(), 7);
        // Fields can only be chosen from the list, not typed.
        QVERIFY(!dialog.cbField()->isEditable());
        QCOMPARE(dialog.cbField()->maxVisibleItems(), 20);

        for (const QStringList &condition :
             Conditions{{"name", "LIKE", "a"}, {"qty", ">", "1"}, {"born", "<", "2004-1-1"}}) {
            enter(dialog, condition);
            dialog.btnAdd()->click();
        }
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->item(1, 0)->text(), QStringLiteral("数量"));
        // After each Add only the new row stays selected, here the third.
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list->selectionModel()->selectedRows().first().row(), 2); // the new row is selected

        // Choosing a row brings its condition back into the editors.
        list->setCurrentCell(1, 2);
        QCOMPARE(dialog.cbField()->currentData().toString(), QStringLiteral("qty"));
        QCOMPARE(dialog.cbOperation()->currentText(), QStringLiteral(">"));
        QCOMPARE(dialog.edtValue()->text(), QStringLiteral("1"));

        // Modify: the first of the selected rows takes the editors' values.
        list->clearSelection();
        // Modify with no row selected does nothing and shows no message.
        dialog.btnModify()->click(); // nothing selected: nothing happens
        QVERIFY(messages.said.isEmpty());
        // Rows 2 and 0 are selected in that order; the modify below changes row 0, so "first"
        // means the lowest row, not the first chosen.
        list->selectRow(2);
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // With no field chosen, Modify shows a message, one that differs from Add's.
        dialog.cbField()->setCurrentIndex(-1);
        dialog.btnModify()->click();
        QCOMPARE(messages.texts(), QStringList{"请选择字段！"});
        // A value that is not a number is refused, and row 0 keeps its old condition.
        enter(dialog, {"price", "<=", "abc"});
        dialog.btnModify()->click();
        QCOMPARE(messages.texts().last(), QStringLiteral("字段值必须是数字！"));
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("名称"));
        enter(dialog, {"price", "<=", "9.5"});
        dialog.btnModify()->click();
        QCOMPARE(dialog.conditions().at(0).field, QStringLiteral("price"));
        QCOMPARE(dialog.conditions().at(0).operation, QStringLiteral("<="));
        // Row 2 was selected too, yet keeps its condition: only one row takes the editors' values.
        QCOMPARE(dialog.conditions().at(2).field, QStringLiteral("born"));

        // Delete removes every selected row; so does the Delete key.
        dialog.btnDeleteClick();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(dialog.conditions().first().field, QStringLiteral("qty"));
        list->selectRow(0);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->rowCount(), 0);
    }

    void enterMovesToTheNextControl()
    {
        test::ScriptedMessages messages;
        TfrmQueryOK dialog(*m_set, messages);
        dialog.show();
        // Focus and key presses need the dialog to be the active window.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.cbField()->setFocus();
        // Return and Enter on the editors move the focus to the next control instead of closing
        // the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.cbOperation());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), dialog.edtValue());
        QVERIFY(dialog.isVisible());
        // On a button Enter presses it.
        dialog.btnAdd()->setFocus();
        // Return on a focused button clicks it: Add with no field chosen shows its message.
        QTest::keyClick(dialog.btnAdd(), Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"请选择字段名！"});
    }

    void fieldsSharingALabelStayApart()
    {
        // Both telephone columns read "电话"; the condition on the second must
        // filter the second.
        test::ScriptedMessages messages;
        messages.dialogAnswers << queryWith({{"officetel", "LIKE", "0512-"}});
        QVERIFY(UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        // A1's office telephone begins with 0512-, and A3's first telephone "0512-1" holds the
        // same text, so a query on the wrong column would return A3 as well.
        QCOMPARE(codesOf(*m_set), QStringList{"A1"});
        // The pattern accepts ILIKE on PostgreSQL and LIKE on SQLite.
        QVERIFY(m_set->commandText().contains(QRegularExpression(QStringLiteral("\\(officetel I?LIKE \\?"))));
    }

    void hiddenFieldCanBeQueried()
    {
        // qty is hidden from the grid but is still offered and queried; qty below 0 is only A5,
        // with -3.
        m_set->setFieldVisible(QStringLiteral("qty"), false);
        test::ScriptedMessages messages;
        messages.dialogAnswers << queryWith({{"qty", "<", "0"}});
        QVERIFY(UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(codesOf(*m_set), QStringList{"A5"});
    }

    void refusedValueRunsNothing()
    {
        m_set->close();
        // A parameterized statement that the refused query must leave in place.
        m_set->setCommandText(QStringLiteral("select * from gridrows where code = ?"), {"A3"});
        m_set->open();
        test::ScriptedMessages messages;
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &query = dynamic_cast<TfrmQueryOK &>(dialog);
            enter(query, {"qty", "=", "5; DELETE FROM gridrows"});
            query.btnAdd()->click();
            // The answer rejects the dialog when Add was refused, as a user would close it after
            // the message.
            return int(query.lvwConditions()->rowCount() == 0 ? QDialog::Rejected : QDialog::Accepted);
        };
        QVERIFY(!UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(messages.texts(), QStringList{"字段值必须是数字！"});
        QVERIFY(m_set->active());
        // The old statement, its parameter and its single loaded row all stay as they were.
        QCOMPARE(m_set->commandText(), QStringLiteral("select * from gridrows where code = ?"));
        QCOMPARE(codesOf(*m_set), QStringList{"A3"});
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM gridrows")).toInt(), 5);
    }

    void emptyListReloadsTheWholeTable()
    {
        m_set->close();
        m_set->setCommandText(QStringLiteral("select * from gridrows where code = ?"), {"A3"});
        m_set->open();
        QCOMPARE(m_set->recordCount(), 1);
        test::ScriptedMessages messages;
        messages.dialogAnswers << queryWith({});
        // Accepting with no conditions replaces the statement with one over the whole table and
        // drops the old parameter.
        QVERIFY(UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(m_set->commandText(), QStringLiteral("select code, name, qty, price, active, born, tel, officetel, pic from gridrows"));
        QVERIFY(m_set->params().isEmpty());
        QCOMPARE(m_set->recordCount(), 5);
    }

    void closingTheQueryDialogChangesNothing()
    {
        test::ScriptedMessages messages;
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &query = dynamic_cast<TfrmQueryOK &>(dialog);
            enter(query, {"qty", "=", "5"});
            query.btnAdd()->click();
            // A condition was added, but the dialog is rejected, so the statement and the rows
            // stay.
            return int(QDialog::Rejected);
        };
        QVERIFY(!UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(m_set->commandText(), QStringLiteral("select * from gridrows"));
        QCOMPARE(m_set->recordCount(), 5);
    }

    void serverRefusalLeavesTheDataSetClosed()
    {
        // A field of the screen's statement that the table lacks.
        m_set->close();
        // extra is an alias that exists only in this statement, so a query built on gridrows asks
        // the server for a column the table lacks.
        m_set->setCommandText(QStringLiteral("select code, name, code AS extra from gridrows"));
        m_set->open();
        m_set->setFieldType(QStringLiteral("extra"), QMetaType::QString);
        test::ScriptedMessages messages;
        messages.dialogAnswers << queryWith({{"extra", "=", "A1"}});
        QVERIFY(!UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("error"));
        QVERIFY2(messages.said.first().text.contains(QStringLiteral("extra")), qPrintable(messages.said.first().text));
        // The server's refusal is shown as an error box and leaves the data set closed, with the
        // failed statement as its command text.
        QVERIFY(!m_set->active());
        QVERIFY(m_set->commandText().contains(QStringLiteral("(extra = ?)")));

        messages.said.clear();
        // A second query on the now closed data set is refused before any dialog opens.
        QVERIFY(!UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QCOMPARE(messages.texts(), QStringList{"记录集没有打开，无法执行万能查询！"});
    }

    void toolsRefuseAClosedDataSet()
    {
        m_set->close();
        test::ScriptedMessages messages;
        int dialogs = 0;
        // Three answers are queued that count each dialog shown; the count staying 0 proves each
        // tool refused before opening its dialog.
        for (int i = 0; i < 3; ++i)
            messages.dialogAnswers << [&dialogs](QDialog &) {
                ++dialogs;
                return int(QDialog::Accepted);
            };
        QVERIFY(!UniversalQuery(*m_set, QStringLiteral("gridrows"), messages, nullptr));
        QVERIFY(!CustomSort(*m_set, QString(), messages, nullptr));
        QVERIFY(!DefineDisplayFields(*m_set, messages, nullptr));
        QCOMPARE(dialogs, 0);
        QCOMPARE(messages.texts(),
                 (QStringList{"记录集没有打开，无法执行万能查询！", "记录集没有打开，无法自定义排序字段！",
                              "记录集没有打开，无法自定义显示字段！"}));
        // All three refusals are info boxes.
        for (const auto &said : messages.said)
            QCOMPARE(said.kind, QStringLiteral("info"));
    }

    void sortFieldsAreAddedOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("after");
        QTest::newRow("first field") << ""
                                     << "name" << false << "name ASC";
        // A further field is joined with a comma and no blank.
        QTest::newRow("second field, no blank after the comma") << "name ASC"
                                                                << "qty" << true << "name ASC,qty DESC";
        // A field already in the text is not added again, and its direction there is kept.
        QTest::newRow("already there") << "name ASC"
                                       << "name" << true << "name ASC";
        // Fields are matched as whole names: tel is not found inside officetel, yet the row
        // expects no change, so an unmatched field is still not added here.
        QTest::newRow("inside a longer name") << "officetel DESC"
                                              << "tel" << false << "officetel DESC";
        // The existing text is kept in its own case, and the new field is appended after it.
        QTest::newRow("hand-written text kept") << "born desc"
                                                << "code" << false << "born desc,code ASC";
    }
    void sortFieldsAreAddedOnce()
    {
        QFETCH(QString, before);
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, after);
        QCOMPARE(AddSortField(before, field, descending ? Qt::DescendingOrder : Qt::AscendingOrder), after);
    }

    void customSortOrdersTheLoadedRows()
    {
        // Hidden fields are still listed and can still be sorted by.
        m_set->setFieldVisible(QStringLiteral("qty"), false); // hidden fields sort too
        const QStringList loaded = codesOf(*m_set);
        test::ScriptedMessages messages;
        QString shown;
        messages.dialogAnswers << [&shown](QDialog &dialog) {
            auto &sort = dynamic_cast<TfrmFieldSort &>(dialog);
            QListWidget *fields = sort.lbFields();
            const auto pick = [fields](const QString &label) {
                fields->setCurrentRow(listRowOf(*fields, label));
            };
            pick(QStringLiteral("有效"));
            sort.btnDescending()->click();
            pick(QStringLiteral("数量"));
            // Emitting the double-click signal stands in for a real double click, which adds the
            // field in ascending order.
            emit fields->itemDoubleClicked(fields->currentItem()); // a double click adds ascending
            pick(QStringLiteral("有效"));
            // The field is already in the text, so Ascending neither adds it again nor changes its
            // direction.
            sort.btnAscending()->click(); // already in the text
            shown = sort.edtSortFields()->text();
            sort.btnOK()->click();
            return sort.result();
        };
        QVERIFY(CustomSort(*m_set, QString(), messages, nullptr));
        QCOMPARE(shown, QStringLiteral("active DESC,qty ASC"));
        // active DESC puts A1, A3 and A5 (active 1) first and qty ASC orders them as A5 (-3), A1
        // (5), A3 (40); then come A4 (7) and A2 (12).
        QCOMPARE(codesOf(*m_set), (QStringList{"A5", "A1", "A3", "A4", "A2"}));

        // A text the data set cannot use: the error box, the order stays.
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &sort = dynamic_cast<TfrmFieldSort &>(dialog);
            sort.edtSortFields()->setText(QStringLiteral("qty ASC,nosuch DESC"));
            return int(QDialog::Accepted);
        };
        // An unknown field in a typed text shows one error box, and the rows keep their order.
        QVERIFY(!CustomSort(*m_set, QString(), messages, nullptr));
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("error"));
        QCOMPARE(messages.said.first().text, QStringLiteral("排序字段“nosuch”不存在！"));
        QCOMPARE(codesOf(*m_set), (QStringList{"A5", "A1", "A3", "A4", "A2"}));

        // Cancel changes nothing; the text passed in is where the edit starts.
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &sort = dynamic_cast<TfrmFieldSort &>(dialog);
            // Accepting when the dialog did not start from the text passed in would make
            // CustomSort succeed and fail this check.
            if (sort.edtSortFields()->text() != QStringLiteral("code DESC"))
                return int(QDialog::Accepted);
            sort.btnCancel()->click();
            return sort.result();
        };
        QVERIFY(!CustomSort(*m_set, QStringLiteral("code DESC"), messages, nullptr));
        QCOMPARE(codesOf(*m_set), (QStringList{"A5", "A1", "A3", "A4", "A2"}));

        // An empty text brings back the order of loading.
        messages.dialogAnswers << [](QDialog &) {
            return int(QDialog::Accepted);
        };
        // An accepted empty text returns the rows to the order they were loaded in.
        QVERIFY(CustomSort(*m_set, QString(), messages, nullptr));
        QCOMPARE(codesOf(*m_set), loaded);
    }

    void sortTextIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text descending") << "name DESC" << QStringList{"A3", "A4", "A1", "A2", "A5"} << "";
        // Field names ignore case, blanks around the items are trimmed, and a missing direction
        // means ascending; NULL sorts as the smallest, so in price DESC the rows go A3 (99.99),
        // A1, A2, A5 and A4's NULL last.
        QTest::newRow("case, blanks, NULL first")
            << " Price desc , code " << QStringList{"A3", "A1", "A2", "A5", "A4"} << "";
        // active ascending puts A2 and A4 (0) first, and qty DESC orders them A2 (12), A4 (7);
        // then A3 (40), A1 (5), A5 (-3).
        QTest::newRow("two keys") << "active,qty DESC" << QStringList{"A2", "A4", "A3", "A1", "A5"} << "";
        // A direction other than ascending or descending is refused, and the whole item is quoted.
        QTest::newRow("bad direction") << "qty UP" << QStringList{} << "无法识别的排序项：qty UP";
        // Items are split at blanks, so "qty;" is read as a field name and refused as unknown.
        QTest::newRow("SQL in the text") << "qty; DROP TABLE gridrows" << QStringList{} << "排序字段“qty;”不存在！";
    }
    void sortTextIsRead()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        QList<SortKey> keys;
        // An empty result means the text was read and the keys filled; on an error the keys stay
        // empty.
        QCOMPARE(ParseSortText(*m_set, text, keys), message);
        if (!message.isEmpty()) {
            QVERIFY(keys.isEmpty());
            return;
        }
        m_set->sortBy(keys);
        QCOMPARE(codesOf(*m_set), codes);
    }

    void displayFieldsFollowTheirItems()
    {
        QTableView grid;
        // Binding registers the grid with the data set, so a refresh can reach it.
        BindView(*m_set, &grid);
        // Refreshing reaches the bound grids only, and outlives those gone.
        QTableView unbound;
        unbound.setModel(m_set->model());
        {
            QTableView gone;
            // This view is destroyed at the end of the block while still registered; the refresh
            // below must skip it.
            BindView(*m_set, &gone);
        }
        m_set->setFieldVisible(QStringLiteral("tel"), false);
        RefreshBoundViews(*m_set);
        QVERIFY(grid.isColumnHidden(m_set->fieldIndex(QStringLiteral("tel"))));
        // A view that only shares the model without being bound is not changed by a refresh.
        QVERIFY(!unbound.isColumnHidden(m_set->fieldIndex(QStringLiteral("tel"))));
        QCOMPARE(GridBinding::of(*m_set).views(), QList<QAbstractItemView *>{&grid});

        test::ScriptedMessages messages;
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &define = dynamic_cast<TfrmDispDef &>(dialog);
            QListWidget *list = define.clbFields();
            // The hidden telephone column is dragged to the front (as a drop
            // moves it) and the quantity unticked.
            const int tel = list->count() - 3;
            Q_ASSERT(list->item(tel)->checkState() == Qt::Unchecked);
            // Moving a row in the list model does what a drag-and-drop does.
            list->model()->moveRow(QModelIndex(), tel, QModelIndex(), 0);
            list->item(listRowOf(*list, QStringLiteral("数量")))->setCheckState(Qt::Unchecked);
            define.btnOK()->click();
            return define.result();
        };
        QVERIFY(DefineDisplayFields(*m_set, messages, nullptr));

        // tel moved to the front and everything else shifted right by one.
        const QStringList order{"tel", "code", "name", "qty", "price", "active", "born", "officetel", "pic"};
        QCOMPARE(m_set->fieldOrder(), order);
        for (const TField &field : m_set->fields()) {
            const bool hidden = field.name == QStringLiteral("tel") || field.name == QStringLiteral("qty");
            QCOMPARE(field.visible, !hidden);
            // Ticked fields are visible and shown in the grid; unticked ones are hidden in both.
            QCOMPARE(grid.isColumnHidden(m_set->fieldIndex(field.name)), hidden);
        }
        // The grid's header shows each field at its new visual place, mapped to the field's own
        // index in the data set.
        for (int visual = 0; visual < order.size(); ++visual)
            QCOMPARE(grid.horizontalHeader()->logicalIndex(visual), m_set->fieldIndex(order.at(visual)));

        // Cancel leaves everything as it is; the dialog shows the new order.
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &define = dynamic_cast<TfrmDispDef &>(dialog);
            const QList<DisplayField> shown = define.displayFields();
            // The cancel path is taken only if the dialog opens with the new order, tel first and
            // unticked.
            if (shown.first().name != QStringLiteral("tel") || shown.first().visible)
                return int(QDialog::Accepted);
            define.clbFields()->item(0)->setCheckState(Qt::Checked);
            define.btnCancel()->click();
            return define.result();
        };
        // Cancel returns false and leaves the order and the hidden column as they were.
        QVERIFY(!DefineDisplayFields(*m_set, messages, nullptr));
        QCOMPARE(m_set->fieldOrder(), order);
        QVERIFY(grid.isColumnHidden(m_set->fieldIndex(QStringLiteral("tel"))));
    }

    void gbkLengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << "" << 0;
        // ASCII characters count one each.
        QTest::newRow("ASCII") << "O'Brien; --" << 11;
        // Chinese characters count two each.
        QTest::newRow("Chinese") << "客户关系" << 8;
        // "100% 纯棉": four ASCII characters, one blank and two Chinese characters give 4 + 1 + 4 =
        // 9.
        QTest::newRow("mixed") << "100% 纯棉" << 9;
        QTest::newRow("full-width punctuation") << "（，）" << 6;
        // A character outside the basic plane counts two here.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("𠀋") << 2;
    }
    void gbkLengths()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(GbkLength(text), length);
    }

    void autoFitMeasuresTheLongestText_data()
    {
        QTest::addColumn<GridKind>("kind");
        QTest::addColumn<int>("extra");
        QTest::newRow("standard grid") << GridKind::Standard << 0;
        // The enhanced grid adds 1 to every width.
        QTest::newRow("enhanced grid") << GridKind::Enhanced << 1;
    }
    void autoFitMeasuresTheLongestText()
    {
        QFETCH(GridKind, kind);
        QFETCH(int, extra);
        TDataSet set(m_db->dm());
        set.setCommandText(QStringLiteral("select code, name, qty from gridrows where code in (?, ?) order by code"),
                           {"A1", "A3"});
        set.open();
        // The label is 8 long, longer than the codes "A1" and "A3", so it sets this column's
        // width.
        set.setFieldLabel(QStringLiteral("code"), QStringLiteral("客户编号")); // 8, longer than "A1"
        set.setFieldLabel(QStringLiteral("name"), QStringLiteral(" 名称 "));
        set.setFieldVisible(QStringLiteral("qty"), false);
        QTableView grid;
        BindView(set, &grid);
        // A current record other than the first, which fitting must not move.
        set.setRecNo(1);

        AutoFitColumns(set, &grid, kind);

        // "客户关系管理" is 12 bytes, longer than "O'Brien; --" (11) and the label (6).
        const QList<int> widths{8 + extra, 12 + extra, 3 + extra};
        QVERIFY(grid.isColumnHidden(2));
        // The hidden column is shown again only to read the width that fitting gave it.
        grid.setColumnHidden(2, false); // a hidden column keeps its width for when it is shown
        for (int column = 0; column < widths.size(); ++column) {
            QCOMPARE(set.fields().at(column).displayWidth, widths.at(column));
            // ColumnPixels turns the stored width into pixels for this grid.
            QCOMPARE(grid.columnWidth(column), ColumnPixels(grid, widths.at(column)));
        }
        // With rows loaded, the label keeps its blanks; only an empty result trims them.
        QCOMPARE(set.fieldLabel(QStringLiteral("name")), QStringLiteral(" 名称 "));
        // The Chinese text fits its column on screen.
        QVERIFY(grid.fontMetrics().horizontalAdvance(QStringLiteral("客户关系管理")) < grid.columnWidth(1));
        QVERIFY(grid.fontMetrics().horizontalAdvance(QStringLiteral("O'Brien; --")) < grid.columnWidth(1));
        QCOMPARE(set.recNo(), 1);
        // Fitting must not leave the grid's updates switched off.
        QVERIFY(grid.updatesEnabled());
    }

    void autoFitOnNoRowsUsesTrimmedTitles()
    {
        TDataSet set(m_db->dm());
        // No row has this code, so only the titles are measured.
        set.setCommandText(QStringLiteral("select code, name from gridrows where code = ?"), {"none"});
        set.open();
        set.setFieldLabel(QStringLiteral("code"), QStringLiteral("  编号 "));
        set.setFieldLabel(QStringLiteral("name"), QStringLiteral("name "));
        QTableView grid;
        BindView(set, &grid);
        AutoFitColumns(set, &grid, GridKind::Enhanced);
        // The trimmed title is written back as the field's label.
        QCOMPARE(set.fieldLabel(QStringLiteral("code")), QStringLiteral("编号"));
        // "编号" is 4 long, and so is the name "name" once its trailing blank is trimmed.
        QCOMPARE(set.fields().at(0).displayWidth, 4);
        QCOMPARE(set.fields().at(1).displayWidth, 4);
        QCOMPARE(grid.columnWidth(0), ColumnPixels(grid, 4));
    }

    void execWithLogCommitsAndLogs()
    {
        TdmMain &dm = m_db->dm();
        // The operator name written into the log row.
        dm.session.LoginOperator = QStringLiteral("tester");
        test::ScriptedMessages messages;
        // The quote and the dashes in the name are bound as a value, as the stored name shows.
        QVERIFY(ExecWithLog(dm, messages, QStringLiteral("INSERT INTO gridrows (code, name) VALUES (?, ?)"),
                            {"B1", "新客户'; --"}, QStringLiteral("保存失败！"), QStringLiteral("新增客户B1")));
        QVERIFY(messages.said.isEmpty());
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT name FROM gridrows WHERE code = ?"), {"B1"}).toString(),
                 QStringLiteral("新客户'; --"));
        // One log row holds the given log text and the operator name.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz WHERE cznr = ? AND czy = ?"),
                                {"新增客户B1", "tester"})
                     .toInt(),
                 1);
    }

    void execWithLogRollsBackAndSaysSo()
    {
        TdmMain &dm = m_db->dm();
        test::ScriptedMessages messages;
        // A duplicate key: the whole statement is refused.
        QVERIFY(!ExecWithLog(dm, messages, QStringLiteral("INSERT INTO gridrows (code, name) VALUES (?, ?), (?, ?)"),
                             {"B2", "new", "A1", "duplicate"}, QStringLiteral("保存失败！"),
                             QStringLiteral("新增客户B2")));
        // The failure shows the given text as one info box.
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("info"));
        QCOMPARE(messages.said.first().text, QStringLiteral("保存失败！"));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM gridrows")).toInt(), 5);
        // No log row is written for a failed statement.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);

        // The connection is not left inside the failed transaction.
        QVERIFY(ExecWithLog(dm, messages, QStringLiteral("DELETE FROM gridrows WHERE code = ?"), {"A4"},
                            QStringLiteral("删除失败！"), QStringLiteral("删除A4")));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM gridrows")).toInt(), 4);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 1);
    }

    void execWithLogFailsOnARowGoneElsewhere_data()
    {
        QTest::addColumn<QString>("sql");
        // The two rows vary the case and the leading blanks of the statement.
        QTest::newRow("update") << "  update gridrows SET name = ? WHERE code = ?";
        QTest::newRow("delete") << "DELETE FROM gridrows WHERE name = ? OR code = ?";
    }
    void execWithLogFailsOnARowGoneElsewhere()
    {
        QFETCH(QString, sql);
        TdmMain &dm = m_db->dm();
        test::ScriptedMessages messages;
        // Neither statement matches a row, and touching no row counts as a failure with the given
        // text.
        QVERIFY(!ExecWithLog(dm, messages, sql, {"nobody", "gone"}, QStringLiteral("不能删除!"),
                             QStringLiteral("删除了客户信息:gone")));
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("info"));
        QCOMPARE(messages.said.first().text, QStringLiteral("不能删除!"));
        // No log row is written when no row was touched.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);
        // No transaction is left open behind the failure.
        QVERIFY(ExecWithLog(dm, messages, sql, {"nobody", "A4"}, QStringLiteral("不能删除!"),
                            QStringLiteral("A4")));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 1);
    }

    void reopenReplacesTheStatement()
    {
        // The statement and its parameter are replaced and the rows reloaded; qty above 10 leaves
        // A2 (12) and A3 (40).
        ReopenDataSet(*m_set, QStringLiteral("select * from gridrows where qty > ?"), {10});
        QCOMPARE(sorted(codesOf(*m_set)), (QStringList{"A2", "A3"}));
        // A statement the server refuses throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, ReopenDataSet(*m_set, QStringLiteral("select * from nosuch")));
        // After the throw, the data set stays closed.
        QVERIFY(!m_set->active());
    }

private:
    // Recreated by init for every test slot and destroyed by cleanup after it.
    std::unique_ptr<test::TestDatabase> m_db;
    // The data set over the whole table; it is built on m_db's connection and reset before it.
    std::unique_ptr<TDataSet> m_set;
};

ORVO_DATABASE_TEST_MAIN(TstGridTools)
#include "tst_gridtools.moc"
