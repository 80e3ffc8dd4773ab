// The skinned form (frame, window buttons, moving and resizing, activation)
// and the base of the edit dialogs.
#include "common/skin/tfrm_bassdialogs.h"
#include "common/skin/tjvkneoform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace orvo;

using Zone = TjvkNeoForm::HitZone;
using Style = TjvkNeoForm::BorderStyle;
using Icons = TjvkNeoForm::BorderIcons;

namespace {

bool shown(const QWidget *child)
{
    return child->isVisibleTo(child->window()) && child->isEnabled();
}

void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TstSkin : public QObject
{
    Q_OBJECT
private slots:
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<bool>("maximizedOrMinimized");
        QTest::addColumn<Zone>("zone");
        // A 400 × 300 form: the grip is x < 5 on the left but x > 395 on the right.
        QTest::newRow("top-left") << QPoint(4, 4) << true << false << Zone::TopLeft;
        QTest::newRow("top-right") << QPoint(396, 0) << true << false << Zone::TopRight;
        QTest::newRow("bottom-right") << QPoint(399, 299) << true << false << Zone::BottomRight;
        QTest::newRow("bottom-left") << QPoint(0, 296) << true << false << Zone::BottomLeft;
        QTest::newRow("left") << QPoint(4, 150) << true << false << Zone::Left;
        QTest::newRow("top") << QPoint(5, 4) << true << false << Zone::Top;
        QTest::newRow("right") << QPoint(396, 150) << true << false << Zone::Right;
        QTest::newRow("bottom") << QPoint(200, 296) << true << false << Zone::Bottom;
        QTest::newRow("just inside the right grip") << QPoint(395, 150) << true << false << Zone::Normal;
        QTest::newRow("just inside the bottom grip") << QPoint(200, 295) << true << false << Zone::Normal;
        QTest::newRow("middle") << QPoint(200, 150) << true << false << Zone::Normal;
        QTest::newRow("fixed form") << QPoint(0, 0) << false << false << Zone::Normal;
        QTest::newRow("maximised form") << QPoint(399, 299) << true << true << Zone::Normal;
    }
    void hitTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, resizable);
        QFETCH(bool, maximizedOrMinimized);
        QFETCH(Zone, zone);
        QCOMPARE(TjvkNeoForm::HitTest(pos, QSize(400, 300), resizable, maximizedOrMinimized), zone);
    }

    void windowButtons_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<Icons>("icons");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<int>("closeX"); // -1: no such button
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("minX");
        const Icons all = {TjvkNeoForm::SystemMenu, TjvkNeoForm::Minimize, TjvkNeoForm::Maximize};
        // The form is 500 wide: close at 500 − 22, then 500 − 17k − 5.
        QTest::newRow("sizeable, all icons") << Style::Sizeable << all << true << true << 478 << 461 << 444;
        QTest::newRow("single, no maximise icon")
            << Style::Single << Icons(TjvkNeoForm::SystemMenu | TjvkNeoForm::Minimize) << true << false << 478 << -1
            << 461;
        QTest::newRow("single, no minimise icon")
            << Style::Single << Icons(TjvkNeoForm::SystemMenu | TjvkNeoForm::Maximize) << true << false << 478 << 461
            << -1;
        QTest::newRow("dialog") << Style::Dialog << all << false << false << 478 << -1 << -1;
        QTest::newRow("sizeable tool window") << Style::SizeToolWin << all << false << true << 478 << -1 << -1;
        QTest::newRow("no border") << Style::None << all << false << false << -1 << -1 << -1;
        QTest::newRow("no system menu") << Style::Sizeable << Icons(TjvkNeoForm::Minimize | TjvkNeoForm::Maximize)
                                        << false << true << -1 << -1 << -1;
    }
    void windowButtons()
    {
        QFETCH(Style, style);
        QFETCH(Icons, icons);
        QFETCH(bool, icon);
        QFETCH(bool, resizable);
        QFETCH(int, closeX);
        QFETCH(int, maxX);
        QFETCH(int, minX);
        TjvkNeoForm form(style, icons);
        form.setPanelSize(QSize(480, 300));
        form.show();
        QCOMPARE(form.width(), 500);
        QCOMPARE(form.resizable(), resizable);
        QCOMPARE(shown(form.ImageIcon()), icon);
        const struct
        {
            QWidget *button;
            int x;
        } expected[] = {{form.ImageClose(), closeX}, {form.ImageMax(), maxX}, {form.ImageMin(), minX}};
        for (const auto &[button, x] : expected) {
            QCOMPARE(shown(button), x >= 0);
            if (x >= 0)
                QCOMPARE(button->geometry(), QRect(x, 6, 17, 19));
        }
        QVERIFY(!shown(form.ImageNormal())); // not maximised
        QCOMPARE(form.ImageNormal()->x(), form.ImageMax()->x());
    }

    void sizeLimits()
    {
        TjvkNeoForm form;
        form.show();
        form.resize(120, 80);
        QCOMPARE(form.size(), QSize(300, 200));
        form.resize(301, 201);
        QCOMPARE(form.size(), QSize(301, 201));
        // The content panel follows the frame.
        QCOMPARE(form.PanelBkGnd()->geometry(), QRect(10, 50, 281, 141));
    }

    void edgesResizeAndTitleMoves()
    {
        TjvkNeoForm form;
        form.setPanelSize(QSize(480, 340));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect start = form.geometry();

        // Dragging the bottom-right corner far up and left stops at the size limit.
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(498, 398));
        QTest::mouseMove(&form, QPoint(-100, -100));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(-100, -100));
        QCOMPARE(form.geometry(), QRect(start.topLeft(), QSize(300, 200)));

        // The left edge: the right side stays where it is.
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(1, 100));
        QTest::mouseMove(&form, QPoint(-49, 100));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(-49, 100));
        QCOMPARE(form.geometry(), QRect(start.x() - 50, start.y(), 350, 200));

        // The title strip moves the form without resizing it.
        const QPoint before = form.pos();
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(150, 30));
        QTest::mouseMove(&form, QPoint(180, 50));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(180, 50));
        QCOMPARE(form.pos(), before + QPoint(30, 20));
        QCOMPARE(form.size(), QSize(350, 200));
    }

    void captionDoubleClick()
    {
        TjvkNeoForm form;
        form.setWindowTitle(QStringLiteral("客户基本信息"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.LabelCaption()->text(), QStringLiteral("客户基本信息"));

        QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(form.width() / 2, 40)); // below the caption
        QVERIFY(!form.isMaximized());
        QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(form.width() / 2, 12));
        QTRY_VERIFY(form.isMaximized());
        QTRY_VERIFY(shown(form.ImageNormal()) && !shown(form.ImageMax()));
        QCOMPARE(form.ImageNormal()->x(), form.width() - 39);
        QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(form.width() / 2, 12));
        QTRY_VERIFY(!form.isMaximized());
        QVERIFY(shown(form.ImageMax()) && !shown(form.ImageNormal()));
    }

    void menuBand()
    {
        TjvkNeoForm form;
        form.show();
        QVERIFY(!form.CoolBar()->isVisible());
        QVERIFY(!form.MenuBar());

        auto *menu = new QMenuBar;
        QAction *file = menu->addMenu(QStringLiteral("文件(&F)"))->menuAction();
        form.setMainMenu(menu);
        QVERIFY(form.CoolBar()->isVisible());
        QCOMPARE(form.MenuBar(), menu);
        QCOMPARE(menu->parentWidget(), form.CoolBar());
        QCOMPARE(form.CoolBar()->height(), 17);
        QVERIFY(menu->rect().contains(menu->actionGeometry(file))); // not pushed into the overflow
        // The band reaches the right top corner picture (97 wide) and no further.
        QCOMPARE(form.CoolBar()->x() + menu->width(), form.width() - 97);
    }

    void activationSwitchesPictures()
    {
        TjvkNeoForm form;
        QWidget other;
        other.setGeometry(0, 0, 200, 100);
        showActive(form);
        QVERIFY(form.showsActivePictures());
        const QColor activeTitle = form.ImageTop()->grab().toImage().pixelColor(150, 20);

        showActive(other);
        QTRY_VERIFY(!form.showsActivePictures());
        const QColor inactiveTitle = form.ImageTop()->grab().toImage().pixelColor(150, 20);
        QVERIFY(activeTitle != inactiveTitle);
        QVERIFY(inactiveTitle.hsvSaturation() < activeTitle.hsvSaturation());

        showActive(form);
        QTRY_VERIFY(form.showsActivePictures());
        QCOMPARE(form.ImageTop()->grab().toImage().pixelColor(150, 20), activeTitle);
    }

    void baseDialog()
    {
        TFrm_bassDialogs dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(shown(dialog.ImageClose()) && shown(dialog.ImageIcon()));
        for (QWidget *button : {dialog.ImageMin(), dialog.ImageMax(), dialog.ImageNormal()})
            QVERIFY(!shown(button));
        QVERIFY(!dialog.CoolBar()->isVisible());
        QCOMPARE(dialog.Panel_button()->height(), 49);
        QCOMPARE(dialog.Panel_button()->geometry().bottom(), dialog.PanelBkGnd()->height() - 1);
        QCOMPARE(dialog.OKBtn()->text(), QStringLiteral("确  定"));
        QCOMPARE(dialog.CancelBtn()->text(), QStringLiteral("取  消"));

        // Its edges do not resize it.
        QVERIFY(!dialog.resizable());
        const QSize size = dialog.size();
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(size.width() - 1, size.height() - 1));
        QTest::mouseMove(&dialog, QPoint(size.width() + 80, size.height() + 80));
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(size.width() + 80, size.height() + 80));
        QCOMPARE(dialog.size(), size);

        // "确  定" does nothing by itself; "取  消" rejects.
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
        QCOMPARE(finished.count(), 0);
        QTest::mouseClick(dialog.CancelBtn(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void enterMovesToTheNextField()
    {
        TFrm_bassDialogs dialog;
        auto *fields = new QFormLayout(dialog.contentArea());
        auto *name = new QLineEdit;
        auto *phone = new QLineEdit;
        fields->addRow(QStringLiteral("客户名称"), name);
        fields->addRow(QStringLiteral("电话"), phone);
        QSignalSpy okClicked(dialog.OKBtn(), &QPushButton::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        showActive(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), name); // the fields come before the buttons

        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone);
        QTest::keyClick(phone, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), dialog.OKBtn());
        QCOMPARE(okClicked.count(), 0);
        // On a button Enter presses it; the dialog still stays open.
        QTest::keyClick(dialog.OKBtn(), Qt::Key_Return);
        QCOMPARE(okClicked.count(), 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TstSkin)
#include "tst_skin.moc"
