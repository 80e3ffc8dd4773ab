// The search's figures:
//   orvo_bench_search --server TARGET [--os-auth] --query TEXT [--runs N]
//       runs the search as the search box does (every kind, 20 hits a kind, as
//       "sa") and prints each hit as "kind<TAB>number<TAB>name", then "time N ms"
//       (the median of N runs, the first run not counted when N > 1).
//   ... --like TEXT [--runs N]     the yardstick: the client's LIKE '%TEXT%' scan of
//       the customers' and contact persons' searched columns; "time N ms".
//   ... --reindex                  writes the index anew; "time N ms rows=R".
//   ... --unindex                  drops the index's triggers (a fill is not slowed;
//       --reindex puts them back).
//   ... --saves N                  N customer saves (one field changed, each its own
//       transaction); "time N ms per_save=X".
//   ... --sizes                    the index's size and the customer table's.
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input.
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/frame/permissions.h"
#include "common/search/searchindex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using namespace orvo;
using namespace orvo::search;

namespace {

const QList<Kind> AllKinds{Kind::Customer, Kind::Contact, Kind::Product, Kind::Sale,
                           Kind::Contract, Kind::Service, Kind::Employee, Kind::BookEntry};

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `work` `runs` times; the first is a warm-up when there are several.
template<typename Work>
double timedMedian(int runs, Work work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (runs == 1 || i > 0)
            times += ms;
    }
    return median(times);
}

int runQuery(TdmMain &dm, const QString &query, int runs)
{
    const Permissions sa = Permissions::Granting(QStringLiteral("sa"), {});
    QList<SearchHit> hits;
    const double ms = timedMedian(runs, [&] {
        hits = RunSearch(dm, SearchRequest{query, AllKinds, 20, dm.session.LoginEmployeeNo}, sa);
    });
    for (const SearchHit &hit : hits)
        print(QStringLiteral("%1\t%2\t%3").arg(QChar(char(hit.kind)), hit.key, hit.name));
    print(QStringLiteral("time %1 ms hits=%2").arg(ms, 0, 'f', 1).arg(hits.size()));
    return 0;
}

int like(TdmMain &dm, const QString &text, int runs)
{
    qint64 rows = 0;
    const double ms = timedMedian(runs, [&] {
        rows = dm.selectValue(QStringLiteral("SELECT count(*) FROM custerminfo WHERE custerm LIKE ? OR keyword LIKE ? "
                                             "OR address LIKE ? OR tel LIKE ? OR fax LIKE ? OR email LIKE ?"),
                              QVariantList(6, QStringLiteral("%") + text + QStringLiteral("%")))
                   .toLongLong()
               + dm.selectValue(QStringLiteral("SELECT count(*) FROM linker WHERE personname LIKE ? OR tel LIKE ? "
                                               "OR handphone LIKE ? OR ftel LIKE ? OR email LIKE ?"),
                                QVariantList(5, QStringLiteral("%") + text + QStringLiteral("%")))
                     .toLongLong();
    });
    print(QStringLiteral("time %1 ms rows=%2").arg(ms, 0, 'f', 1).arg(rows));
    return 0;
}

int reindex(TdmMain &dm)
{
    qint64 rows = 0;
    const double ms = timedMedian(1, [&] { rows = RebuildSearchIndex(dm); });
    print(QStringLiteral("time %1 ms rows=%2").arg(ms, 0, 'f', 0).arg(rows));
    return 0;
}

int unindex(TdmMain &dm)
{
    for (const KindInfo &k : SearchKinds()) {
        if (dm.engine() == Engine::SQLite) {
            for (const char *event : {"ai", "au", "ad"})
                dm.exec(QStringLiteral("DROP TRIGGER IF EXISTS orvo_search_%1_%2").arg(k.table, QLatin1String(event)));
        } else {
            dm.exec(QStringLiteral("DROP TRIGGER IF EXISTS orvo_search ON %1").arg(k.table));
        }
    }
    print(QStringLiteral("index triggers dropped"));
    return 0;
}

int saves(TdmMain &dm, int count)
{
    QStringList keys;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT idnum FROM custerminfo ORDER BY idnum LIMIT %1").arg(count));
    while (q.next())
        keys += q.value(0).toString();
    const double ms = timedMedian(1, [&] {
        int i = 0;
        for (const QString &key : keys) {
            Transaction transaction(dm);
            dm.exec(QStringLiteral("UPDATE custerminfo SET address = ? WHERE idnum = ?"),
                    {QStringLiteral("测试路%1号").arg(++i), key});
            transaction.commit();
        }
    });
    print(QStringLiteral("time %1 ms per_save=%2").arg(ms, 0, 'f', 0).arg(ms / qMax<qsizetype>(1, keys.size()), 0, 'f', 3));
    return 0;
}

int sizes(TdmMain &dm, const QString &file)
{
    if (dm.engine() == Engine::SQLite) {
        const auto bytes = [&dm](const QString &like) {
            return dm.selectValue(QStringLiteral("SELECT sum(pgsize) FROM dbstat WHERE name LIKE ?"), {like}).toLongLong();
        };
        print(QStringLiteral("index_bytes=%1 customer_table_bytes=%2 contact_table_bytes=%3 file=%4")
                  .arg(bytes(QStringLiteral("orvo_search%")))
                  .arg(bytes(QStringLiteral("custerminfo")) + bytes(QStringLiteral("sqlite_autoindex_custerminfo%")))
                  .arg(bytes(QStringLiteral("linker")) + bytes(QStringLiteral("sqlite_autoindex_linker%")))
                  .arg(file));
    } else {
        print(QStringLiteral("index_bytes=%1 customer_table_bytes=%2 contact_table_bytes=%3")
                  .arg(dm.selectValue(QStringLiteral("SELECT pg_total_relation_size('orvo_search')")).toLongLong())
                  .arg(dm.selectValue(QStringLiteral("SELECT pg_total_relation_size('custerminfo')")).toLongLong())
                  .arg(dm.selectValue(QStringLiteral("SELECT pg_total_relation_size('linker')")).toLongLong()));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return 2;
    }
    const int runs = bench::OptionValue(arguments, QStringLiteral("--runs"), QStringLiteral("1")).toInt();
    try {
        TdmMain dm;
        dm.open(target.params);
        if (arguments.contains(QStringLiteral("--query")))
            return runQuery(dm, bench::OptionValue(arguments, QStringLiteral("--query")), qMax(1, runs));
        if (arguments.contains(QStringLiteral("--like")))
            return like(dm, bench::OptionValue(arguments, QStringLiteral("--like")), qMax(1, runs));
        if (arguments.contains(QStringLiteral("--reindex")))
            return reindex(dm);
        if (arguments.contains(QStringLiteral("--unindex")))
            return unindex(dm);
        if (arguments.contains(QStringLiteral("--saves")))
            return saves(dm, bench::OptionValue(arguments, QStringLiteral("--saves")).toInt());
        if (arguments.contains(QStringLiteral("--sizes")))
            return sizes(dm, target.params.sqliteFile);
    } catch (const DbError &error) {
        bench::Say(error.serverText());
        return 1;
    }
    bench::Say(QStringLiteral("usage: orvo_bench_search --server TARGET [--os-auth] "
                              "(--query TEXT | --like TEXT) [--runs N] | --reindex | --unindex | --saves N | --sizes"));
    return 2;
}
