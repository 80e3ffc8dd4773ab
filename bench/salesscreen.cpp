// Times the sales screen and the saving of a sales document on a filled database:
//   orvo_bench_sales --server TARGET [--os-auth] [--operator NAME] [--mode first-paint|expand|save]
//                    [--lines N] [--grab FILE.png]
//   orvo_bench_sales --mode save --print-sql NUMBER [--lines N]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   first_paint_ms  from the start of main until the tree has finished painting
//                   its first documents in their fitted columns and the record
//                   count has arrived
//   since_exec_ms   the same moment counted from the start of the process
//   connect_ms      of it, connecting and reading the operator's rights
//   open_ms         of it, the screen opening its list (FormCreate)
//   shown_ms        of it, from showing the window to that paint (laying
//                   out, fitting the columns, painting)
//   unfitted_ms     from the start of main until an earlier paint of the
//                   documents, before the fit (-1 when the fit came first)
//   count           the record count the screen reported
//   rows_read       rows the list's data set held by then
//   (expand) expand_ms  a document not read yet expanded, from grid()->expand()
//                   until its lines are painted; expanded_lines, its lines
//   (save) save_ms  InsertSale of one document of N lines (default 50), the
//                   call alone; saved_number, the number it got
//   peak_rss_mb     the process's peak resident memory
// --print-sql writes, instead of saving, the statements that store the same
// document under NUMBER one by one (the header, then each line), for the
// engine's own client.
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/rowwindow.h"
#include "common/grid/masterdetailmodel.h"
#include "crm/sales/salestore.h"
#include "crm/sales/tfrmsaleman.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>

using namespace orvo;
using namespace orvo::bench;

