// Employees on the engine of the run: the two dialogs (checks, numbers, dates
// left empty, the row written back), the screen's filters, delete, photos,
// copy and paste, the gating of its commands, and two workstations adding at
// once.
#include "admin/staff/employeestore.h"
#include "admin/staff/tfrmemployee.h"
#include "admin/staff/tfrmemployeeadd.h"
#include "admin/staff/tfrmemployeeedit.h"
#include "admin/staff/tfrmpicture.h"
#include "common/data/codetree.h"
#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/records/saving.h"
#include "common/widgets/codetreecombo.h"
#include "common/widgets/optionaldateedit.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace orvo;
using namespace orvo::admin;

namespace {

// The whole message list is compared against this text after a successful add, so the dialog's
// wording has to match it character for character.
const QString AddedText = QStringLiteral("增加职员成功，请继续！");
// Expected when the store refuses to delete a row; the delete test provokes this by seeding an
// operator before deleting the first employee.
const QString DeleteFailed = QStringLiteral("删除记录时失败，可能该职员已存在相关的业务操作记录！");
// Expected when a paste is tried after the copied row has been removed from rsxx.
const QString PasteFailed = QStringLiteral("粘贴记录时出错，请重试或与系统管理员联系！");

// Every test function gets these rows from init. The department filter test shows that '0101'
// counts as lying below '01' and that '02' does not, so a department's children follow from its
// code.
void addFixture(TdmMain &dm)
{
    dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部'), ('0101', '一组'), ('02', '财务部')"));
    dm.exec(QStringLiteral("INSERT INTO rylb (rylbbh, rylbmc) VALUES ('01', '正式工'), ('02', '临时工')"));
    dm.exec(QStringLiteral("INSERT INTO zwdy (zwbh, zwmc) VALUES ('01', '经理'), ('02', '职员')"));
}

// zwbh is always '01' here. Codes are read as Latin-1 and the name as UTF-8, so Chinese literals
// arrive intact. The values are bound as parameters, so a name with a quote needs no escaping.
void addEmployee(TdmMain &dm, const char *ygbh, const char *xm, const char *bmbh, const char *rylbbh)
{
    dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm, bmbh, rylbbh, zwbh) VALUES (?, ?, ?, ?, '01')"),
            {QString::fromLatin1(ygbh), QString::fromUtf8(xm), QString::fromLatin1(bmbh), QString::fromLatin1(rylbbh)});
}

