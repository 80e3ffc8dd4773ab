// Several workstations saving at once through the customer screen's own
// saving path (new numbers, contact persons), each on a connection of its own:
//   orvo_bench_writers --server TARGET [--os-auth] [--writers 8] [--customers 200]
//   orvo_bench_writers --server FILE --os-auth --wal-seconds 60 [--writers 4]
// The first form prints
//   writers, customers_each, failures, customers_added, contacts_added,
//   distinct_customer_numbers, distinct_contact_numbers, lost, elapsed_ms
// and fails unless every save succeeded and every saved row is there.
// The second form keeps a customer list open in the middle (as a screen left
// open does) while the writers save customers for the given seconds, and
// prints the largest size the SQLite write-ahead log reached. (A filled bench
// database holds contact numbers wider than the four digits new ones continue
// from, so these writers add customers only.)
#include "bench/benchconnection.h"
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

using namespace orvo;

namespace {


// Every message a save shows is a failure of that save.
class CountingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override { fail(text); }
    bool AskConfirm(const QString &text) override
    {
        fail(text);
        return false;
    }
    void ShowMessage(const QString &text) override { fail(text); }
    void ShowError(const QString &text) override { fail(text); }
    int ExecDialog(QDialog &) override { return QDialog::Rejected; }

    int failures = 0;

private:
    void fail(const QString &text)
    {
        ++failures;
        bench::Say(QStringLiteral("failed: ") + text);
    }
};

struct Saved
{
    QStringList customers;
    QStringList contacts;
    int failures = 0;
};

// One workstation: customers, each with a contact person unless `customersOnly`,
// until `more` says stop.
class Writer
{
public:
    Writer(const ConnectionParams &params, int number, bool customersOnly, std::function<bool(int saved)> more)
        : m_customersOnly(customersOnly)
        , m_thread(QThread::create([this, params, number, more = std::move(more)] { run(params, number, more); }))
    {
        m_thread->start();
    }
    Saved finish()
    {
        m_thread->wait();
        return m_saved;
    }

private:
    void run(const ConnectionParams &params, int number, const std::function<bool(int)> &more)
    {
        try {
            TdmMain dm;
            dm.open(params);
            dm.session.LoginOperator = QStringLiteral("writer%1").arg(number);
            CountingMessages messages;
            for (int i = 0; more(i); ++i) {
                crm::CustomerValues customer;
                customer.custerm = QStringLiteral("并发客户%1-%2").arg(number).arg(i);
                if (!crm::InsertCustomer(dm, messages, customer))
                    continue;
                m_saved.customers << customer.idnum;
                if (m_customersOnly)
                    continue;
                crm::LinkerValues contact;
                contact.idnum = customer.idnum;
                contact.personname = QStringLiteral("联系人%1-%2").arg(number).arg(i);
                if (crm::InsertLinker(dm, messages, contact))
                    m_saved.contacts << contact.linkid;
            }
            m_saved.failures = messages.failures;
        } catch (const DbError &error) {
            bench::Say(QStringLiteral("writer %1: %2").arg(number).arg(error.serverText()));
            m_saved.failures = -1;
        }
    }

    Saved m_saved;
    bool m_customersOnly;
    std::unique_ptr<QThread> m_thread;
};

int countRows(TdmMain &dm, const QString &table, const QString &column, const QStringList &keys)
{
    int found = 0;
    for (const QString &key : keys)
        found += dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {key}).toInt();
    return found;
}

int saveAtOnce(const ConnectionParams &params, int writers, int customersEach)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Writer>> running;
    for (int w = 0; w < writers; ++w)
        running.push_back(
            std::make_unique<Writer>(params, w, false, [customersEach](int saved) { return saved < customersEach; }));
    Saved all;
    for (auto &writer : running) {
        const Saved saved = writer->finish();
        all.customers += saved.customers;
        all.contacts += saved.contacts;
        all.failures += saved.failures < 0 ? customersEach : saved.failures;
    }
    const qint64 elapsed = clock.elapsed();

    TdmMain dm;
    dm.open(params);
    const int lost = (int(all.customers.size()) - countRows(dm, QStringLiteral("custerminfo"), QStringLiteral("idnum"),
                                                           all.customers))
                     + (int(all.contacts.size())
                        - countRows(dm, QStringLiteral("linker"), QStringLiteral("linkid"), all.contacts));
    const int distinctCustomers = int(QSet<QString>(all.customers.cbegin(), all.customers.cend()).size());
    const int distinctContacts = int(QSet<QString>(all.contacts.cbegin(), all.contacts.cend()).size());
    std::printf("writers=%d customers_each=%d failures=%d customers_added=%lld contacts_added=%lld "
                "distinct_customer_numbers=%d distinct_contact_numbers=%d lost=%d elapsed_ms=%lld\n",
                writers, customersEach, all.failures, qlonglong(all.customers.size()), qlonglong(all.contacts.size()),
                distinctCustomers, distinctContacts, lost, elapsed);
    const bool whole = all.failures == 0 && lost == 0 && all.customers.size() == writers * customersEach
                       && all.contacts.size() == writers * customersEach && distinctCustomers == all.customers.size()
                       && distinctContacts == all.contacts.size();
    return whole ? 0 : 1;
}

qint64 walSize(const QString &database)
{
    return QFileInfo(database + QStringLiteral("-wal")).size();
}

int walWhileListOpen(const ConnectionParams &params, int writers, int seconds)
{
    TdmMain dm;
    dm.open(params);
    TDataSet list(dm);
    list.setKeyFields({QStringLiteral("idnum")});
    list.setCommandText(QStringLiteral("select * from custerminfo"));
    list.open();
    // Rows in the middle read, as a user leaves a scrolled list.
    list.valueAt(list.recordCount() / 2, QStringLiteral("idnum"));

    QDeadlineTimer deadline(seconds * 1000);
    std::vector<std::unique_ptr<Writer>> running;
    for (int w = 0; w < writers; ++w)
        running.push_back(
            std::make_unique<Writer>(params, w, true, [&deadline](int) { return !deadline.hasExpired(); }));
    qint64 largest = walSize(params.sqliteFile);
    while (!deadline.hasExpired()) {
        QThread::msleep(200);
        largest = qMax(largest, walSize(params.sqliteFile));
        // The open screen reads a row now and then, as its grid repaints.
        list.valueAt(list.recordCount() / 3, QStringLiteral("idnum"));
    }
    int saved = 0;
    int failures = 0;
    for (auto &writer : running) {
        const Saved done = writer->finish();
        saved += int(done.customers.size());
        failures += done.failures;
    }
    largest = qMax(largest, walSize(params.sqliteFile));
    std::printf("writers=%d seconds=%d customers_saved=%d failures=%d largest_wal_mb=%.1f\n", writers, seconds, saved,
                failures, double(largest) / (1024.0 * 1024.0));
    return failures == 0 ? 0 : 1;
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
    const int walSeconds = bench::OptionValue(arguments, QStringLiteral("--wal-seconds"), QStringLiteral("0")).toInt();
    const int writers
        = bench::OptionValue(arguments, QStringLiteral("--writers"), walSeconds > 0 ? QStringLiteral("4") : QStringLiteral("8"))
              .toInt();
    const int customers = bench::OptionValue(arguments, QStringLiteral("--customers"), QStringLiteral("200")).toInt();
    try {
        if (walSeconds > 0)
            return walWhileListOpen(target.params, writers, walSeconds);
        return saveAtOnce(target.params, writers, customers);
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("cannot run: %1").arg(error.serverText()));
        return 1;
    }
}
