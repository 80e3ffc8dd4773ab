// The change history's cost and reading speed, on a bench database built with
// the history:
//   orvo_bench_history --server TARGET [--os-auth] [--saves 2000] [--entries 10000000]
//                      [--modified 100000]
// Prints, one "key=value" line each:
//   save_plain_ms / save_history_ms / save_ratio — the same customer saves
//     (UpdateCustomer: the row read and held, two fields written, a log row)
//     with the history triggers off and on;
//   entries, record_changes, read_ms, dialog_ms — the history of one customer
//     with 1 000 changes among `entries` history rows: read and grouped, and
//     the dialog filled (its tree of 1 000 saves);
//   modified, history_bytes, bytes_per_100000 — the growth of the history
//     (table and indexes) for `modified` customers saved with two fields
//     changed each.
// The triggers are turned off by the database's administrator only for the
// first measurement and turned on again before anything else.
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/frame/permissions.h"
#include "common/kit/recordhistory.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"
#include "shared/history/historystore.h"
#include "shared/history/tfrmhistory.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

#include <cstdio>

using namespace orvo;

namespace {

class FailingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override { fail(text); }
    bool AskConfirm(const QString &text) override { return fail(text); }
    void ShowMessage(const QString &text) override { fail(text); }
    void ShowError(const QString &text) override { fail(text); }
    int ExecDialog(QDialog &) override { return QDialog::Rejected; }

private:
    static bool fail(const QString &text) { throw DbError(text); }
};

void figure(const char *key, const QVariant &value)
{
    std::printf("%s=%s\n", key, qPrintable(value.toString()));
    std::fflush(stdout);
}

bool sqlite(TdmMain &dm)
{
    return dm.engine() == Engine::SQLite;
}

// The customer update trigger, off or on again.
void setCustomerHistory(TdmMain &dm, bool on)
{
    static QString sqliteTrigger;
    if (!sqlite(dm)) {
        dm.exec(QStringLiteral("ALTER TABLE custerminfo %1 TRIGGER orvo_history").arg(on ? "ENABLE" : "DISABLE"));
        return;
    }
    if (!on) {
        sqliteTrigger = dm.selectValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = "
                                                      "'orvo_history_custerminfo_update'"))
                            .toString();
        dm.exec(QStringLiteral("DROP TRIGGER orvo_history_custerminfo_update"));
    } else if (!sqliteTrigger.isEmpty()) {
        dm.execBatch(sqliteTrigger);
    }
}

// Customers stored as the dialog stores them (empty texts, no numbers), so
// that a save records only the two fields it changes. Their numbers are
// numeric and high, so that new numbers still follow them.
void addCustomers(TdmMain &dm, const QString &prefix, int count)
{
    QStringList columns = crm::CustomerEditedColumnList();
    columns.removeAll(QStringLiteral("yinput"));
    columns.removeAll(QStringLiteral("workers"));
    const QString sql = QStringLiteral("INSERT INTO custerminfo (idnum, sq, %1) VALUES (?, '公开'%2)")
                            .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ''").repeated(columns.size()));
    Transaction transaction(dm);
    for (int i = 0; i < count; ++i)
        dm.exec(sql, {prefix + QString::number(i).rightJustified(11, QLatin1Char('0'))});
    transaction.commit();
}

// `count` saves of the dialog's path, each changing two fields.
qint64 saveCustomers(TdmMain &dm, MessageSeam &messages, const QString &prefix, int count, int round)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const QString number = prefix + QString::number(i).rightJustified(11, QLatin1Char('0'));
        QSqlQuery read = dm.exec(QStringLiteral("SELECT * FROM custerminfo WHERE idnum = ?"), {number});
        read.next();
        const QSqlRecord asRead = read.record();
        crm::CustomerValues values;
        values.idnum = number;
        values.custerm = asRead.value(QStringLiteral("custerm")).toString() + QString::number(round);
        values.tel = QString::number(round * 100000 + i);
        values.sq = QStringLiteral("公开");
        crm::UpdateCustomer(dm, messages, values, asRead);
    }
    return timer.elapsed();
}

