// Departments and the organisation record on the engine of the run: the codes
// a new department gets (and the refusals at level five and after "99"), the
// tree as the levels are read, deletes the database refuses, and the one
// organisation row written by the dialog.
#include "admin/staff/deptstore.h"
#include "admin/staff/tfrmcompany.h"
#include "admin/staff/tfrmdept.h"
#include "admin/staff/tfrmdeptedit.h"
#include "common/data/dmmain.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace orvo;
using namespace orvo::admin;

namespace {

const QString LevelText = QStringLiteral("部门级数最大只能到5级，不能再增加下级部门！");
const QString FullText = QStringLiteral("本级部门已有99个，不能再增加下级部门！");

void addDepts(TdmMain &dm, const QStringList &codes)
{
    for (const QString &code : codes)
        dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES (?, ?)"), {code, QStringLiteral("部门") + code});
}

QStringList deptCodes(TdmMain &dm)
{
    QStringList codes;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT bmbh FROM bmjl ORDER BY bmbh"));
    while (query.next())
        codes << query.value(0).toString();
    return codes;
}

// "code caption" of every node in tree order, indented by level.
QStringList treeLines(const QStandardItemModel &model)
{
    QStringList lines;
    std::function<void(const QStandardItem *, int)> walk = [&](const QStandardItem *item, int depth) {
        lines << QString(depth, QLatin1Char(' ')) + item->data(CodeRole).toString() + QLatin1Char(' ') + item->text();
        for (int row = 0; row < item->rowCount(); ++row)
            walk(item->child(row), depth + 1);
    };
    for (int row = 0; row < model.rowCount(); ++row)
        walk(model.item(row), 0);
    return lines;
}

QStandardItem *nodeOf(const QStandardItemModel &model, const QString &code)
{
    const QModelIndexList found =
        model.match(model.index(0, 0), CodeRole, code, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : model.itemFromIndex(found.first());
}

std::function<int(QDialog &)> nameDept(const QString &name, QString *shownCode = nullptr)
{
    return [=](QDialog &dialog) {
        auto &edit = dynamic_cast<TfrmDeptEdit &>(dialog);
        if (shownCode)
            *shownCode = edit.edtDeptID()->text();
        edit.edtDeptName()->setText(name);
        edit.btnOKClick();
        return dialog.result();
    };
}

} // namespace

class TstStaff : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_messages = {};
        m_db = std::make_unique<test::TestDatabase>();
    }
    void cleanup()
    {
        m_screen.reset();
        m_db.reset();
    }

    void nextCode_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty table") << QStringList() << QStringLiteral("0") << QStringLiteral("01") << QString();
        QTest::newRow("after the highest, gaps kept")
            << QStringList{"01", "02", "05"} << QStringLiteral("0") << QStringLiteral("06") << QString();
        QTest::newRow("first child") << QStringList{"03"} << QStringLiteral("03") << QStringLiteral("0301") << QString();
        QTest::newRow("only the parent's children count")
            << QStringList{"01", "02", "0101", "0102", "0105", "0209", "010199"} << QStringLiteral("01")
            << QStringLiteral("0106") << QString();
        QTest::newRow("level five has no children")
            << QStringList{"01", "0101", "010101", "01010101", "0101010101"} << QStringLiteral("0101010101")
            << QString() << LevelText;
        QTest::newRow("no hundredth top department")
            << QStringList{"01", "99"} << QStringLiteral("0") << QString() << FullText;
        QTest::newRow("no hundredth child")
            << QStringList{"01", "0199"} << QStringLiteral("01") << QString() << FullText;
    }
    void nextCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, parent);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        TdmMain &dm = m_db->dm();
        addDepts(dm, existing);
        const DeptChange next = NextDeptCode(dm, parent);
        QCOMPARE(next.done, refusal.isEmpty());
        QCOMPARE(next.code, code);
        QCOMPARE(next.message, refusal);
        // The insert refuses alike and stores nothing then.
        const DeptChange stored = InsertDept(dm, parent, QStringLiteral("新部门"));
        QCOMPARE(stored.done, refusal.isEmpty());
        QCOMPARE(stored.code, code);
        QCOMPARE(deptCodes(dm).size(), existing.size() + (refusal.isEmpty() ? 1 : 0));
    }

    void treeStopsAtFirstEmptyLevelAndSkipsOrphans()
    {
        TdmMain &dm = m_db->dm();
        // No code of length 4: "010101" is not shown; "0301" has no parent.
        addDepts(dm, {"01", "02", "010101", "0301"});
        openScreen();
        QCOMPARE(treeLines(*m_screen->model()),
                 (QStringList{"0 本单位", " 01 部门01", " 02 部门02"}));
        QCOMPARE(m_screen->tvwdept()->currentIndex(), m_screen->model()->index(0, 0));
    }

    void newModifyDeleteThroughTheScreen()
    {
        TdmMain &dm = m_db->dm();
        addDepts(dm, {"01", "0101", "010101", "01010101", "0101010101"});
        openScreen();

        // A new department under the root: the dialog shows the code stored.
        QString shown;
        m_messages.dialogAnswers << nameDept(QStringLiteral("销售部"), &shown);
        m_screen->btnnewClick();
        QCOMPARE(shown, QStringLiteral("02"));
        QStandardItem *sales = nodeOf(*m_screen->model(), QStringLiteral("02"));
        QVERIFY(sales);
        QCOMPARE(sales->text(), QStringLiteral("销售部"));
        QCOMPARE(m_screen->tvwdept()->currentIndex(), sales->index());
        QCOMPARE(deptCodes(dm).last(), QStringLiteral("02"));

        // Level five: refused before any dialog.
        m_screen->tvwdept()->setCurrentIndex(nodeOf(*m_screen->model(), QStringLiteral("0101010101"))->index());
        m_screen->btnnewClick();
        QCOMPARE(m_messages.texts(), QStringList{LevelText});

        // A name is required.
        m_messages.said.clear();
        m_screen->tvwdept()->setCurrentIndex(sales->index());
        m_messages.dialogAnswers << nameDept(QString());
        m_screen->btnmodifyClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("请输入部门名称！")});
        QCOMPARE(sales->text(), QStringLiteral("销售部"));

        m_messages.dialogAnswers << nameDept(QStringLiteral("市场部"));
        m_screen->btnmodifyClick();
        QCOMPARE(sales->text(), QStringLiteral("市场部"));
        QSqlQuery renamed = dm.exec(QStringLiteral("SELECT bmmc FROM bmjl WHERE bmbh = '02'"));
        QVERIFY(renamed.next());
        QCOMPARE(renamed.value(0).toString(), QStringLiteral("市场部"));

        // Still has sub-departments: refused by the database, tree unchanged.
        m_messages.said.clear();
        const QStringList before = treeLines(*m_screen->model());
        m_screen->tvwdept()->setCurrentIndex(nodeOf(*m_screen->model(), QStringLiteral("0101"))->index());
        m_messages.confirmAnswers << true;
        m_screen->btndeleteClick();
        QCOMPARE(m_messages.texts(),
                 (QStringList{QStringLiteral("真的删除吗？"), QStringLiteral("该部门还有下级部门，不能删除！")}));
        QCOMPARE(treeLines(*m_screen->model()), before);
        QVERIFY(deptCodes(dm).contains(QStringLiteral("0101")));

        // Still has employees: refused as well.
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm, bmbh) VALUES ('00000001', '王丽', '02')"));
        m_messages.said.clear();
        m_screen->tvwdept()->setCurrentIndex(sales->index());
        m_messages.confirmAnswers << true;
        m_screen->btndeleteClick();
        QCOMPARE(m_messages.texts().last(), QStringLiteral("该部门还有职员，不能删除！"));
        QVERIFY(nodeOf(*m_screen->model(), QStringLiteral("02")));

        // Free: gone from table and tree.
        dm.exec(QStringLiteral("DELETE FROM rsxx"));
        m_messages.confirmAnswers << true;
        m_screen->btndeleteClick();
        QVERIFY(!nodeOf(*m_screen->model(), QStringLiteral("02")));
        QVERIFY(!deptCodes(dm).contains(QStringLiteral("02")));

        // The organisation is never deleted.
        m_messages.said.clear();
        m_screen->tvwdept()->setCurrentIndex(m_screen->model()->index(0, 0));
        m_screen->btndeleteClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("不能删除单位！")});
    }

    void missingOrganisationLeavesTheTreeEmpty()
    {
        TdmMain &dm = m_db->dm();
        addDepts(dm, {"01"});
        dm.exec(QStringLiteral("DELETE FROM xtsydw"));
        openScreen();
        QCOMPARE(m_messages.texts(),
                 QStringList{QStringLiteral("系统找不到单位记录，数据库已严重出错，请与开发商联系！")});
        QCOMPARE(m_screen->model()->rowCount(), 0);
        m_messages.said.clear();
        m_screen->btnnewClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("请选择需要增加下级部门的节点！")});
    }

    void organisationDialogUpdatesTheOneRow()
    {
        TdmMain &dm = m_db->dm();
        openScreen();
        m_messages.dialogAnswers << [](QDialog &dialog) {
            auto &company = dynamic_cast<TfrmCompany &>(dialog);
            company.dwmc()->clear();
            company.btnOKClick(); // refused: the name is required
            company.dwmc()->setText(QStringLiteral("O'Neil 公司"));
            company.dwdz()->setText(QStringLiteral("北京"));
            company.lxdh()->setText(QStringLiteral("010-1234"));
            company.yhxz()->setPlainText(QStringLiteral("第一行\n第二行"));
            company.btnOKClick();
            return dialog.result();
        };
        m_screen->btnmodifyClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("请输入单位名称！")});
        QCOMPARE(m_screen->model()->item(0)->text(), QStringLiteral("O'Neil 公司"));
        QSqlQuery rows = dm.exec(QStringLiteral("SELECT dwmc, dwdz, lxdh, yhxz FROM xtsydw"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("O'Neil 公司"));
        QCOMPARE(rows.value(1).toString(), QStringLiteral("北京"));
        QCOMPARE(rows.value(2).toString(), QStringLiteral("010-1234"));
        QCOMPARE(rows.value(3).toString(), QStringLiteral("第一行\n第二行"));
        QVERIFY(!rows.next());
    }

private:
    void openScreen()
    {
        m_screen = std::make_unique<Tfrmdept>(ScreenContext{m_db->dm(), m_messages, m_permissions, nullptr});
        m_screen->FormCreate();
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
    Permissions m_permissions;
    std::unique_ptr<Tfrmdept> m_screen;
};

QTEST_MAIN(TstStaff)
#include "tst_staff.moc"
