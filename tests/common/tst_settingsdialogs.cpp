// The interface options dialog, the calendar pop-up and the three bar looks.
#include "common/settings/barstyle.h"
#include "common/settings/tfrmcalend.h"
#include "common/settings/tfrmsysset.h"
#include "tests/support/scriptedmessages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace orvo;

namespace {

constexpr int Untouched = -2;

QIcon SquareIcon(const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A main window with two toolbars and a menu, shown so the bars are laid out.
struct BarWindow
{
    QMainWindow window;
    QToolBar *first = window.addToolBar(QStringLiteral("main"));
    QToolBar *second = window.addToolBar(QStringLiteral("settings"));
    // A bar inside the central widget stands for a child screen's own bar.
    QToolBar *inner = new QToolBar(new QWidget(&window));

    BarWindow()
    {
        window.menuBar()->addMenu(QStringLiteral("文件系统"));
        first->addAction(SquareIcon(Qt::darkBlue), QStringLiteral("登录系统"));
        first->addSeparator();
        first->addAction(SquareIcon(Qt::darkRed), QStringLiteral("退出系统"));
        second->addAction(SquareIcon(Qt::darkGreen), QStringLiteral("日历"));
        window.setCentralWidget(inner->parentWidget());
        window.resize(500, 300);
        window.show();
    }
    QImage picture() const { return first->grab().toImage(); }
};

bool CentredOnDesktop(const QWidget &widget)
{
    const QPoint offset
        = widget.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    return offset.manhattanLength() <= 2;
}

// Pixels of black or grey text; the calendar's days are all red.
int DarkTextPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += c.red() < 110 && qAbs(c.red() - c.green()) < 30 && qAbs(c.red() - c.blue()) < 30;
        }
    return dark;
}

} // namespace

class TstSettingsDialogs : public QObject
{
    Q_OBJECT
private slots:
    void presetAndResult_data()
    {
        QTest::addColumn<int>("storedStyle");
        QTest::addColumn<int>("chosenStyle");
        QTest::addColumn<QString>("typedTitle");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::newRow("unchanged") << 2 << Untouched << QString() << 2 << "客户管理";
        QTest::newRow("new choices") << 0 << 1 << "新标题" << 1 << "新标题";
        QTest::newRow("empty title keeps the old") << 1 << 2 << "" << 2 << "客户管理";
        QTest::newRow("unlisted style kept") << 5 << Untouched << QString() << 5 << "客户管理";
        QTest::newRow("unlisted style replaced") << 5 << 0 << QString() << 0 << "客户管理";
    }
    void presetAndResult()
    {
        QFETCH(int, storedStyle);
        QFETCH(int, chosenStyle);
        QFETCH(QString, typedTitle);
        QFETCH(int, style);
        QFETCH(QString, title);
        const OptionSettings stored{storedStyle, QStringLiteral("客户管理"), false, QStringLiteral("/opt/cad/cad.EXE")};
        test::ScriptedMessages messages;
        Tfrmsysset dialog(messages);
        dialog.preset(stored);
        QCOMPARE(dialog.cmbstyle()->currentIndex(), storedStyle <= 2 ? storedStyle : -1);
        QCOMPARE(dialog.edttitle()->text(), stored.title);
        if (chosenStyle != Untouched)
            dialog.cmbstyle()->setCurrentIndex(chosenStyle);
        if (!typedTitle.isNull())
            dialog.edttitle()->setText(typedTitle);

        const OptionSettings chosen = dialog.result(stored);
        QCOMPARE(chosen.style, style);
        QCOMPARE(chosen.title, title);
        QCOMPARE(chosen.custem, stored.custem);
        QCOMPARE(chosen.cadpath, stored.cadpath);
    }

    void dialogControls()
    {
        test::ScriptedMessages messages;
        Tfrmsysset dialog(messages);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("系统设置"));
        QCOMPARE(dialog.cmbstyle()->count(), 3);
        QCOMPARE(dialog.cmbstyle()->itemText(1), QStringLiteral("超XP型界面"));
        QVERIFY(dialog.cmbstyle()->isEnabled() && dialog.edttitle()->isEnabled());
        for (QWidget *off : {static_cast<QWidget *>(dialog.lblcad()), static_cast<QWidget *>(dialog.edtcad()),
                             static_cast<QWidget *>(dialog.btnbrowse()), static_cast<QWidget *>(dialog.chkcustum())})
            QVERIFY2(!off->isEnabled(), qPrintable(off->metaObject()->className()));
        QVERIFY(CentredOnDesktop(dialog));

