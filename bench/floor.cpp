// The toolkit's floor: a bare Qt program that shows an empty table in a
// 1280 x 800 window and quits once the table has painted. The customer
// benchmark times it in the same rounds as the screen, so the screen's start
// can be read as "floor + what the suite adds".
//   orvo_bench_floor   prints first_paint_ms (from the start of main)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

// Sees a paint after it has been processed: an event filter would see it before.
class FloorApplication : public QApplication
{
public:
    using QApplication::QApplication;

    QWidget *watched = nullptr;
    bool painted = false;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = receiver == watched && event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint && !painted) {
            painted = true;
            QTimer::singleShot(0, this, &QCoreApplication::quit);
        }
        return result;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    FloorApplication app(argc, argv);
    QStandardItemModel model(0, 12);
    QTableView table;
    table.setModel(&model);
    table.resize(1280, 800);
    app.watched = table.viewport();
    table.show();
    const int status = app.exec();
    std::printf("first_paint_ms=%lld\n", clock.elapsed());
    return status;
}
