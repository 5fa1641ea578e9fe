// Finding a customer: one keystroke in a search field over 10,000 customers
// narrows the list (the grid's filter over number, names and reading).
#include "TestDb.h"

#include "ui/CustomerSearch.h"
#include "ui/DatasetGrid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

namespace {

void BM_CustomerSearch(benchmark::State &state) {
    const int customers = int(state.range(0));
    TestDb db;
    db.fillGenerated(customers, 0, QDate(2020, 1, 1), 1);
    kepo::Dataset *cust = db.dm()->FD_cust;
    cust->open();
    kepo::DatasetGrid grid(db.dm()->DS_cust,
                           {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 60},
                            {QStringLiteral("cname1"), QStringLiteral("顧客名略称"), 80},
                            {QStringLiteral("cname2"), QStringLiteral("顧客名"), 120},
                            {QStringLiteral("ckana"), QStringLiteral("カナ"), 100}});
    grid.setSearchFields(kepo::customerSearchFields());
    // Typing a reading in hiragana and taking it back, key by key: from
    // every customer matching to a handful and back.
    const QStringList keystrokes = {QStringLiteral("こ"),          QStringLiteral("こき"),
                                    QStringLiteral("こきゃ"),      QStringLiteral("こきゃく"),
                                    QStringLiteral("こきゃく1"),   QStringLiteral("こきゃく12"),
                                    QStringLiteral("こきゃく123"), QStringLiteral("こきゃく12"),
                                    QStringLiteral("こきゃく1"),   QStringLiteral("こきゃく"),
                                    QStringLiteral("こきゃ"),      QStringLiteral("こき"),
                                    QStringLiteral("こ"),          QString()};
    grid.setSearchText(keystrokes.first()); // the first keystroke folds every row once
    qsizetype i = 0;
    int shown = 0;
    for (auto _ : state) {
        grid.setSearchText(keystrokes.at(i++ % keystrokes.size()));
        shown = grid.shownRowCount();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["customers"] = customers;
    cust->close();
}
BENCHMARK(BM_CustomerSearch)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
