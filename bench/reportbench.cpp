// Times the customer list report (custermbrow.frf):
//   orvo_bench_report --server TARGET [--os-auth] [--rebuild] [--customers 2038,100000] [--runs 3]
//                     [--grab FILE.png]
// With --rebuild the database is made afresh for every count (the SQLite file,
// or the database orvo on the PostgreSQL server, dropped first) from the
// project's schema and filled by orvo_bench_fill; without it the database is
// measured as it stands. Without --os-auth the lines "login=..." and
// "password=..." are read from standard input.
//
// For each count and run: the preview as the customer screen opens it
// (ShowReport on the open list) until its window has drawn the first page and
// until it has counted the pages, then ExportReportPdf of the whole list.
// Peak memory is VmHWM, reset before each measurement. The machine may be
// shared, so the PDF's CPU time is given beside its wall time.
#include "bench/benchconnection.h"
#include "builder/core/batches.h"
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/report/reportpreview.h"
#include "common/report/reportrenderer.h"
#include "common/report/showreport.h"
#include "common/ui/messageseam.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <malloc.h>

using namespace orvo;

namespace {

const QString ListTemplate = QStringLiteral(ORVO_SOURCE_DIR "/reports/custermbrow.frf");
const QMap<QString, QVariant> Variables = {{QStringLiteral("title"), QStringLiteral("客户信息列表")}};


int usage()
{
    bench::Say(QStringLiteral("usage: orvo_bench_report --server TARGET [--os-auth] [--rebuild] [--customers N,N...] "
                       "[--runs R] [--grab FILE.png]\nwithout --os-auth, \"login=...\" and \"password=...\" lines are read from "
                       "standard input"));
    return 2;
}

// Peak resident memory since the last reset, in MB.
double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+)\\s*kB"));
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

// Gives memory freed by the previous measurement back first, so that what
// the allocator keeps from it does not count as the next one's peak.
void resetPeakRss()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        bench::Say(QStringLiteral("warning: the peak memory cannot be reset; it counts from the start"));
}

// The schema, with linker.linkid widened so that two contact persons for
// each of 100 000 customers fit (as bench/run-customers.sh does).
QString benchSchema(Engine engine)
{
    QFile file(QStringLiteral(ORVO_SOURCE_DIR "/schema/%1/orvo.sql")
                   .arg(engine == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres")));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read %1").arg(file.fileName()));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression linkid(QStringLiteral("^\\s*linkid\\s"), QRegularExpression::CaseInsensitiveOption);
    for (QString &line : lines)
        if (linkid.match(line).hasMatch())
            line.replace(QStringLiteral("varchar(4)"), QStringLiteral("VARCHAR(8)"), Qt::CaseInsensitive)
                .replace(QStringLiteral("length(linkid) <= 4"), QStringLiteral("length(linkid) <= 8"));
    return lines.join(QLatin1Char('\n'));
}

void rebuild(ConnectionParams params)
{
    if (params.engine == Engine::SQLite) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(params.sqliteFile + suffix);
        params.createSqliteFile = true;
    } else {
        ConnectionParams admin = params;
        admin.database = QStringLiteral("postgres");
        TdmMain server;
        server.open(admin);
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(params.database));
        server.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(params.database));
    }
    TdmMain dm;
    dm.open(params);
    Transaction transaction(dm);
    for (const QString &batch : builder::SplitBatches(benchSchema(params.engine)))
        dm.execBatch(batch);
    transaction.commit();
}

bool fill(const QStringList &arguments, const ConnectionParams &params, int customers)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList fillArguments{QStringLiteral("--server"), bench::OptionValue(arguments, QStringLiteral("--server")),
                              QStringLiteral("--customers"), QString::number(customers)};
    if (params.osAuthentication)
        fillArguments << QStringLiteral("--os-auth");
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvo_bench_fill")),
                  fillArguments);
    if (!params.osAuthentication)
        process.write(QStringLiteral("login=%1\npassword=%2\n").arg(params.user, params.password).toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    std::printf("%s", process.readAllStandardOutput().constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Shows the preview the way a person sees it and notes when its first page
// has been drawn and when it has counted its pages.
class PreviewTimer : public MessageSeam
{
public:
    explicit PreviewTimer(const QElapsedTimer &clock)
        : m_clock(clock)
    {}
    void ShowInfo(const QString &text) override { bench::Say(text); }
    bool AskConfirm(const QString &) override { return false; }
    void ShowMessage(const QString &text) override { bench::Say(text); }
    void ShowError(const QString &text) override
    {
        failed = true;
        bench::Say(text);
    }
    int ExecDialog(QDialog &dialog) override
    {
        const ReportDocument &report = dynamic_cast<TfrmReportPreview &>(dialog).report();
        dialog.show();
        dialog.grab(); // paints the window with the pages in view
        firstPageMs = double(m_clock.nsecsElapsed()) / 1e6;
        // The preview counts the pages while its window is open.
        while (!report.pageCountKnown() && !failed)
            QCoreApplication::processEvents();
        countMs = double(m_clock.nsecsElapsed()) / 1e6;
        pages = report.pageCount();
        if (!grabFile.isEmpty() && !dialog.grab().save(grabFile))
            bench::Say(QStringLiteral("warning: %1 not written").arg(grabFile));
        dialog.hide();
        return QDialog::Rejected;
    }

    QString grabFile; // a picture of the window once the pages are counted
    double countMs = 0;
    double firstPageMs = 0;
    int pages = 0;
    bool failed = false;

private:
    const QElapsedTimer &m_clock;
};

struct Series
{
    QString name;
    QList<double> values;
};

QString minMedianMax(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.first(), 0, 'f', 0)
        .arg(values.at(values.size() / 2), 0, 'f', 0)
        .arg(values.last(), 0, 'f', 0);
}

QString minMedianMaxMb(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.first(), 0, 'f', 1)
        .arg(values.at(values.size() / 2), 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1);
}

