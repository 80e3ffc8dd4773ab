// The product screen on the engine of the run: type codes under the tree's
// nodes and their refusals, the prefix delete and its refusal while a type is
// in use, products added, modified and deleted, pictures that must decode, and
// the card following the grid.
#include "common/data/dmmain.h"
#include "common/data/money.h"
#include "common/report/reportrenderer.h"
#include "common/report/reporttemplate.h"
#include "common/widgets/codetreecombo.h"
#include "common/widgets/imagefield.h"
#include "common/widgets/moneyedit.h"
#include "crm/products/productstore.h"
#include "crm/products/tfrmprodman.h"
#include "crm/products/tproductinfofrm.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

using namespace orvo;
using namespace orvo::crm;

// Each test gets a new database in init, dropped in cleanup. Operator clerk, holding codes 1902001
// to 1902008, is logged in, so no test sees another's rows or messages.
class TstProducts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        // Clears scripted answers and recorded texts left from the test before.
        m_messages = test::ScriptedMessages();
        TdmMain &dm = m_db->dm();
        test::SeedOperator(dm, QStringLiteral("clerk"), {"1902001", "1902002", "1902003", "1902004", "1902005", "1902006", "1902007", "1902008"});
        dm.session.LoginOperator = QStringLiteral("clerk");
    }
    void cleanup() { m_db.reset(); }

    // Type codes are three digits per level, so 001, 001001 and 001001001 are levels one to three.
    void typeCodes()
    {
        TdmMain &dm = m_db->dm();
        QCOMPARE(NextTypeCode(dm, RootTypeCode).code, QStringLiteral("001")); // an empty table
        dm.exec(QStringLiteral("INSERT INTO prodtype (idnum, typename) VALUES ('001', 'a'), ('002', 'b'), "
                               "('005', 'c'), ('001001', 'd'), ('001001001', 'e'), ('999', 'f')"));
        // 002 has no child yet, so its first one is 002001.
        QCOMPARE(NextTypeCode(dm, QStringLiteral("002")).code, QStringLiteral("002001"));
        // The next child follows the highest one present: 001001001 gives 001001002.
        QCOMPARE(NextTypeCode(dm, QStringLiteral("001001")).code, QStringLiteral("001001002"));
        // 001001001 is already at level three, so no child code is given.
        const TypeChange tooDeep = NextTypeCode(dm, QStringLiteral("001001001"));
        QVERIFY(!tooDeep.done);
        QCOMPARE(tooDeep.message, QStringLiteral("分类级数最大只能到3级，不能再增加下级分类！"));
        // 003 and 004 are free at the root, yet no code is given, so the next code is taken after
        // the highest, not from gaps.
        QVERIFY(!NextTypeCode(dm, RootTypeCode).done); // "999" is the last one a level holds
        // InsertType returns the code it stored, here the first child of 005.
        QCOMPARE(InsertType(dm, QStringLiteral("005"), QStringLiteral("新类"), QStringLiteral("说明")).code,
                 QStringLiteral("005001"));

        // A type in use refuses the whole prefix delete; the root is never deleted.
        dm.exec(QStringLiteral("INSERT INTO productinfo (idnum, type, prodname) VALUES ('000000000001', '001001001', 'x')"));
        // Product 000000000001 uses 001001001, which is under the prefix 001, so the whole prefix
        // delete is refused.
        const TypeChange inUse = DeleteTypeWithChildren(dm, QStringLiteral("001"));
        QCOMPARE(inUse.message, QStringLiteral("该产品目录被其他纪录引用！"));
        // The refused delete leaves all three 001 rows: 001, 001001 and 001001001.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM prodtype WHERE idnum LIKE '001%'")).toInt(), 3);
        QVERIFY(!DeleteTypeWithChildren(dm, RootTypeCode).done);
        dm.exec(QStringLiteral("DELETE FROM productinfo"));
        // With the product gone, the same prefix delete goes through.
        QVERIFY(DeleteTypeWithChildren(dm, QStringLiteral("001")).done);
        // Seven rows (six inserted plus 005001) less the three under 001 leave 002, 005, 005001
        // and 999.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM prodtype")).toInt(), 4);
    }

    void productsPicturesAndCard()
    {
        TdmMain &dm = m_db->dm();
        // Two types share the name 打印机, so a type can only be told apart by its code.
        dm.exec(QStringLiteral("INSERT INTO prodtype (idnum, typename) VALUES ('001', '打印机'), ('002', '打印机')"));
        Tfrmprodman screen({dm, m_messages, Permissions::Read(dm, QStringLiteral("clerk"))});
        screen.FormCreate();
        // Index (0, 0) is the node above the types, and it has two children.
        QCOMPARE(screen.tree()->model()->rowCount(screen.tree()->model()->index(0, 0)), 2);

        // A blank name is refused; the second type of the same name is the one stored.
        m_messages.dialogAnswers << [](QDialog &dialog) {
            // Runs inside the dialog the new button opens. The blank name is refused on the first
            // click, and the second click stores the name trimmed of its spaces.
            dialog.findChild<QLineEdit *>(QStringLiteral("EdtName"))->setText(QStringLiteral("   "));
            // The type is chosen by code, so the second 打印机 (002) is the one stored.
            dialog.findChild<CodeTreeCombo *>(QStringLiteral("CmbPType"))->setCurrentCode(QStringLiteral("002"));
            dialog.findChild<MoneyEdit *>(QStringLiteral("EdtSP"))->setText(QStringLiteral("1999.9"));
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
            ok->click();
            dialog.findChild<QLineEdit *>(QStringLiteral("EdtName"))->setText(QStringLiteral(" 激光打印机 "));
            ok->click();
            return dialog.result();
        };
        screen.btnnewClick();
        const QString number = QStringLiteral("000000000001");
        // One message for the refused blank name, and none for the save that follows.
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("产品名称不能为空！")});
        QCOMPARE(product(number, "prodname").toString(), QStringLiteral("激光打印机"));
        QCOMPARE(product(number, "type").toString(), QStringLiteral("002"));
        // The stored price, read back as Money, equals 1999.9 parsed the same way.
        QCOMPARE(Money::fromField(product(number, "sailprice")), Money::parse(QStringLiteral("1999.9")));

        // A tree click lists exactly that type's products.
        screen.treeClick(screen.tree()->model()->index(0, 0, screen.tree()->model()->index(0, 0)));
        QCOMPARE(screen.dstgrid().recordCount(), 0);
        // The node above the types lists the one product, which is under 002.
        screen.treeClick(screen.tree()->model()->index(0, 0));
        QCOMPARE(screen.dstgrid().recordCount(), 1);

        QTemporaryDir folder;
        const QString notAPicture = folder.filePath(QStringLiteral("x.jpg"));
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        // Names the table, key column and picture column that StoreImageFile and ReadImage work
        // on.
        const ImageColumn picture{QStringLiteral("productinfo"), QStringLiteral("idnum"), QStringLiteral("img")};
        // A file whose bytes do not decode as a picture is refused with NotAnImage.
        QCOMPARE(StoreImageFile(dm, picture, number, notAPicture), ImageStored::NotAnImage);
        const QString photo = folder.filePath(QStringLiteral("p.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(photo, "JPG"));
        QCOMPARE(StoreImageFile(dm, picture, number, photo), ImageStored::Stored);
        // A key with no product row gives RowGone.
        QCOMPARE(StoreImageFile(dm, picture, QStringLiteral("000000000099"), photo), ImageStored::RowGone);
        // A file over the limit is refused before it is read; the picture stays.
        const QString huge = folder.filePath(QStringLiteral("huge.jpg"));
        QVERIFY(QFile::copy(photo, huge));
        // Growing the copy to one byte past MaxImageBytes is enough for the size refusal.
        QVERIFY(QFile(huge).resize(MaxImageBytes + 1));
        // Keeps the stored picture bytes so the refused file can be shown to change nothing.
        const QByteArray before = ReadImage(dm, picture, number);
        QCOMPARE(StoreImageFile(dm, picture, number, huge), ImageStored::TooLarge);
        QCOMPARE(ReadImage(dm, picture, number), before);

        // Opens the card for the product the grid is on, the one just stored.
        screen.btnpropClick();
        QVERIFY(screen.card());
        QCOMPARE(screen.card()->shownName(), QStringLiteral("激光打印机"));
        QVERIFY(screen.card()->hasPicture());

        // One confirmation for the picture delete.
        m_messages.confirmAnswers << true;
        screen.btndelpicClick();
        QVERIFY(product(number, "img").isNull());
        // Clears the recorded texts so the next check sees only the second delete's message.
        m_messages.said.clear();
        screen.btndelpicClick();
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("本产品记录没有图片，不能删除!")});

        // Both templates take every field they name from the list, and the headers.
        for (const char *file : {"reportdate.frf", "reportbrow.frf"}) {
            // Loads each template from the sources' reports folder by full path.
            const ReportTemplate reportTemplate
                = ReportTemplate::load(QStringLiteral(ORVO_SOURCE_DIR "/reports/") + QLatin1String(file));
            const QMap<QString, QVariant> variables{{QStringLiteral("info1"), screen.info1()},
                                                    {QStringLiteral("info2"), screen.info2()}};
            // Renders the screen's list with the two header texts; one product fits on one page.
            QCOMPARE(ReportRenderer(reportTemplate, screen.dstgrid(), variables).render()->pageCount(), 1);
        }

        m_messages.confirmAnswers << true;
        screen.btndelClick();
        QVERIFY(product(number, "idnum").isNull());
    }

private:
    // Pastes the column name into the statement and binds the key. Only the literal column names
    // in this file are passed.
    QVariant product(const QString &idnum, const char *column)
    {
        return m_db->dm().selectValue(
            QStringLiteral("SELECT %1 FROM productinfo WHERE idnum = ?").arg(QLatin1String(column)), {idnum});
    }

    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstProducts)
#include "tst_products.moc"
