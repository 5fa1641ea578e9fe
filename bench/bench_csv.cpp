// CSV export of the visits of an office of some years: 100,000 visits, each
// with notes that need quoting, to a real file, in both encodings.
#include "TestDb.h"

#include "data/transfer/CsvExport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

// The office is built once and shared by every case, so the 100,000 visits are generated only on
// first use.
std::unique_ptr<TestDb> visitsOffice;

// Later calls return the same database, so only the first call's visit count takes effect.
TestDb &officeWithVisits(int visits) {
    if (!visitsOffice) {
        visitsOffice = std::make_unique<TestDb>();
        visitsOffice->fillGenerated(300, visits, QDate(2020, 1, 1), 5 * 365);
        // Every third visit gets notes with a comma and double quotes, so the export must quote
        // those fields.
        visitsOffice->exec(QStringLiteral("UPDATE t_s SET setc1 = '玄関', "
                                          "setc2 = '鍵は\"ポスト\", 裏口から' WHERE sid % 3 = 0"));
        // The database is released as the application object shuts down.
        qAddPostRoutine([] { visitsOffice.reset(); });
    }
    return *visitsOffice;
}

void BM_CsvExportVisits(benchmark::State &state) {
    const int visits = int(state.range(0));
    const auto encoding = kepo::CsvEncoding(state.range(1));
    TestDb &db = officeWithVisits(visits);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("visits.csv"));
    int rows = 0;
    for (auto _ : state) {
        const kepo::CsvExportResult r =
            kepo::exportCsv(db.dm()->FDConnection1.database(), kepo::CsvKind::Visits, encoding,
                            path, QDate(2020, 1, 1), QDate(2024, 12, 31));
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        rows = r.rows;
    }
    state.counters["rows"] = rows;
    // The size of the file the last iteration wrote.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
// Two cases: 100,000 visits, once in UTF-8 with BOM and once in Shift JIS.
BENCHMARK(BM_CsvExportVisits)
    ->ArgsProduct({{100000}, {int(kepo::CsvEncoding::Utf8Bom), int(kepo::CsvEncoding::ShiftJis)}})
    ->Unit(benchmark::kMillisecond);

} // namespace