// The list as the customer screen holds it when its print command is given.
void openList(TDataSet &customers)
{
    customers.setCommandText(QStringLiteral("select * from custerminfo"));
    customers.open();
}

bool measure(TdmMain &dm, int runs, const QString &pdfPath, const QString &grabFile)
{
    Series firstPage{QStringLiteral("preview, first page shown (ms)"), {}};
    Series count{QStringLiteral("preview, page count known (ms)"), {}};
    Series pdf{QStringLiteral("PDF written (ms)"), {}};
    Series pdfCpu{QStringLiteral("PDF written, CPU time (ms)"), {}};
    QList<double> previewMb;
    QList<double> pdfMb;
    int pages = 0;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        {
            TDataSet customers(dm);
            openList(customers);
            resetPeakRss();
            QElapsedTimer clock;
            clock.start();
            PreviewTimer timer(clock);
            timer.grabFile = grabFile;
            if (!ShowReport(ListTemplate, customers, Variables, timer, nullptr) || timer.failed)
                return false;
            count.values << timer.countMs;
            firstPage.values << timer.firstPageMs;
            previewMb << peakRssMb();
            pages = timer.pages;
            listed = customers.recordCount();
        }
        {
            TDataSet customers(dm);
            openList(customers);
            resetPeakRss();
            QElapsedTimer clock;
            clock.start();
            const std::clock_t cpu = std::clock();
            if (!ExportReportPdf(ListTemplate, customers, Variables, pdfPath))
                return false;
            pdf.values << double(clock.nsecsElapsed()) / 1e6;
            pdfCpu.values << double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
            pdfMb << peakRssMb();
        }
    }
    std::printf("customers=%d pages=%d runs=%d pdf_bytes=%lld (min / median / max)\n", listed, pages, runs,
                QFileInfo(pdfPath).size());
    for (const Series *series : {&firstPage, &count, &pdf, &pdfCpu})
        std::printf("  %-34s %s\n", qPrintable(series->name), qPrintable(minMedianMax(series->values)));
    std::printf("  %-34s %s\n", "peak RSS, preview (MB)", qPrintable(minMedianMaxMb(previewMb)));
    std::printf("  %-34s %s\n", "peak RSS, PDF (MB)", qPrintable(minMedianMaxMb(pdfMb)));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return usage();
    }
    bool ok = false;
    const int runs = bench::OptionValue(arguments, QStringLiteral("--runs"), QStringLiteral("3")).toInt(&ok);
    if (!ok || runs <= 0)
        return usage();
    QList<int> counts;
    const bool rebuilding = arguments.contains(QLatin1String("--rebuild"));
    for (const QString &text :
         bench::OptionValue(arguments, QStringLiteral("--customers"), QStringLiteral("2038,100000")).split(QLatin1Char(','))) {
        counts << text.toInt(&ok);
        if (!ok || counts.last() <= 0)
            return usage();
    }
    if (!rebuilding)
        counts = {0}; // the database as it stands

    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("list.pdf"));
    try {
        for (const int customers : counts) {
            if (rebuilding) {
                rebuild(target.params);
                if (!fill(arguments, target.params, customers))
                    return 1;
            }
            TdmMain dm;
            dm.open(target.params);
            if (!measure(dm, runs, pdfPath, bench::OptionValue(arguments, QStringLiteral("--grab"))))
                return 1;
        }
    } catch (const DbError &error) {
        bench::Say(error.serverText());
        return 1;
    } catch (const ReportError &error) {
        bench::Say(error.message());
        return 1;
    }
    return 0;
}
