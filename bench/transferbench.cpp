// Imports and exports of customer lists, for the transfer benchmark:
//   orvo_bench_transfer --make-csv FILE --rows N
//       writes a customer file of N rows as an old tool would (name, city,
//       telephone, e-mail, income, contact person and mobile);
//   orvo_bench_transfer --server TARGET [--os-auth] --export FILE
//       writes the customer list (every customer, the list's headings and
//       key order) to FILE (.xlsx or .csv) as "导出…" does and prints
//       "rows=N ms=T peak_kb=M" (the process's peak resident memory);
//   orvo_bench_transfer --server TARGET [--os-auth] --shot PNG --file FILE
//       shows the customer import on FILE after its dry run at 1280 x 800
//       (on the display the process is given) and saves a picture of it.
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input.
#include "bench/benchconnection.h"
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "crm/customers/customerlist.h"
#include "common/transfer/gridexport.h"
#include "common/frame/permissions.h"
#include "common/ui/messageseam.h"
#include "crm/customers/tfrmcustomerimport.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

using namespace orvo;

namespace {

int usage()
{
    bench::Say(QStringLiteral("usage: orvo_bench_transfer --make-csv FILE --rows N | --server TARGET [--os-auth] --export FILE"));
    return 2;
}

qint64 PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

int makeCsv(const QString &path, int rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("\xEF\xBB\xBF");
    file.write(QStringLiteral("客户名称,城市,电话,电子邮件,年收入,联系人,移动电话\r\n").toUtf8());
    for (int i = 0; i < rows; ++i)
        file.write(QStringLiteral("导入商贸%1有限公司,北京,010-6%2,sales%1@example.com,%3,联系人%1,139%4\r\n")
                       .arg(i)
                       .arg(i, 7, 10, QLatin1Char('0'))
                       .arg(100 + i % 900)
                       .arg(i, 8, 10, QLatin1Char('0'))
                       .toUtf8());
    return file.commit() ? 0 : 1;
}

int exportList(TdmMain &dm, const QString &path)
{
    TDataSet list(dm);
    crm::SetUpCustomerList(list);
    list.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
    QElapsedTimer timer;
    timer.start();
    try {
        list.open();
        ExportOptions options;
        options.format = ExportFormatOf(path);
        const ExportResult result = ExportList(list, path, options);
        std::printf("rows=%lld ms=%lld peak_kb=%lld\n", result.rows, timer.elapsed(), PeakKilobytes());
        return 0;
    } catch (const DbError &error) {
        bench::Say(error.serverText());
    } catch (const TransferError &error) {
        bench::Say(error.text());
    }
    return 1;
}

// The wizard as a user sees it after "试导入", the whole screen grabbed.
int shot(TdmMain &dm, const QString &png, const QString &file)
{
    WidgetMessageSeam messages;
    const Permissions everything = Permissions::Granting(QStringLiteral("sa"), {});
    crm::TfrmCustomerImport wizard(dm, messages, everything);
    wizard.resize(1000, 640);
    wizard.show();
    wizard.openFile(file);
    wizard.btnDryRun()->click();
    QTimer::singleShot(800, &wizard, [&] {
        const QPixmap screen = wizard.screen()->grabWindow(0);
        screen.save(png);
        wizard.close();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString csv = bench::OptionValue(arguments, QStringLiteral("--make-csv"));
    if (!csv.isEmpty())
        return makeCsv(csv, bench::OptionValue(arguments, QStringLiteral("--rows"), QStringLiteral("10000")).toInt());
    const QString exported = bench::OptionValue(arguments, QStringLiteral("--export"));
    if (exported.isEmpty() && !arguments.contains(QStringLiteral("--shot")))
        return usage();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return usage();
    }
    TdmMain dm;
    try {
        dm.open(target.params);
    } catch (const DbError &error) {
        bench::Say(error.serverText());
        return 1;
    }
    const QString png = bench::OptionValue(arguments, QStringLiteral("--shot"));
    if (!png.isEmpty())
        return shot(dm, png, bench::OptionValue(arguments, QStringLiteral("--file")));
    return exportList(dm, exported);
}