// Collects the first column of every result row as text, in the order the query returns the rows;
// a query with no rows gives an empty list.
QStringList column(TdmMain &dm, const QString &sql, const QVariantList &params = {})
{
    QStringList values;
    QSqlQuery query = dm.exec(sql, params);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Reads the screen's grid dataset rather than the table, so the result shows what the current
// filter actually loaded.
QStringList listed(Tfrmemployee &screen)
{
    QStringList numbers;
    TDataSet &list = screen.dstgrid();
    for (int row = 0; row < list.recordCount(); ++row)
        numbers << list.valueAt(row, QStringLiteral("ygbh")).toString();
    // Sorting removes any dependence on the grid's order; zero-padded numbers such as 00000002
    // sort lexically in numeric order.
    numbers.sort();
    return numbers;
}

// A complete, valid entry: 销售部/一组, 正式工, 经理.
void fillValid(EmployeeDialog &dialog, const QString &name)
{
    dialog.edtName()->setText(name);
    dialog.tcbDept()->setCurrentCode(QStringLiteral("0101"));
    // findData looks the item up by its code. An unknown code gives -1, which clears the choice
    // and would trip the category check.
    dialog.lcbType()->setCurrentIndex(dialog.lcbType()->findData(QStringLiteral("01")));
    dialog.lcbTitle()->setCurrentIndex(dialog.lcbTitle()->findData(QStringLiteral("01")));
}

QModelIndex nodeOf(const QStandardItemModel &model, const QString &code)
{
    // MatchRecursive searches every level of the department tree, and only the first node whose
    // CodeRole equals the code is kept.
    const QModelIndexList found =
        model.match(model.index(0, 0), CodeRole, code, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // An invalid index comes back when no node carries the code, so a misspelt code would reach
    // tvwDeptClick as an invalid index.
    return found.isEmpty() ? QModelIndex() : found.first();
}

} // namespace

class TstEmployees : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The message script is cleared first, so confirm answers or dialog handlers left unused
        // by one test can never answer for the next.
        m_messages = {};
        m_db = std::make_unique<test::TestDatabase>();
        addFixture(m_db->dm());
    }
    void cleanup()
    {
        // The screen goes before the check and before the database, so its datasets never outlive
        // the connection they were read from.
        m_screen.reset();
        // Employees keep no operation log, whatever happened.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);
        m_db.reset();
    }

    void okChecksInOrder_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Each row spoils exactly one field of an otherwise valid entry and names the only message
        // expected and the widget that must end up with focus.
        QTest::newRow("name") << "name" << "请输入姓名！" << "edtName";
        QTest::newRow("no department") << "dept" << "请选择部门！" << "tcbDept";
        QTest::newRow("the organisation")
            << "organisation" << "您目前选择的是单位，不是部门，请选择一个具体的部门！" << "tcbDept";
        QTest::newRow("category") << "type" << "请选择所属人员类别！" << "lcbType";
        QTest::newRow("post") << "title" << "请选择所任职位！" << "lcbTitle";
    }
    void okChecksInOrder()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TfrmEmployeeAdd dialog(m_db->dm(), m_messages);
        fillValid(dialog, QStringLiteral("王丽"));
        // A name of only spaces counts as empty. "99" is a code absent from bmjl, and "0" is the
        // organisation node the add dialog starts on.
        if (spoil == QLatin1String("name"))
            dialog.edtName()->setText(QStringLiteral("  "));
        else if (spoil == QLatin1String("dept"))
            dialog.tcbDept()->setCurrentCode(QStringLiteral("99"));
        else if (spoil == QLatin1String("organisation"))
            dialog.tcbDept()->setCurrentCode(QStringLiteral("0"));
        else if (spoil == QLatin1String("type"))
            dialog.lcbType()->setCurrentIndex(-1);
        else
            dialog.lcbTitle()->setCurrentIndex(-1);
        dialog.btnOKClick();
        // Comparing the whole list proves the check stopped after the first failure and said
        // nothing more.
        QCOMPARE(m_messages.texts(), QStringList{message});
        QVERIFY(dialog.focusWidget());
        QCOMPARE(dialog.focusWidget()->objectName(), focused);
        // No check may let the insert through, so rsxx stays empty.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM rsxx")).toInt(), 0);
    }

    void addStaysOpenNumbersAndLeavesDatesEmpty()
    {
        TdmMain &dm = m_db->dm();
        TfrmEmployeeAdd dialog(dm, m_messages);
        // The organisation is chosen at first; no date is ticked.
        QCOMPARE(dialog.tcbDept()->currentCode().toString(), QStringLiteral("0"));
        for (OptionalDateEdit *date : {dialog.dtpBirthday(), dialog.bysj(), dialog.gzsj()})
            QVERIFY(date->isEmpty());
        QCOMPARE(dialog.cbSex()->currentText(), QStringLiteral("男"));

        fillValid(dialog, QStringLiteral("O'Neil 王"));
        // Index 2 of the xl list is what gets stored as "大学本科" below, so this test relies on the
        // list's item order.
        dialog.list("xl")->setCurrentIndex(2);
        dialog.byyx()->setText(QStringLiteral("北京大学"));
        dialog.btnOKClick();
        QCOMPARE(m_messages.texts(), QStringList{AddedText});
        // On an empty table the first number is 1, padded to eight digits.
        QCOMPARE(dialog.lastStored(), QStringLiteral("00000001"));
        QSqlQuery first = dm.exec(QStringLiteral("SELECT xm, xb, csrq, bysj, cjgzsj, bmbh, rylbbh, zwbh, xl, mz, "
                                                 "byyx, sfkypg, sfkysf, zp FROM rsxx WHERE ygbh = '00000001'"));
        QVERIFY(first.next());
        QCOMPARE(first.value(0).toString(), QStringLiteral("O'Neil 王"));
        QCOMPARE(first.value(1).toString(), QStringLiteral("男"));
        // Indices 2, 3 and 4 are csrq, bysj and cjgzsj. A date that was never ticked is stored as
        // NULL, not as some default date.
        for (int date : {2, 3, 4})
            QVERIFY2(first.value(date).isNull(), qPrintable(QString::number(date)));
        QCOMPARE(first.value(5).toString(), QStringLiteral("0101"));
        QCOMPARE(first.value(6).toString(), QStringLiteral("01"));
        QCOMPARE(first.value(7).toString(), QStringLiteral("01"));
        QCOMPARE(first.value(8).toString(), QStringLiteral("大学本科"));
        QCOMPARE(first.value(9).toString(), QString()); // nothing chosen: an empty text
        QCOMPARE(first.value(10).toString(), QStringLiteral("北京大学"));
        // sfkypg and sfkysf come out as 1 although this test never touches them in the dialog.
        QCOMPARE(first.value(11).toInt(), 1);
        QCOMPARE(first.value(12).toInt(), 1);
        // The add dialog writes no photo.
        QVERIFY(first.value(13).isNull());

        // Name, sex, birth date, category and post start again; the rest stays.
        QVERIFY(dialog.edtName()->text().isEmpty());
        // After a save both lists go back to no choice, so the next entry has to pick them again.
        QCOMPARE(dialog.lcbType()->currentIndex(), -1);
        QCOMPARE(dialog.lcbTitle()->currentIndex(), -1);
        QCOMPARE(dialog.tcbDept()->currentCode().toString(), QStringLiteral("0101"));
        QCOMPARE(dialog.byyx()->text(), QStringLiteral("北京大学"));

        // The next one, with a graduation date ticked, after the highest number.
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES ('00000041', '旧')"));
        fillValid(dialog, QStringLiteral("李强"));
        dialog.bysj()->setValue(QDate(2010, 7, 1));
        dialog.btnOKClick();
        QCOMPARE(dialog.lastStored(), QStringLiteral("00000042"));
        // The stored value is read through FieldDateTime and only its date part is compared.
        QCOMPARE(FieldDateTime(dm.selectValue(QStringLiteral("SELECT bysj FROM rsxx WHERE ygbh = '00000042'"))).date(),
                 QDate(2010, 7, 1));
        // Ticking one date leaves the others NULL.
        QVERIFY(dm.selectValue(QStringLiteral("SELECT cjgzsj FROM rsxx WHERE ygbh = '00000042'")).isNull());
    }

    void editShowsTheRowAndWritesItBack()
    {
        TdmMain &dm = m_db->dm();
        addEmployee(dm, "00000007", "王丽", "0101", "02");
        // BindDate prepares the birth date for binding. The photo bytes are set so the test can
        // show that saving from the edit dialog leaves zp as it was.
        dm.exec(QStringLiteral("UPDATE rsxx SET xb = '女', csrq = ?, mz = '自填', zp = ? WHERE ygbh = '00000007'"),
                {BindDate(dm, QDate(1990, 3, 4)), QByteArray("photo")});
        TfrmEmployeeEdit dialog(dm, m_messages, QStringLiteral("00000007"));
        QCOMPARE(dialog.edtName()->text(), QStringLiteral("王丽"));
        QCOMPARE(dialog.cbSex()->currentText(), QStringLiteral("女"));
        // A stored date appears as a ticked value, and bysj, which is NULL, appears empty.
        QCOMPARE(dialog.dtpBirthday()->value(), QDate(1990, 3, 4));
        QVERIFY(dialog.bysj()->isEmpty());
        QCOMPARE(dialog.tcbDept()->currentCode().toString(), QStringLiteral("0101"));
        QCOMPARE(dialog.lcbType()->currentData().toString(), QStringLiteral("02"));
        // The lists take typed text here.
        QCOMPARE(dialog.list("mz")->currentText(), QStringLiteral("自填"));
        // setEditText puts typed text into zc, and the save writes it unchanged.
        dialog.list("zc")->setEditText(QStringLiteral("工程师"));
        dialog.edtName()->setText(QStringLiteral("王丽华"));
        dialog.tcbDept()->setCurrentCode(QStringLiteral("02"));
        dialog.btnOKClick();
        // Unlike the add dialog, the edit dialog closes with Accepted once the save succeeds.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QSqlQuery row = dm.exec(QStringLiteral("SELECT xm, bmbh, zc, bysj, zp, csrq FROM rsxx WHERE ygbh = '00000007'"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("王丽华"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("02"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("工程师"));
        // bysj stays NULL, zp keeps its bytes and csrq survives the round trip.
        QVERIFY(row.value(3).isNull());
        QCOMPARE(row.value(4).toByteArray(), QByteArray("photo"));
        QCOMPARE(FieldDateTime(row.value(5)).date(), QDate(1990, 3, 4));

        // Deleted meanwhile: a failure, the dialog stays open.
        TfrmEmployeeEdit gone(dm, m_messages, QStringLiteral("00000007"));
        dm.exec(QStringLiteral("DELETE FROM rsxx"));
        // Clearing what was said leaves only the save error to compare.
        m_messages.said.clear();
        gone.btnOKClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("保存数据时出错，请重试或与系统管理员联系！")});
        QVERIFY(gone.result() != QDialog::Accepted);
    }

    void filtersReplaceEachOther()
    {
        TdmMain &dm = m_db->dm();
        // Departments 01, 0101 (below 01) and 02, with categories 01, 02 and 01, so each filter
        // picks out a different pair.
        addEmployee(dm, "00000001", "甲", "01", "01");
        addEmployee(dm, "00000002", "乙", "0101", "02");
        addEmployee(dm, "00000003", "丙", "02", "01");
        openScreen(administrator());
        // The first item of the category list means no category filter.
        QCOMPARE(m_screen->cbEmployeeType()->itemText(0), QStringLiteral("全部记录"));
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000002", "00000003"}));
        // The department and those below it.
        m_screen->tvwDeptClick(nodeOf(*m_screen->deptModel(), QStringLiteral("01")));
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000002"}));
        // A category replaces the department's statement, and back.
        m_screen->cbEmployeeType()->setCurrentIndex(m_screen->cbEmployeeType()->findData(QStringLiteral("01")));
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000003"}));
        // Clicking 0101 lists 00000002, whose category is 02, so the department click drops the
        // category filter.
        m_screen->tvwDeptClick(nodeOf(*m_screen->deptModel(), QStringLiteral("0101")));
        QCOMPARE(listed(*m_screen), QStringList{"00000002"});
        // The organisation shows everybody, whatever the category.
        m_screen->tvwDeptClick(nodeOf(*m_screen->deptModel(), QStringLiteral("0")));
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000002", "00000003"}));
        // The photo column is not read for the grid.
        QVERIFY(!m_screen->dstgrid().hasField(QStringLiteral("zp")));
    }

    void deleteAsksAndIsRefusedForAnOperatorsEmployee()
    {
        TdmMain &dm = m_db->dm();
        addEmployee(dm, "00000001", "王丽", "01", "01");
        addEmployee(dm, "00000002", "张强", "01", "01");
        // After this seed the first employee's delete is refused while the second one's goes
        // through.
        test::SeedOperator(dm, QStringLiteral("clerk"));
        openScreen(administrator());
        // The name in the prompt shows that row 0 is 00000001.
        m_screen->dstgrid().setRecNo(0);
        // Confirm answers are used in order. A false answer cancels after the question, with no
        // further message.
        m_messages.confirmAnswers << false;
        m_screen->btndeleteClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("确认删除 [王丽] 吗？")});
        m_messages.said.clear();
        m_messages.confirmAnswers << true;
        m_screen->btndeleteClick();
        // last() skips the confirmation question that comes first.
        QCOMPARE(m_messages.texts().last(), DeleteFailed);
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000002"}));

        m_screen->dstgrid().setRecNo(1);
        m_messages.confirmAnswers << true;
        m_screen->btndeleteClick();
        QCOMPARE(listed(*m_screen), QStringList{"00000001"});

        // An empty list says what to choose.
        dm.exec(QStringLiteral("DELETE FROM czyjl"));
        dm.exec(QStringLiteral("DELETE FROM rsxx"));
        // The refresh reloads an empty grid, so no record is current.
        m_screen->btnrefreshClick();
        m_messages.said.clear();
        // With no current record, each of the three commands reports what to choose instead of
        // acting.
        m_screen->btndeleteClick();
        m_screen->btnmodifyClick();
        m_screen->btncopyClick();
        QCOMPARE(m_messages.texts(),
                 (QStringList{"请选择需要删除的职员记录！", "请选择需要修改的职员！", "请选择需要复制的职员记录！"}));
    }

    void photosAreLinkedShownAndDeleted()
    {
        TdmMain &dm = m_db->dm();
        addEmployee(dm, "00000001", "王丽", "01", "01");
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("wl.bmp"));
        // A real 40×30 bitmap, plus a text file that also ends in .bmp, so the check has to look
        // at the content, not the suffix.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        const QString notPicture = dir.filePath(QStringLiteral("text.bmp"));
        QFile text(notPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        openScreen(administrator());

        // linkPhoto acts on the current record, which openScreen placed on the first row.
        m_screen->linkPhoto(notPicture);
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("所选文件不是图片，不能作为照片！")});
        QVERIFY(dm.selectValue(QStringLiteral("SELECT zp FROM rsxx")).isNull());
        m_screen->linkPhoto(picture);
        QCOMPARE(m_messages.texts().last(), QStringLiteral("链接照片成功！"));
        QFile stored(picture);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The column holds the file's exact bytes; the picture is stored as read, not encoded
        // again.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT zp FROM rsxx")).toByteArray(), stored.readAll());

        // The file dialog offers every picture type that is taken, not only bitmaps.
        const QString png = dir.filePath(QStringLiteral("wl.png"));
        QVERIFY(image.save(png));
        QStringList offered;
        // The queued handler gets the file dialog instead of it running modally: it records the
        // filters, picks the PNG and accepts.
        m_messages.dialogAnswers << [&](QDialog &dialog) {
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            offered = files.nameFilters();
            files.selectFile(png);
            return int(QDialog::Accepted);
        };
        m_screen->btnlinkpicClick();
        // The first filter alone must list both png and jpg.
        QVERIFY2(offered.value(0).contains(QStringLiteral("*.png")) && offered.value(0).contains(QStringLiteral("*.jpg")),
                 qPrintable(offered.join(QLatin1Char('|'))));
        QCOMPARE(m_messages.texts().last(), QStringLiteral("链接照片成功！"));
        QFile storedPng(png);
        QVERIFY(storedPng.open(QIODevice::ReadOnly));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT zp FROM rsxx")).toByteArray(), storedPng.readAll());
        // The bitmap becomes the photo again before the display steps.
        m_screen->linkPhoto(picture);

        // Shown on a cell click while "允许显示照片" is down: sized to the
        // photo, then placed inside the display.
        m_screen->dbgEmployeeCellClick();
        QVERIFY(m_messages.dialogAnswers.isEmpty());
        QSize shown;
        QRect placed;
        // This handler is used only if the click opens the picture window; it records the image
        // size and the frame.
        m_messages.dialogAnswers << [&](QDialog &dialog) {
            auto &window = dynamic_cast<TfrmPicture &>(dialog);
            shown = window.image()->size();
            placed = window.frameGeometry();
            return int(QDialog::Accepted);
        };
        m_screen->commandAction(QStringLiteral("showPhoto"))->setChecked(true);
        m_screen->dbgEmployeeCellClick();
        // The image widget takes the photo's own size, 40×30.
        QCOMPARE(shown, QSize(40, 30));
        // The frame lies inside the primary screen's available area.
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(placed), qPrintable(QString::number(placed.x())));

        m_messages.said.clear();
        m_messages.confirmAnswers << true;
        m_screen->btndelpicClick();
        // Confirmation, then success, both naming the current employee.
        QCOMPARE(m_messages.texts(),
                 (QStringList{QStringLiteral("确认删除 [王丽] 的照片吗？"), QStringLiteral("删除照片成功！")}));
        QVERIFY(dm.selectValue(QStringLiteral("SELECT zp FROM rsxx")).isNull());

        // Without a photo a click shows nothing.
        m_screen->dbgEmployeeCellClick();
        QVERIFY(m_messages.dialogAnswers.isEmpty());

        // The employee deleted meanwhile: no success.
        dm.exec(QStringLiteral("DELETE FROM rsxx"));
        m_messages.said.clear();
        m_messages.confirmAnswers << true;
        // The row is gone, so the delete reports an error instead of success.
        m_screen->btndelpicClick();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("删除照片时出错，请重试或与系统管理员联系！"));
    }

    void copyAndPaste()
    {
        TdmMain &dm = m_db->dm();
        addEmployee(dm, "00000001", "王丽", "0101", "02");
        dm.exec(QStringLiteral("UPDATE rsxx SET zp = ?, bysj = NULL WHERE ygbh = '00000001'"), {QByteArray("photo")});
        // With only code 2002006, paste stays disabled until something has been copied.
        test::SeedOperator(dm, QStringLiteral("clerk"), {"2002006"});
        openScreen(Permissions::Read(dm, QStringLiteral("clerk")));
        QAction *paste = m_screen->commandAction(QStringLiteral("paste"));
        QVERIFY(!paste->isEnabled());

        m_screen->btncopyClick();
        QVERIFY(paste->isEnabled());
        // Each paste takes the next number after the highest, giving 00000002 and then 00000003,
        // and the grid moves to the last pasted row.
        m_screen->btnpasteClick();
        m_screen->btnpasteClick();
        QCOMPARE(listed(*m_screen), (QStringList{"00000001", "00000002", "00000003"}));
        QCOMPARE(m_screen->dstgrid().value(QStringLiteral("ygbh")).toString(), QStringLiteral("00000003"));
        // The joined value checks three fields at once: 王丽 + 0101 + 02.
        QCOMPARE(column(dm, QStringLiteral("SELECT xm || bmbh || rylbbh FROM rsxx WHERE ygbh = '00000003'")),
                 QStringList{QStringLiteral("王丽010102")});
        // The photo bytes are copied too.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT zp FROM rsxx WHERE ygbh = '00000003'")).toByteArray(),
                 QByteArray("photo"));
        // A new showing keeps the state "复制" gave.
        m_screen->regate();
        QVERIFY(paste->isEnabled());

        // The original deleted meanwhile: a failure, nothing stored.
        dm.exec(QStringLiteral("DELETE FROM czyqx"));
        dm.exec(QStringLiteral("DELETE FROM czyjl"));
        dm.exec(QStringLiteral("DELETE FROM rsxx WHERE ygbh = '00000001'"));
        m_messages.said.clear();
        m_screen->btnpasteClick();
        QCOMPARE(m_messages.texts(), QStringList{PasteFailed});
        // Only 00000002 and 00000003 remain, so the failed paste added no row.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM rsxx")).toInt(), 2);
    }

    void commandsFollowTheRightsOnEveryShowing()
    {
        TdmMain &dm = m_db->dm();
        addEmployee(dm, "00000001", "王丽", "01", "01");
        // Codes 2002001 and 2002004 enable add and linkPhoto; the tools are enabled whatever the
        // rights.
        test::SeedOperator(dm, QStringLiteral("clerk"), {"2002001", "2002004"});
        openScreen(Permissions::Read(dm, QStringLiteral("clerk")));
        // The ids are collected in a fixed order, so each comparison checks both membership and
        // order.
        const auto enabled = [this] {
            QStringList ids;
            for (const char *id : {"add", "modify", "delete", "linkPhoto", "deletePhoto", "copy", "paste", "refresh",
                                   "query", "fit", "displayFields", "sort", "showPhoto", "exit"})
                if (m_screen->commandAction(QString::fromLatin1(id))->isEnabled())
                    ids << QString::fromLatin1(id);
            return ids;
        };
        const QStringList tools{"refresh", "query", "fit", "displayFields", "sort", "showPhoto", "exit"};
        QCOMPARE(enabled(), QStringList({"add", "linkPhoto"}) + tools);
        // Granted while the screen is open: the next showing reads it.
        test::GrantCodes(dm, QStringLiteral("clerk"), {"2002002"});
        dm.exec(QStringLiteral("DELETE FROM czyqx WHERE qxbh = '2002004'"));
        m_screen->regate();
        QCOMPARE(enabled(), QStringList({"add", "modify"}) + tools);

        // "sa" holds everything, "粘切" included; with nothing copied it says so.
        m_screen.reset();
        openScreen(administrator());
        // The administrator gets paste before anything is copied, unlike the clerk in the copy
        // test.
        QCOMPARE(enabled(), QStringList({"add", "modify", "delete", "linkPhoto", "deletePhoto", "copy", "paste"}) + tools);
        m_screen->btnpasteClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("请先选择一个职员，再按“复制”！")});
    }

private:
    // Granting with "sa" and an empty code list; the last test shows this still enables every
    // command.
    static Permissions administrator() { return Permissions::Granting(QStringLiteral("sa"), {}); }

    // FormCreate has to run before any command is used, and first() makes the first employee
    // current so commands have a record to act on.
    void openScreen(const Permissions &permissions)
    {
        m_screen = std::make_unique<Tfrmemployee>(ScreenContext{m_db->dm(), m_messages, permissions, nullptr});
        m_screen->FormCreate();
        m_screen->dstgrid().first();
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
    // Declared last, so it is destroyed before the message script and the database if cleanup did
    // not reset it already.
    std::unique_ptr<Tfrmemployee> m_screen;
};

ORVO_DATABASE_TEST_MAIN(TstEmployees)
#include "tst_employees.moc"