qint64 historyBytes(TdmMain &dm)
{
    if (sqlite(dm)) {
        dm.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return dm.selectValue(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size"))
                   .toLongLong()
               - dm.selectValue(QStringLiteral("SELECT freelist_count * page_size FROM pragma_freelist_count, "
                                               "pragma_page_size"))
                     .toLongLong();
    }
    return dm.selectValue(QStringLiteral("SELECT pg_total_relation_size('orvo_history')")).toLongLong();
}

// Filler entries of other records, written in large statements.
void fillEntries(TdmMain &dm, qint64 wanted)
{
    const qint64 have = dm.selectValue(QStringLiteral("SELECT count(*) FROM orvo_history")).toLongLong();
    const qint64 batch = 1000000;
    for (qint64 done = have; done < wanted; done += batch) {
        const qint64 n = std::min(batch, wanted - done);
        Transaction transaction(dm);
        if (sqlite(dm)) {
            dm.exec(QStringLiteral(
                        "WITH RECURSIVE s(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                        "INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, "
                        "custkey, hidden) SELECT i / 3, '2025-01-01T00:00:00.000', 'filler', 'custerminfo', "
                        "'F' || (i / 30), 'U', 'tel', CAST(i AS TEXT), CAST(i + 1 AS TEXT), 'F' || (i / 30), 0 FROM s"),
                    {done, done + n - 1});
        } else {
            dm.exec(QStringLiteral(
                        "INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, "
                        "newvalue, custkey, hidden) SELECT i / 3, '2025-01-01', 'filler', 'custerminfo', "
                        "'F' || (i / 30), 'U', 'tel', CAST(i AS text), CAST(i + 1 AS text), 'F' || (i / 30), 0 "
                        "FROM generate_series(CAST(? AS bigint), CAST(? AS bigint)) AS i"),
                    {done, done + n - 1});
        }
        transaction.commit();
        bench::Say(QStringLiteral("entries: %1").arg(done + n));
    }
    if (sqlite(dm))
        dm.exec(QStringLiteral("ANALYZE"));
    else
        dm.exec(QStringLiteral("ANALYZE orvo_history"));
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
    const int saves = bench::OptionValue(arguments, QStringLiteral("--saves"), QStringLiteral("2000")).toInt();
    const qint64 entries = bench::OptionValue(arguments, QStringLiteral("--entries"), QStringLiteral("10000000")).toLongLong();
    const int modified = bench::OptionValue(arguments, QStringLiteral("--modified"), QStringLiteral("100000")).toInt();
    try {
        TdmMain dm;
        dm.open(target.params);
        dm.session.LoginOperator = QStringLiteral("bench");
        FailingMessages messages;

        // Saves without and with the history, alternated so that neither
        // gets the warmer cache.
        addCustomers(dm, QStringLiteral("7"), saves);
        qint64 plain = 0;
        qint64 kept = 0;
        for (int round = 1; round <= 4; ++round) {
            setCustomerHistory(dm, false);
            plain += saveCustomers(dm, messages, QStringLiteral("7"), saves / 4, round);
            setCustomerHistory(dm, true);
            kept += saveCustomers(dm, messages, QStringLiteral("7"), saves / 4, round);
        }
        figure("saves", saves);
        figure("save_plain_ms", plain);
        figure("save_history_ms", kept);
        figure("save_ratio", QString::number(double(kept) / double(std::max<qint64>(plain, 1)), 'f', 3));

        // History size per modified customers.
        addCustomers(dm, QStringLiteral("8"), modified);
        const qint64 before = historyBytes(dm);
        saveCustomers(dm, messages, QStringLiteral("8"), modified, 1);
        const qint64 grown = historyBytes(dm) - before;
        figure("modified", modified);
        figure("history_bytes", grown);
        figure("bytes_per_100000", qint64(double(grown) * 100000.0 / modified));

        // One record with 1 000 changes among the filler.
        addCustomers(dm, QStringLiteral("9"), 1);
        const QString record = QStringLiteral("900000000000");
        {
            for (int i = 0; i < 1000; ++i)
                dm.exec(QStringLiteral("UPDATE custerminfo SET tel = ? WHERE idnum = ?"), {QString::number(i), record});
        }
        fillEntries(dm, entries);
        figure("entries", dm.selectValue(QStringLiteral("SELECT count(*) FROM orvo_history")));
        RecordHistoryRequest request{{QStringLiteral("custerminfo"), QStringLiteral("countinfo")}, record, record};
        QElapsedTimer timer;
        qint64 best = -1;
        for (int i = 0; i < 5; ++i) {
            timer.start();
            const QList<history::HistoryUnit> units
                = history::GroupByUnit(history::ReadRecordHistory(dm, request.tables, record));
            const qint64 took = timer.elapsed();
            best = best < 0 ? took : std::min(best, took);
            if (i == 0)
                figure("record_changes", units.size());
        }
        figure("read_ms", best);
        best = -1;
        for (int i = 0; i < 5; ++i) {
            timer.start();
            history::TfrmHistory dialog(dm, messages, Permissions::Granting(QStringLiteral("sa"), {}), request);
            dialog.show();
            QApplication::processEvents();
            const qint64 took = timer.elapsed();
            best = best < 0 ? took : std::min(best, took);
        }
        figure("dialog_ms", best);
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("failed: ") + error.serverText());
        return 1;
    }
    return 0;
}
