// Writers on a set of two servers while the primary dies (bench/run-failover.sh):
//   orvo_bench_failover --server HOST:PORT,HOST:PORT [--writers 4] --seconds S --crash-file FILE
// Each writer is a workstation of its own saving customers and sales documents
// through the screens' saving code, one after the other, for S seconds. The
// script stops the primary meanwhile and writes "MS PORT" into FILE: the epoch
// milliseconds of the stop and the port of the stopped server. Then every
// acknowledged save is looked for on the server that took over. Prints
//   acknowledged=N customers=N sales=N refused=N
//   refused: N × "text"            (one line per message)
//   resumed_ms=N lost=N
// and fails when a save acknowledged was lost or writing never resumed.
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/money.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"
#include "crm/sales/salestore.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QThread>

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace orvo;

namespace {

// The last text a save showed: a save that shows one has failed.
class RecordingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override { last = text; }
    bool AskConfirm(const QString &text) override
    {
        last = text;
        return false;
    }
    void ShowMessage(const QString &text) override { last = text; }
    void ShowError(const QString &text) override { last = text; }
    int ExecDialog(QDialog &) override { return QDialog::Rejected; }

    QString last;
};

struct Attempt
{
    bool sale = false;
    QString key;     // the stored number when acknowledged
    QString refusal; // the text shown when not
    qint64 endedMs = 0;
    int port = 0; // of the server that acknowledged
};

const QList<crm::SaleLine> &saleLines()
{
    static const QList<crm::SaleLine> lines{
        {QStringLiteral("万方 WF-R501 机架式服务器"), QStringLiteral("WF-R501 2U"), Money::fromUnits(1000 * Money::UnitsPerYuan), 2, 100},
        {QStringLiteral("硬盘扩展柜"), QStringLiteral("JBOD 12"), Money::fromUnits(300 * Money::UnitsPerYuan), 1, 95}};
    return lines;
}

class Writer
{
public:
    Writer(const ConnectionParams &params, int number, int seconds)
        : m_thread(QThread::create([this, params, number, seconds] { run(params, number, seconds); }))
    {
        m_thread->start();
    }
    std::vector<Attempt> finish()
    {
        m_thread->wait();
        return m_attempts;
    }

private:
    void run(const ConnectionParams &params, int number, int seconds)
    {
        TdmMain dm;
        try {
            dm.open(params);
        } catch (const DbError &error) {
            bench::Say(QStringLiteral("writer %1: %2").arg(number).arg(error.serverText()));
            return;
        }
        dm.session.LoginOperator = QStringLiteral("writer%1").arg(number);
        const QDeadlineTimer deadline(seconds * 1000);
        for (int i = 0; !deadline.hasExpired(); ++i)
            m_attempts.push_back(i % 2 ? saveSale(dm, number, i) : saveCustomer(dm, number, i));
    }

    static Attempt saveCustomer(TdmMain &dm, int number, int i)
    {
        RecordingMessages messages;
        crm::CustomerValues customer;
        customer.custerm = QStringLiteral("演练客户%1-%2").arg(number).arg(i);
        const bool saved = crm::InsertCustomer(dm, messages, customer);
        return done(dm, false, saved ? customer.idnum : QString(), messages.last);
    }

    static Attempt saveSale(TdmMain &dm, int number, int i)
    {
        RecordingMessages messages;
        crm::SaleHeader header;
        header.subject = QStringLiteral("演练销售%1-%2").arg(number).arg(i);
        header.custerm = QStringLiteral("苏州恒通电子科技有限公司");
        header.allm = crm::LinesTotal(saleLines());
        const bool saved = crm::InsertSale(dm, messages, header, saleLines());
        return done(dm, true, saved ? header.idnum : QString(), messages.last);
    }

    static Attempt done(TdmMain &dm, bool sale, const QString &key, const QString &refusal)
    {
        Attempt attempt{sale, key, refusal, QDateTime::currentMSecsSinceEpoch()};
        if (!key.isEmpty())
            attempt.port = QString::fromUtf8(PQport(dm.postgresHandle())).toInt();
        else if (refusal.isEmpty())
            attempt.refusal = QStringLiteral("(no text)");
        return attempt;
    }

    std::vector<Attempt> m_attempts;
    std::unique_ptr<QThread> m_thread;
};

struct Crash
{
    qint64 ms = 0;
    int port = 0;
};

std::optional<Crash> readCrash(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(in.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    return Crash{parts[0].toLongLong(), parts[1].toInt()};
}

// An acknowledged save is there when its row is, a document with every line.
bool stillThere(TdmMain &dm, const Attempt &attempt)
{
    if (!attempt.sale)
        return dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo WHERE idnum = ?"), {attempt.key}).toInt() == 1;
    return dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM saleinfo WHERE idnum = ?"), {attempt.key}).toInt() == 1
           && dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM saleinfodetail WHERE idnum = ?"), {attempt.key}).toInt()
                  == saleLines().size();
}

int report(const ConnectionParams &params, const std::vector<Attempt> &attempts, const Crash &crash)
{
    int customers = 0;
    int sales = 0;
    QMap<QString, int> refusals;
    std::optional<qint64> resumed;
    for (const Attempt &attempt : attempts) {
        if (attempt.key.isEmpty()) {
            ++refusals[attempt.refusal];
            continue;
        }
        ++(attempt.sale ? sales : customers);
        if (attempt.port != crash.port && attempt.endedMs > crash.ms)
            resumed = qMin(resumed.value_or(attempt.endedMs), attempt.endedMs);
    }
    TdmMain dm;
    dm.open(params);
    int lost = 0;
    for (const Attempt &attempt : attempts) {
        if (!attempt.key.isEmpty() && !stillThere(dm, attempt)) {
            ++lost;
            bench::Say(QStringLiteral("lost: %1 %2").arg(attempt.sale ? "sale" : "customer", attempt.key));
        }
    }
    int refused = 0;
    for (const int n : refusals)
        refused += n;
    std::printf("acknowledged=%d customers=%d sales=%d refused=%d\n", customers + sales, customers, sales, refused);
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        std::printf("refused: %d × \"%s\"\n", it.value(), qPrintable(it.key()));
    std::printf("resumed_ms=%lld lost=%d\n", resumed ? *resumed - crash.ms : -1LL, lost);
    return lost == 0 && resumed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return 2;
    }
    const int writers = bench::OptionValue(arguments, QStringLiteral("--writers"), QStringLiteral("4")).toInt();
    const int seconds = bench::OptionValue(arguments, QStringLiteral("--seconds"), QStringLiteral("40")).toInt();
    const QString crashFile = bench::OptionValue(arguments, QStringLiteral("--crash-file"));
    std::vector<std::unique_ptr<Writer>> running;
    for (int w = 0; w < writers; ++w)
        running.push_back(std::make_unique<Writer>(target.params, w, seconds));
    std::vector<Attempt> attempts;
    for (auto &writer : running) {
        const std::vector<Attempt> done = writer->finish();
        attempts.insert(attempts.end(), done.begin(), done.end());
    }
    const std::optional<Crash> crash = readCrash(crashFile);
    if (!crash) {
        bench::Say(QStringLiteral("no stop of the primary recorded in %1").arg(crashFile));
        return 1;
    }
    try {
        return report(target.params, attempts, *crash);
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("cannot check the saves: %1").arg(error.serverText()));
        return 1;
    }
}