        // Once enabled, browsing fills the path only when a file was chosen.
        dialog.edtcad()->setText(QStringLiteral("keep"));
        QTemporaryDir dir;
        const QString cad = dir.filePath(QStringLiteral("acad.EXE"));
        QVERIFY(QFile(cad).open(QIODevice::WriteOnly));
        QStringList filters;
        messages.dialogAnswers << [](QDialog &) {
            return int(QDialog::Rejected);
        } << [&filters, &cad](QDialog &shown) {
            auto &files = static_cast<QFileDialog &>(shown);
            filters = files.nameFilters();
            files.selectFile(cad);
            return int(QDialog::Accepted);
        };
        dialog.btnbrowse()->setEnabled(true);
        dialog.btnbrowse()->click();
        QCOMPARE(dialog.edtcad()->text(), QStringLiteral("keep"));
        dialog.btnbrowse()->click();
        QCOMPARE(dialog.edtcad()->text(), cad);
        QCOMPARE(filters, QStringList{QStringLiteral("*.EXE (*.EXE)")});

        dialog.btnok()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.btncancel()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The three looks differ from each other, and a look does not depend on
    // the looks the bar had before.
    void barLooks()
    {
        QList<QImage> fresh;
        QList<Qt::ToolButtonStyle> buttonStyles;
        for (int style = 0; style <= 2; ++style) {
            QVERIFY(IsKnownBarStyle(style));
            BarWindow bars;
            ApplyBarStyle(&bars.window, style);
            QCOMPARE(bars.second->toolButtonStyle(), bars.first->toolButtonStyle());
            QCOMPARE(bars.second->styleSheet(), bars.first->styleSheet());
            QVERIFY(bars.inner->styleSheet().isEmpty());
            fresh << bars.picture();
            buttonStyles << bars.first->toolButtonStyle();
        }
        for (int a = 0; a <= 2; ++a)
            for (int b = a + 1; b <= 2; ++b) {
                QVERIFY2(fresh[a] != fresh[b], qPrintable(QStringLiteral("styles %1 and %2").arg(a).arg(b)));
                QVERIFY(buttonStyles[a] != buttonStyles[b]);
            }

        BarWindow bars;
        for (int style : {2, 0, 1, 2, 0})
            ApplyBarStyle(bars.first, style);
        QCOMPARE(bars.picture(), fresh[0]);
    }

    void unknownStyleLeavesBars_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
    }
    void unknownStyleLeavesBars()
    {
        QFETCH(int, style);
        QVERIFY(!IsKnownBarStyle(style));
        BarWindow bars;
        ApplyBarStyle(&bars.window, 0);
        const QString sheet = bars.first->styleSheet();
        const QString menuSheet = bars.window.menuBar()->styleSheet();
        const QImage before = bars.picture();

        ApplyBarStyle(&bars.window, style);
        ApplyBarStyle(bars.second, style);
        QCOMPARE(bars.first->styleSheet(), sheet);
        QCOMPARE(bars.window.menuBar()->styleSheet(), menuSheet);
        QCOMPARE(bars.second->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(bars.picture(), before);
    }

    void calendarShowsMonthAndClosesOnClick()
    {
        Tfrmcalend calend;
        QVERIFY(calend.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCalendarWidget *calendar = calend.calendar();
        const QDate today = QDate::currentDate();
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(calendar->yearShown(), today.year());
        QCOMPARE(calendar->monthShown(), today.month());
        QVERIFY(CentredOnDesktop(calend));

        calend.open();
        QVERIFY(QTest::qWaitForWindowExposed(&calend));
        auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        QCOMPARE(DarkTextPixels(view->grab().toImage()), 0); // weekends included, no day is black
        QSignalSpy finished(&calend, &QDialog::finished);
        // Paging through the months keeps the window open.
        QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")), Qt::LeftButton);
        QCOMPARE(calendar->monthShown(), today.addMonths(1).month());
        QCOMPARE(finished.count(), 0);

        QModelIndex fifteenth;
        for (int row = 1; row < view->model()->rowCount() && !fifteenth.isValid(); ++row)
            for (int column = 0; column < view->model()->columnCount(); ++column)
                if (view->model()->index(row, column).data().toString() == QLatin1String("15"))
                    fifteenth = view->model()->index(row, column);
        QVERIFY(fifteenth.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(fifteenth).center());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(calend.result(), int(QDialog::Accepted));
        QVERIFY(!calend.isVisible());
    }
};

QTEST_MAIN(TstSettingsDialogs)
#include "tst_settingsdialogs.moc"
