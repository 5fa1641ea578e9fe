// CSV files from elsewhere, as large as an office of many years would send:
// 100,000 customers, or 100,000 weekly rows of 1,000 customers, read,
// checked and written into a fresh database, on the file (server:0) and on
// a PostgreSQL server (server:1). The time covers the check (parsing and
// every row against the column catalogue, what the preview does) and the
// import (one transaction, in batches). The peak memory is measured once per
// case in a child process of this program doing the same, as its maximum
// resident size.
#include "BenchServer.h"
#include "TestDb.h"

#include "data/transfer/CsvImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>

extern char **environ;

namespace {

constexpr int kRows = 100000;
constexpr int kCustomersOfWeeklyRows = 1000;

// A customer file as a spreadsheet would save it: names, readings, notes
// with commas and quotes.
QByteArray customersFile(int rows) {
    QByteArray out = "\xEF\xBB\xBF顧客番号,顧客名略称,顧客名,顧客名カナ,備考略,削除フラグ,備考\r\n";
    for (int i = 1; i <= rows; ++i)
        out += QStringLiteral(",山田%1,山田太郎%2,ヤマダタロウ,玄関,%3,\"鍵は\"\"ポスト\"\", 裏口\"\r\n")
                   .arg(i % 100)
                   .arg(i % 1000)
                   .arg(i % 7 == 0 ? 1 : 0)
                   .toUtf8();
    return out;
}

QByteArray weeklyFile(int rows) {
    QByteArray out = "\xEF\xBB\xBF週間予定番号,顧客番号,車両番号,サービス内容番号,日,月,火,水,木,金,"
                     "土,開始時,開始分,サービス提供時間,備考略,備考,週の指定,隔週の開始日,第何週\r\n";
    for (int i = 0; i < rows; ++i)
        out += QStringLiteral(",%1,%2,%3,0,%4,0,%5,0,1,0,%6,%7,%8,短,備考です,%9,%10,%11\r\n")
                   .arg(1 + i % kCustomersOfWeeklyRows)
                   .arg(1 + i % 11)
                   .arg(1 + i % 3)
                   .arg(i % 2)
                   .arg((i + 1) % 2)
                   .arg(8 + i % 10)
                   .arg(5 * (i % 12))
                   .arg(30 + i % 90)
                   .arg(i % 3 == 0 ? QStringLiteral("毎週")
                                   : i % 3 == 1 ? QStringLiteral("隔週") : QStringLiteral("第n週"))
                   .arg(i % 3 == 1 ? QStringLiteral("2026-01-05") : QString())
                   .arg(i % 3 == 2 ? QStringLiteral("13") : QString())
                   .toUtf8();
    return out;
}

void addCustomersFor(TestDb &db, kepo::CsvKind kind) {
    if (kind == kepo::CsvKind::WeeklyPatterns)
        db.exec(QStringLiteral("INSERT INTO t_c (cname1, cname2) SELECT 'c', 'customer' FROM "
                               "(SELECT 1 FROM t_j) x CROSS JOIN (SELECT 1 FROM tm_car) y "
                               "CROSS JOIN (SELECT 1 FROM tm_car) z CROSS JOIN "
                               "(SELECT 1 FROM tm_car) w LIMIT %1")
                    .arg(kCustomersOfWeeklyRows));
}

// Check and import as the import window does; empty when all went in.
QString importAll(TestDb &db, kepo::CsvKind kind, const QByteArray &file, int *rows) {
    if (!db.dm()->FDConnection1.ensureOpen())
        return db.errors.join(QLatin1Char('\n'));
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    kepo::CsvImport import = kepo::checkCsvImport(sql, kind, file, kepo::CsvEncoding::Utf8Bom);
    if (!import.ok())
        return import.problemText().left(500);
    QString error;
    if (!kepo::applyCsvImport(sql, import, &error))
        return error.left(500);
    *rows = import.adds + import.changes;
    return {};
}

// The maximum resident size, in MB, of this program started again to do
// one import.
double peakOfAChildImport(const QString &kind, std::int64_t server, const QString &file) {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray k = kind.toUtf8(), s = QByteArray::number(qint64(server)),
                     f = QFile::encodeName(file);
    char *argv[] = {const_cast<char *>(program.constData()),
                    const_cast<char *>("--csv-import-child"), const_cast<char *>(k.constData()),
                    const_cast<char *>(s.constData()), const_cast<char *>(f.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

void importBenchmark(benchmark::State &state, kepo::CsvKind kind, const QString &name) {
    const std::int64_t server = state.range(0);
    const QByteArray file =
        kind == kepo::CsvKind::Customers ? customersFile(kRows) : weeklyFile(kRows);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TestDb>(benchStore(server));
        addCustomersFor(*db, kind);
        state.ResumeTiming();
        const QString error = importAll(*db, kind, file, &rows);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("import.csv"));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(file) == file.size()) {
        out.close();
        state.counters["peak_MB"] = peakOfAChildImport(name, server, path);
    }
    state.counters["rows"] = rows;
}

void BM_CsvImportCustomers(benchmark::State &state) {
    importBenchmark(state, kepo::CsvKind::Customers, QStringLiteral("customers"));
}
BENCHMARK(BM_CsvImportCustomers)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_CsvImportWeekly(benchmark::State &state) {
    importBenchmark(state, kepo::CsvKind::WeeklyPatterns, QStringLiteral("weekly"));
}
BENCHMARK(BM_CsvImportWeekly)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The child of peakOfAChildImport: one import, then the exit code says
// whether it went in.
int runCsvImportChild(const QString &kind, std::int64_t server, const QString &path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray file = in.readAll();
    in.close();
    const kepo::CsvKind k =
        kind == QLatin1String("customers") ? kepo::CsvKind::Customers : kepo::CsvKind::WeeklyPatterns;
    TestDb db(server == 0 ? TestDb::Store::File : TestDb::Store::Server);
    addCustomersFor(db, k);
    int rows = 0;
    return importAll(db, k, file, &rows).isEmpty() && rows == kRows ? 0 : 1;
}