namespace {

QElapsedTimer mainClock;

// The document expanded: on the first page, below the one the column fit
// expands, so its lines have not been read.
constexpr int ExpandedRow = 5;

int usage()
{
    Say(QStringLiteral("usage: orvo_bench_sales --server TARGET [--os-auth] [--operator NAME] "
                       "[--mode first-paint|expand|save] [--lines N] [--grab FILE.png]\n"
                       "       orvo_bench_sales --mode save --print-sql NUMBER [--lines N]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

crm::SaleHeader benchHeader()
{
    crm::SaleHeader header;
    header.subject = QStringLiteral("研发中心服务器及存储采购");
    header.custerm = QStringLiteral("苏州恒通电子科技有限公司");
    header.linker = QStringLiteral("朱建华");
    header.coltype = QStringLiteral("人民币");
    header.invoicetype = QStringLiteral("增值税专用发票");
    header.employee = QStringLiteral("张伟");
    header.bz = QStringLiteral("预付30%");
    return header;
}

QList<crm::SaleLine> benchLines(int count)
{
    QList<crm::SaleLine> lines;
    for (int i = 1; i <= count; ++i)
        lines.append({QStringLiteral("万方 WF-R%1 机架式服务器").arg(500 + i), QStringLiteral("WF-R%1 2U").arg(500 + i),
                      Money::fromUnits((1000 + 37 * qint64(i)) * Money::UnitsPerYuan), 1 + i % 5, i % 3 ? 100 : 95});
    return lines;
}

// The header's amounts as the dialog sets them: the total of the lines, a
// third paid first.
void setAmounts(crm::SaleHeader &header, const QList<crm::SaleLine> &lines)
{
    const Money total = crm::LinesTotal(lines);
    header.allm = total;
    header.firstin = Money::fromUnits(total.units() * 3 / 10);
    header.invoice = total;
}

QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The statements InsertSale runs, with their values written out.
void printStatements(const QString &number, const crm::SaleHeader &header, const QList<crm::SaleLine> &lines)
{
    std::printf("INSERT INTO saleinfo (idnum, saildate, sucess, subject, custerm, linker, coltype, invoicetype, allm, "
                "firstin, invoice, employee, bz) VALUES (%s, '%s', 0, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s);\n",
                qPrintable(literal(number)),
                qPrintable(QDate::fromString(number.left(8), QStringLiteral("yyyyMMdd"))
                               .toString(QStringLiteral("yyyy-MM-ddT00:00:00.000"))),
                qPrintable(literal(header.subject)), qPrintable(literal(header.custerm)),
                qPrintable(literal(header.linker)), qPrintable(literal(header.coltype)),
                qPrintable(literal(header.invoicetype)), qPrintable(header.allm->toDecimalText()),
                qPrintable(header.firstin->toDecimalText()), qPrintable(header.invoice->toDecimalText()),
                qPrintable(literal(header.employee)), qPrintable(literal(header.bz)));
    for (const crm::SaleLine &line : lines)
        std::printf("INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) VALUES (%s, %s, %s, %s, %d, "
                    "%d);\n",
                    qPrintable(literal(number)), qPrintable(literal(line.prodname)),
                    qPrintable(literal(line.prodtype)), qPrintable(line.price.toDecimalText()), line.num, line.zh);
}

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = OptionValue(arguments, QStringLiteral("--mode"), QStringLiteral("first-paint"));
    if (mode != QLatin1String("first-paint") && mode != QLatin1String("expand") && mode != QLatin1String("save"))
        return usage();
    bool ok = false;
    const int lineCount = OptionValue(arguments, QStringLiteral("--lines"), QStringLiteral("50")).toInt(&ok);
    if (!ok || lineCount < 1)
        return usage();
    const QString printedNumber = OptionValue(arguments, QStringLiteral("--print-sql"));
    crm::SaleHeader header = benchHeader();
    const QList<crm::SaleLine> lines = benchLines(lineCount);
    setAmounts(header, lines);
    if (!printedNumber.isEmpty()) {
        if (mode != QLatin1String("save"))
            return usage();
        printStatements(printedNumber, header, lines);
        return 0;
    }
    const QString grabFile = OptionValue(arguments, QStringLiteral("--grab"));
    const BenchTarget target = ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        Say(target.error);
        return usage();
    }
    const QString operatorName = OptionValue(arguments, QStringLiteral("--operator"), QStringLiteral("sa"));

    QElapsedTimer connecting;
    connecting.start();
    TdmMain dm;
    Permissions permissions;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = operatorName;
        permissions = Permissions::Read(dm, operatorName);
    } catch (const DbError &error) {
        Say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }
    const qint64 connectMs = connecting.elapsed();
    PrintingMessages messages;

    if (mode == QLatin1String("save")) {
        QElapsedTimer saving;
        saving.start();
        const bool saved = crm::InsertSale(dm, messages, header, lines);
        const qint64 saveMs = saving.elapsed();
        if (!saved || messages.errors > 0)
            return 1;
        std::printf("save_ms=%lld saved_lines=%d saved_number=%s peak_rss_mb=%.1f\n", saveMs, lineCount,
                    qPrintable(header.idnum), peakRssMb());
        return 0;
    }

    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *screen = new crm::Tfrmsaleman({dm, messages, permissions}, &host);
    QString countText;
    QObject::connect(screen, &crm::Tfrmsaleman::recordCountChanged,
                     [&countText](const QString &text) { countText = text; });
    QElapsedTimer opening;
    opening.start();
    screen->FormCreate();
    const qint64 openMs = opening.elapsed();
    if (messages.errors > 0)
        return 1;
    // Where the main window docks the screen's bars while it is active.
    layout->addWidget(screen->toolBar1());
    if (QToolBar *secondRow = screen->secondRowIfAny())
        layout->addWidget(secondRow);
    layout->addWidget(screen, 1);
    host.resize(1280, 800);

    QTreeView *grid = screen->grid();
    const bool expanding = mode == QLatin1String("expand");
    qint64 firstPaintMs = -1;
    double sinceExecMs = -1;
    qint64 expandMs = -1;
    int expandedLines = -1;
    QPersistentModelIndex expanded;
    QElapsedTimer expandClock;
    QElapsedTimer showing;
    qint64 shownMs = -1;
    qint64 unfittedMs = -1;
    int rowsRead = -1;
    app.watchPaints(grid->viewport(), [&] {
        if (firstPaintMs < 0) {
            // The count arrives while the screen opens. Once shown, the screen
            // fits its columns with the first document expanded (its lines
            // read) and collapsed again: the rows as the user sees them come
            // after that.
            MasterDetailModel *model = screen->gridModel();
            if (countText.isEmpty() || model->rowCount() == 0)
                return;
            if (!model->loadedMasterRows().contains(0)) {
                if (unfittedMs < 0)
                    unfittedMs = mainClock.elapsed();
                return;
            }
            firstPaintMs = mainClock.elapsed();
            sinceExecMs = msSinceExec();
            shownMs = showing.elapsed();
            rowsRead = static_cast<RowWindow &>(*screen->dstgrid().model()).pagesHeld() * RowWindow::PageRows;
            if (!expanding) {
                QTimer::singleShot(0, &app, &QApplication::quit);
                return;
            }
            QTimer::singleShot(0, &app, [&] {
                const int row = qMin(ExpandedRow, grid->model()->rowCount() - 1);
                expanded = grid->model()->index(row, 0);
                expandClock.start();
                grid->expand(expanded);
                grid->viewport()->update();
            });
            return;
        }
        if (!expandClock.isValid() || expandMs >= 0)
            return;
        // Painted once the last line under the document is laid out on screen.
        const int children = grid->model()->rowCount(expanded);
        if (children == 0)
            return;
        const QRect last = grid->visualRect(grid->model()->index(children - 1, 0, expanded));
        if (!last.isValid() || !grid->viewport()->rect().intersects(last))
            return;
        expandMs = expandClock.elapsed();
        expandedLines = 0;
        for (int child = 0; child < children; ++child)
            if (screen->gridModel()->detailAt(grid->model()->index(child, 0, expanded)))
                ++expandedLines;
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    // A run that never gets there is a failure, not a hang.
    QTimer::singleShot(600000, &app, [&app] {
        Say(QStringLiteral("timed out"));
        app.exit(3);
    });
    showing.start();
    host.show();
    const int status = app.exec();
    if (status != 0)
        return status;
    if (!grabFile.isEmpty())
        host.grab().save(grabFile);

    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QString count = number.match(countText).captured(0);
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f connect_ms=%lld open_ms=%lld shown_ms=%lld unfitted_ms=%lld "
                "count=%s rows_read=%d",
                firstPaintMs, sinceExecMs, connectMs, openMs, shownMs, unfittedMs,
                qPrintable(count.isEmpty() ? QStringLiteral("?") : count), rowsRead);
    if (expandMs >= 0)
        std::printf(" expand_ms=%lld expanded_lines=%d", expandMs, expandedLines);
    std::printf(" peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
