// The month's results per customer (月間実績): 200 customers visited on
// each of 31 days, 6,200 visits with results of every kind. The goal is
// 20 ms for the counts; the counting alone (BM_MonthResults) and the read
// of the month with the counts (BM_MonthResultsRead, on the file and on a
// PostgreSQL server on the same machine) are measured apart.
#include "BenchServer.h"
#include "TestDb.h"

#include "data/records/MonthResults.h"
#include "data/store/CodeNames.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>

#include <memory>

namespace {

constexpr int kCustomers = 200;
const QDate kFirst(2027, 1, 1);
const QDate kLast(2027, 1, 31);

// A visit per customer and day, its result drawn at random.
QList<kepo::ResultVisit> aMonth() {
    QRandomGenerator rng(27);
    QList<kepo::ResultVisit> visits;
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1))
        for (int cid = 1; cid <= kCustomers; ++cid) {
            kepo::ResultVisit v;
            v.sid = int(visits.size()) + 1;
            v.date = d;
            v.cid = cid;
            v.name = QStringLiteral("顧客%1").arg(cid);
            v.careLevel = cid % 8;
            v.start = 8 * 60 + 5 * int(rng.bounded(120));
            v.minutes = 45;
            v.state = int(rng.bounded(3));
            v.bath = int(rng.bounded(2));
            v.team = int(rng.bounded(2));
            v.cancel = v.state == kepo::Cancelled ? int(rng.bounded(6)) : -1;
            v.serviceKind = int(rng.bounded(3));
            visits << v;
        }
    return visits;
}

void BM_MonthResults(benchmark::State &state) {
    const QList<kepo::ResultVisit> visits = aMonth();
    qsizetype customers = 0;
    for (auto _ : state) {
        const QList<kepo::CustomerResults> counts = kepo::countResults(visits);
        customers = counts.size();
        benchmark::DoNotOptimize(customers);
    }
    state.counters["visits"] = double(visits.size());
    state.counters["customers"] = double(customers);
}
BENCHMARK(BM_MonthResults)->Unit(benchmark::kMillisecond);

std::unique_ptr<TestDb> offices[2];

// The same month in a database, on the file (0) or the server (1).
TestDb &officeOfAMonth(std::int64_t server) {
    std::unique_ptr<TestDb> &office = offices[server];
    if (!office) {
        office = std::make_unique<TestDb>(benchStore(server));
        TestDb &db = *office;
        db.exec("BEGIN");
        for (int cid = 1; cid <= kCustomers; ++cid)
            db.addCustomer(QStringLiteral("客%1").arg(cid), QStringLiteral("顧客%1").arg(cid));
        for (const kepo::ResultVisit &v : aMonth())
            db.exec("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, sstate, sbath, "
                    "steam, scancel, scnote) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {v.date.toString(Qt::ISODate), v.cid, 1 + v.serviceKind, v.start / 60,
                     v.start % 60, v.minutes, v.state, v.bath, v.team,
                     v.cancel < 0 ? QVariant() : QVariant(v.cancel),
                     v.cancel == kepo::kCancelReasonOther ? QVariant(QStringLiteral("法事"))
                                                          : QVariant()});
        db.exec("COMMIT");
        qAddPostRoutine([] {
            for (std::unique_ptr<TestDb> &o : offices)
                o.reset();
        });
    }
    return *office;
}

void BM_MonthResultsRead(benchmark::State &state) {
    TestDb &db = officeOfAMonth(state.range(0));
    const QSqlDatabase sql = db.dm()->FDConnection1.database();
    QList<kepo::ResultVisit> visits;
    qsizetype customers = 0;
    for (auto _ : state) {
        QSqlError error;
        if (!kepo::readResultVisits(sql, kFirst, kLast, &visits, &error)) {
            state.SkipWithError(qPrintable(error.text()));
            return;
        }
        customers = kepo::countResults(visits).size();
        benchmark::DoNotOptimize(customers);
    }
    state.counters["visits"] = double(visits.size());
    state.counters["customers"] = double(customers);
}
BENCHMARK(BM_MonthResultsRead)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
