// The queries every screen waits for, on an office of some years: 100,000
// visits over five years and 300 customers. And the first start's template.
#include "TestDb.h"

#include "data/DatabaseFile.h"
#include "data/ProgramValues.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>

namespace {

std::unique_ptr<TestDb> office;

TestDb &bigOffice() {
    if (!office) {
        office = std::make_unique<TestDb>();
        office->fillGenerated(300, 100000, QDate(2020, 1, 1), 5 * 365);
        // The database goes before the application object does.
        qAddPostRoutine([] { office.reset(); });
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
    TestDb &db = bigOffice();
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
BENCHMARK(BM_DayVisits)->Unit(benchmark::kMicrosecond);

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
