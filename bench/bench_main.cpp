#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdint>

int runCsvImportChild(const QString &kind, std::int64_t server, const QString &path);

// The benchmarks draw and build windows' models, so they run inside a
// QApplication on the offscreen platform.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // This program started again to measure one import's peak memory.
    if (argc == 5 && QByteArray(argv[1]) == "--csv-import-child")
        return runCsvImportChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                                 QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
