// Printing: the longest visit list as PDF, and one day of the chart against
// the cost of its JPEG encoding alone (the floor a chart can reach).
#include "ReportSamples.h"
#include "TestDb.h"
#include "data/base/ProgramValues.h"
#include "reports/DayChart.h"
#include "reports/Printing.h"
#include "reports/ReportPainter.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<TestDb> office;
int officeVisits = 0;

// An office with `visits` visits over `days` days from 2023-01-01.
TestDb &officeWith(int visits, int days) {
    if (!office || officeVisits != visits) {
        office = std::make_unique<TestDb>();
        office->fillGenerated(300, visits, QDate(2023, 1, 1), days);
        officeVisits = visits;
        qAddPostRoutine([] { office.reset(); });
    }
    return *office;
}

void BM_VisitListPdf(benchmark::State &state) {
    const int visits = int(state.range(0));
    officeWith(visits, 365);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // Read, lay out and write, as the preview's PDF export does.
        std::optional<kepo::ReportDocument> doc =
            kepo::visitListReport(3, QDate(2023, 1, 1), QDate(2023, 12, 31));
        if (!doc) {
            state.SkipWithError("reading the visits failed");
            return;
        }
        QString error;
        if (!kepo::writePdf(*doc, file, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        pages = int(doc->pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_VisitListPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The process's peak resident memory in MB (0 where the system does not say).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A month's chart run as the schedule menu starts it: 31 days of 60
// visits read from the database, pictures encoded and written on the
// worker threads, pages built and written as PDF (lines and text).
void BM_DayChartRun31(benchmark::State &state) {
    officeWith(31 * 60, 31);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QStringList datestl;
    int pages = 0;
    for (auto _ : state) {
        std::optional<kepo::ReportDocument> doc =
            kepo::dayChartReport(QDate(2023, 1, 1), QDate(2023, 1, 31), &datestl);
        QString error;
        if (!doc || !kepo::writePdf(*doc, file, &error)) {
            state.SkipWithError("the chart run failed");
            return;
        }
        pages = int(doc->pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DayChartRun31)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The PDF of a month's chart alone, once as the pages draw it (lines and
// text) and once with the day's JPEG picture in place of the drawing, as
// the chart used to be printed.
void dayChartPdf31(benchmark::State &state, bool pictures) {
    officeWith(31 * 60, 31);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QStringList datestl;
    std::optional<kepo::ReportDocument> doc =
        kepo::dayChartReport(QDate(2023, 1, 1), QDate(2023, 1, 31), &datestl);
    if (!doc) {
        state.SkipWithError("the chart run failed");
        return;
    }
    if (pictures) {
        for (int i = 0; i < doc->pages.size(); ++i) {
            kepo::ReportItem &item = doc->pages[i].items.last();
            item.kind = kepo::ReportItem::Picture;
            item.text = kepo::chartFileName(kepo::JpgFolder, datestl.at(i));
        }
    }
    for (auto _ : state) {
        QString error;
        if (!kepo::writePdf(*doc, file, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["pages"] = double(doc->pages.size());
    state.counters["bytes"] = double(QFileInfo(file).size());
}
void BM_DayChartPdf31(benchmark::State &state) {
    dayChartPdf31(state, false);
}
BENCHMARK(BM_DayChartPdf31)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_DayChartPicturePdf31(benchmark::State &state) {
    dayChartPdf31(state, true);
}
BENCHMARK(BM_DayChartPicturePdf31)->Unit(benchmark::kMillisecond)->Iterations(3);

QByteArray encode(const QImage &picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.write(picture);
    return bytes;
}

// One day of a chart run: the day's boxes on the run's titles and grid,
// then the JPEG encoding, as every day after the first costs.
void BM_DayChart(benchmark::State &state) {
    kepo::DayChartPainter painter(samples::cars());
    const QList<kepo::VisitRow> visits = samples::visits(60);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray jpeg = encode(painter.draw(visits));
        bytes = jpeg.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DayChart)->Unit(benchmark::kMillisecond);

// The first day of a run, which also draws the titles and grid.
void BM_DayChartFirstOfRun(benchmark::State &state) {
    const QList<kepo::CarRow> cars = samples::cars();
    const QList<kepo::VisitRow> visits = samples::visits(60);
    for (auto _ : state) {
        kepo::DayChartPainter painter(cars);
        benchmark::DoNotOptimize(encode(painter.draw(visits)).size());
    }
}
BENCHMARK(BM_DayChartFirstOfRun)->Unit(benchmark::kMillisecond);

void BM_JpegEncodeOnly(benchmark::State &state) {
    // The same picture, drawn once: what encoding alone costs.
    const QImage picture = kepo::drawDayChart(samples::cars(), samples::visits(60));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray jpeg = encode(picture);
        bytes = jpeg.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_JpegEncodeOnly)->Unit(benchmark::kMillisecond);

} // namespace
