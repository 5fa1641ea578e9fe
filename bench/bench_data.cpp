// The queries every screen waits for, on an office of some years: 100,000
// visits over five years and 300 customers. And the first start's template.
// The day's visits, a day's registration and a new customer run on the file
// (server:0) and on a PostgreSQL server on the same machine (server:1).
#include "BenchServer.h"
#include "TestDb.h"

#include "data/base/ProgramValues.h"
#include "data/file/DatabaseFile.h"
#include "data/records/Dataset.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "plan/day/BoardSaveDay.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// The office on the file and on the server.
std::unique_ptr<TestDb> offices[2];

TestDb &bigOffice(std::int64_t server = 0) {
    std::unique_ptr<TestDb> &office = offices[server];
    if (!office) {
        office = std::make_unique<TestDb>(benchStore(server));
        office->fillGenerated(300, 100000, QDate(2020, 1, 1), 5 * 365);
        // The databases go before the application object (and the server) do.
        qAddPostRoutine([] {
            for (std::unique_ptr<TestDb> &o : offices)
                o.reset();
        });
    }
    return *office;
}

void BM_BoldDaysMonth(benchmark::State &state) {
    TestDb &db = bigOffice();
    auto *q = db.dm()->FDQ_PlanExistDay;
    q->setParam("sd", QDate(2023, 5, 1));
    q->setParam("ed", QDate(2023, 5, 31));
    int days = 0;
    for (auto _ : state) {
        q->close();
        q->open();
        days = q->recordCount();
        benchmark::DoNotOptimize(days);
    }
    q->close();
    state.counters["days"] = days;
}
BENCHMARK(BM_BoldDaysMonth)->Unit(benchmark::kMicrosecond);

void BM_DayVisits(benchmark::State &state) {
    TestDb &db = bigOffice(state.range(0));
    auto *q = db.dm()->FDQ_Plan;
    q->setParam("sdate", QDate(2023, 5, 17));
    int visits = 0;
    for (auto _ : state) {
        q->close();
        q->open();
        visits = q->recordCount();
        benchmark::DoNotOptimize(visits);
    }
    q->close();
    state.counters["visits"] = visits;
}
BENCHMARK(BM_DayVisits)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Registering a day as the board does: after the check, in the same
// transaction, that nobody changed the day since the board read it, the
// visits that changed are written by their keys. With moved:0 the day is
// registered as read (nothing to write); with moved:1 every visit moved by
// five minutes, back and forth, so every row is written. Reading the day's
// fingerprint belongs to opening the board and is not timed.
void BM_DaySave(benchmark::State &state) {
    TestDb &db = bigOffice(state.range(0));
    const bool moved = state.range(1) != 0;
    const QDate day(2023, 5, 17);
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    // The day registered as the board registers it: every visit as read,
    // by its key.
    QList<kepo::Visit> visits;
    QSqlQuery q = db.exec(QStringLiteral("SELECT sid, cid, carid, nid, ss1, ss2, sss, setc1, setc2 "
                                         "FROM t_s WHERE sdate = ? ORDER BY sid"),
                          {day.toString(Qt::ISODate)});
    while (q.next()) {
        kepo::Visit v;
        v.sid = q.value(0).toInt();
        v.cid = q.value(1).toInt();
        v.carid = q.value(2).toInt();
        v.nid = q.value(3).toInt();
        v.ss1 = q.value(4).toInt();
        v.ss2 = q.value(5).toInt();
        v.sss = q.value(6).toInt();
        v.setc1 = q.value(7).toString();
        v.setc2 = q.value(8).toString();
        visits << v;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QSqlError readError;
        const QByteArray asRead = kepo::fingerprintOf(sql, kepo::dayVisits(day), &readError);
        if (moved)
            for (kepo::Visit &v : visits)
                v.ss2 = v.ss2 >= 55 ? v.ss2 - 5 : v.ss2 + 5;
        state.ResumeTiming();
        QString error;
        if (kepo::saveDayAsRead(sql, day, asRead, visits, &error) != kepo::DaySave::Saved) {
            state.SkipWithError(qPrintable(error + readError.text()));
            break;
        }
    }
    state.counters["visits"] = double(visits.size());
}
BENCHMARK(BM_DaySave)
    ->ArgNames({"server", "moved"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A new customer registered in the customer window: one row written by its
// dataset as a writer transaction (the writer lock, the insert, its new
// number read back through RETURNING, the commit), then read back.
void BM_NewCustomer(benchmark::State &state) {
    TestDb db(benchStore(state.range(0)));
    kepo::Dataset *cust = db.dm()->FD_cust;
    if (!cust->open()) {
        state.SkipWithError("the customer register did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (!cust->append() || !cust->setValue(QStringLiteral("cname1"), QStringLiteral("顧客")) ||
            !cust->setValue(QStringLiteral("cname2"), QStringLiteral("顧客%1").arg(n)) ||
            !cust->post()) {
            state.SkipWithError(qPrintable(db.errors.join('\n')));
            break;
        }
    }
    cust->close();
}
BENCHMARK(BM_NewCustomer)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CreateDatabase(benchmark::State &state) {
    TestDataFolder folder;
    const QString path = folder.root() + "/tovesta.mdb";
    for (auto _ : state) {
        QString error;
        if (!kepo::createDatabaseFile(path, &error))
            state.SkipWithError(error.toUtf8().constData());
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDatabase)->Unit(benchmark::kMillisecond);

} // namespace
