#include "ReportSamples.h"
#include "TestPrograms.h"
#include "data/base/DataHooks.h"
#include "reports/ChartText.h"
#include "reports/DayChart.h"
#include "reports/PictureWriter.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace kepo;

namespace {

bool dark(const QImage &image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Dark pixels in column x from y0 to y1 (both included).
int darkInColumn(const QImage &image, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += dark(image, x, y) ? 1 : 0;
    return n;
}

int darkInRect(const QImage &image, const QRect &r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(image, x, y) ? 1 : 0;
    return n;
}

// A visit that writes only its start time, so the box's inside stays clear.
VisitRow bareVisit(int carid, int ss1, int ss2, int sss) {
    VisitRow v;
    v.carid = carid;
    v.ss1 = ss1;
    v.ss2 = ss2;
    v.sss = sss;
    return v;
}

QStringList jpgFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

// The quantisation values of every table in a JPEG file.
QList<int> quantisation(const QByteArray &jpeg) {
    QList<int> values;
    for (qsizetype i = 0; i + 4 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) != 0xFF || uchar(jpeg[i + 1]) != 0xDB)
            continue;
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        for (qsizetype j = i + 4; j < i + 2 + length;) {
            const bool wide = (uchar(jpeg[j]) >> 4) != 0;
            ++j;
            for (int k = 0; k < 64; ++k) {
                values.append(wide ? (uchar(jpeg[j]) << 8) | uchar(jpeg[j + 1]) : uchar(jpeg[j]));
                j += wide ? 2 : 1;
            }
        }
    }
    return values;
}

} // namespace

class TestDayChart : public QObject {
    Q_OBJECT
private slots:
    void geometry();
    void visitBoxIsPlacedByTimeAndCar();
    void boxPastTenPmIsCutAtTheEdge();
    void laterBoxCoversEarlierAndLongTextRunsOn();
    void laneTitlesAndHourLabels();
    void unusedCarsShowOnlyOnTheirDays();
    void chartTextLooksLikeThePainters_data();
    void chartTextLooksLikeThePainters();
    void pictureIsJpegAtQualityHundred();
    void dayHeadings_data();
    void dayHeadings();
    void runWritesOnePicturePerDayWithVisits();
    void secondRunLeavesOnlyItsOwnPictures();
    void failedWriteIsToldAndStopsTheRun();
    void failedReadStopsTheRun();
    void dayPlanPages();
    void cancelledRunLeavesNothing();
    void paperChartMatchesThePicture_data();
    void paperChartMatchesThePicture();

private:
    QTemporaryDir m_dir;
};

void TestDayChart::geometry() {
    QCOMPARE(chart::timeX(8, 0), 204);
    QCOMPARE(chart::timeX(9, 30), 384);
    QCOMPARE(chart::timeX(22, 0), 1884);
    QCOMPARE(chart::laneTop(1), 100);
    QCOMPARE(chart::laneTop(11), 1100);
    const QImage image = drawDayChart({}, {});
    QCOMPARE(image.size(), QSize(1888, 1200));
    QCOMPARE(image.format(), QImage::Format_RGB888);
}

void TestDayChart::visitBoxIsPlacedByTimeAndCar() {
    // 9:30 for 45 minutes in car 3: x 384 to 474, y 300 to 400.
    const QImage image = drawDayChart(samples::cars(), {bareVisit(3, 9, 30, 45)});
    const int y0 = 305, y1 = 395; // inside the lane, clear of the lane lines
    const int left = qMax(darkInColumn(image, 383, y0, y1), darkInColumn(image, 384, y0, y1));
    const int right = qMax(darkInColumn(image, 473, y0, y1), darkInColumn(image, 474, y0, y1));
    // The frame is dotted: a good share of each edge is ink.
    QVERIFY2(left > (y1 - y0) / 5, qPrintable(QString::number(left)));
    QVERIFY2(right > (y1 - y0) / 5, qPrintable(QString::number(right)));
    QCOMPARE(darkInColumn(image, 380, y0, y1), 0);
    QCOMPARE(darkInColumn(image, 478, y0, y1), 0);
    // The white box hides the 10:00 line (x 444) inside it; lanes 2 and 4
    // still show it.
    QCOMPARE(darkInRect(image, QRect(386, 335, 85, 60)), 0);
    QVERIFY(darkInColumn(image, 443, 205, 295) + darkInColumn(image, 444, 205, 295) > 15);
    QVERIFY(darkInColumn(image, 443, 405, 495) + darkInColumn(image, 444, 405, 495) > 15);
    // Its start time is written at the top left inside the box.
    QVERIFY(darkInRect(image, QRect(388, 304, 60, 24)) > 20);
    // The top and bottom of the box lie on the lane lines.
    QVERIFY(darkInRect(image, QRect(390, 298, 80, 4)) > 20);
}

void TestDayChart::boxPastTenPmIsCutAtTheEdge() {
    // 20:55 for 90 minutes would end at 22:25, beyond the picture.
    const QImage image = drawDayChart(samples::cars(), {bareVisit(5, 20, 55, 90)});
    const int top = chart::laneTop(5);
    // The top edge runs to the picture's last column.
    QVERIFY(darkInRect(image, QRect(1876, top - 1, 12, 3)) > 0);
    QVERIFY(darkInRect(image, QRect(1754, top - 1, 120, 3)) > 20);
    // The box's white covers the 21:00 line inside the lane.
    QCOMPARE(darkInRect(image, QRect(1760, top + 40, 8, 55)), 0);
    QVERIFY(darkInColumn(image, 1763, top + 140, top + 195) +
                darkInColumn(image, 1764, top + 140, top + 195) >
            10);
}

void TestDayChart::laterBoxCoversEarlierAndLongTextRunsOn() {
    VisitRow first = bareVisit(2, 9, 0, 30); // x 324 to 384
    first.cname1k = QStringLiteral("長い名前の利用者さん");
    const QRect nameLine(390, chart::laneTop(2) + 4 + 24, 80, 24);
    // Alone, the name runs past the box's right edge.
    QImage image = drawDayChart(samples::cars(), {first});
    QVERIFY(darkInRect(image, nameLine) > 30);
    // A box drawn after it covers what lies under it.
    image = drawDayChart(samples::cars(), {first, bareVisit(2, 9, 30, 60)});
    QCOMPARE(darkInRect(image, nameLine), 0);
    // In the other order the name is drawn over the later box.
    image = drawDayChart(samples::cars(), {bareVisit(2, 9, 30, 60), first});
    QVERIFY(darkInRect(image, nameLine) > 30);
}

void TestDayChart::laneTitlesAndHourLabels() {
    const QImage image = drawDayChart(samples::cars(), {});
    // Thick solid frame of the title column.
    QVERIFY(darkInColumn(image, 4, 110, 190) > 75);
    // Lane 11: name and note; lane 1 has no note.
    QVERIFY(darkInRect(image, QRect(10, 1106, 188, 38)) > 50);
    QVERIFY(darkInRect(image, QRect(10, 1150, 188, 44)) > 50);
    QCOMPARE(darkInRect(image, QRect(10, 150, 188, 44)), 0);
    // Nothing beyond the eleventh lane: only 11 lanes fit.
    // "9時" at (300, 50); nothing of a label left of "8時" at (180, 50).
    QVERIFY(darkInRect(image, QRect(300, 50, 40, 24)) > 20);
    QCOMPARE(darkInRect(image, QRect(150, 50, 28, 24)), 0);
    // Hour lines start under the labels.
    QCOMPARE(darkInColumn(image, 323, 50, 72) + darkInColumn(image, 324, 50, 72) > 0, true);
    QVERIFY(darkInColumn(image, 323, 76, 98) + darkInColumn(image, 324, 76, 98) > 5);
    // No lane lines right of the 21:00 line.
    QCOMPARE(darkInRect(image, QRect(1770, 190, 110, 20)), 0);
}

// Cars marked unused keep a lane only on a day they have visits; the lanes
// below move up, and a run's next day shows its own lanes.
void TestDayChart::unusedCarsShowOnlyOnTheirDays() {
    QList<CarRow> cars = samples::cars();
    for (int carid = 2; carid <= 9; ++carid)
        cars[carid - 1].unused = true;
    const QList<VisitRow> dayA = {bareVisit(9, 9, 30, 45), bareVisit(3, 9, 0, 30)};
    const QList<VisitRow> dayB = {bareVisit(1, 9, 0, 30), bareVisit(11, 10, 0, 30)};
    auto carsOf = [](const QList<CarRow> &lanes) {
        QList<int> ids;
        for (const CarRow &lane : lanes)
            ids << lane.carid;
        return ids;
    };
    QCOMPARE(carsOf(chartLanes(cars, dayA)), QList<int>({1, 3, 9, 10, 11}));
    QCOMPARE(carsOf(chartLanes(cars, dayB)), QList<int>({1, 10, 11}));
    auto titled = [](const QImage &image, int lane) {
        return darkInRect(image, QRect(10, chart::laneTop(lane) + 6, 188, 38)) > 20;
    };
    auto boxAt = [](const QImage &image, int lane, int ss1, int ss2) {
        const int x = chart::timeX(ss1, ss2);
        return darkInRect(image, QRect(x + 4, chart::laneTop(lane) + 4, 60, 24)) > 20;
    };
    DayChartPainter painter(cars);
    for (int round = 0; round < 2; ++round) {
        const QImage a = painter.draw(dayA);
        QVERIFY(titled(a, 5) && !titled(a, 6));
        QVERIFY(boxAt(a, 2, 9, 0) && boxAt(a, 3, 9, 30)); // cars 3 and 9
        const QImage b = painter.draw(dayB);
        QVERIFY(titled(b, 3) && !titled(b, 4));
        QVERIFY(boxAt(b, 1, 9, 0) && boxAt(b, 3, 10, 0)); // car 11 in the third lane
        QVERIFY(!boxAt(b, 2, 9, 0));
    }
    // The paper chart draws the same lanes.
    QImage paper(chart::kWidth, chart::kHeight, QImage::Format_RGB888);
    QPainter p(&paper);
    paintDayChart(p, cars, dayB);
    p.end();
    QVERIFY(titled(paper, 3) && !titled(paper, 4));
    QVERIFY(boxAt(paper, 3, 10, 0));
}

void TestDayChart::chartTextLooksLikeThePainters_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("time") << "09:05";
    QTest::newRow("names") << "山●太●　ﾔﾏﾀﾞ abc";
    QTest::newRow("surrogate pair") << "𠮷野家";
    QTest::newRow("combining mark") << QStringLiteral("カ\u3099");
}

void TestDayChart::chartTextLooksLikeThePainters() {
    // The same text on a grid line, once stamped and once drawn by the
    // painter itself: the same ink in the same places.
    QFETCH(QString, text);
    const QFont font = gothicFont(chart::kFontPx);
    QImage stamped(300, 60, QImage::Format_RGB888);
    stamped.fill(Qt::white);
    for (int x = 0; x < 300; x += 3)
        stamped.setPixelColor(x, 20, Qt::black);
    QImage drawn = stamped.copy();
    ChartText chartText(font);
    {
        QPainter p(&stamped);
        chartText.draw(stamped, p, 10, 10 + chartText.ascent(), text);
        chartText.draw(stamped, p, 10, 40 + chartText.ascent(), text); // from the cache
    }
    {
        QPainter p(&drawn);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 10 + chartText.ascent()), text);
        p.drawText(QPoint(10, 40 + chartText.ascent()), text);
    }
    int ink = 0;
    int worst = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            ink += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
            worst = qMax(worst, qAbs(qGray(drawn.pixel(x, y)) - qGray(stamped.pixel(x, y))));
        }
    }
    QVERIFY(ink > 40);
    QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
}

void TestDayChart::pictureIsJpegAtQualityHundred() {
    const QString file = m_dir.filePath(QStringLiteral("q.jpg"));
    QString error;
    QVERIFY2(writeChartPicture(drawDayChart(samples::cars(), samples::visits(60)), file, &error),
             qPrintable(error));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(1888, 1200));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Quality 100: every quantisation step is 1.
    const QList<int> q = quantisation(bytes);
    QVERIFY(q.size() >= 128);
    QCOMPARE(q.count(1), q.size());
    // Baseline, in colour.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(sof > 0);
    QCOMPARE(int(uchar(bytes[sof + 9])), 3); // components
    QVERIFY(!bytes.contains(QByteArray("\xFF\xC2", 2)));
}

void TestDayChart::dayHeadings_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("heading");
    QTest::newRow("monday") << "20160201"
                            << "2016/02/01（月）";
    QTest::newRow("saturday") << "20160206"
                              << "2016/02/06（土）";
    QTest::newRow("sunday") << "20160207"
                            << "2016/02/07（日）";
    QTest::newRow("leap day") << "20160229"
                              << "2016/02/29（月）";
    QTest::newRow("holiday") << "20270111"
                             << "2027/01/11（月・成人の日）";
    QTest::newRow("holiday on a sunday") << "20270321"
                                         << "2027/03/21（日・春分の日）";
    QTest::newRow("substitute holiday") << "20270322"
                                        << "2027/03/22（月・振替休日）";
}

void TestDayChart::dayHeadings() {
    QFETCH(QString, key);
    QFETCH(QString, heading);
    QCOMPARE(dayHeading(key), heading);
    QCOMPARE(dayKey(QDate::fromString(key, QStringLiteral("yyyyMMdd"))), key);
}

namespace {
// Visits on the 2nd, 5th and 9th of February 2016 (two on the 5th).
bool readFebruary(QDate day, QList<VisitRow> *visits) {
    if (day == QDate(2016, 2, 2) || day == QDate(2016, 2, 9))
        visits->append(samples::visit(day, 1, 9, 0, 45, 1));
    if (day == QDate(2016, 2, 5)) {
        visits->append(samples::visit(day, 1, 9, 0, 45, 1));
        visits->append(samples::visit(day, 4, 13, 30, 60, 2));
    }
    return true;
}
bool readCars(QList<CarRow> *cars) {
    *cars = samples::cars();
    return true;
}
} // namespace

void TestDayChart::runWritesOnePicturePerDayWithVisits() {
    const QString folder = m_dir.filePath(QStringLiteral("run1"));
    QVERIFY(QDir().mkpath(folder));
    QList<int> progress;
    const std::optional<ChartRun> keys =
        writeDayCharts(QDate(2016, 2, 1), QDate(2016, 2, 10), folder, readCars, readFebruary,
                       [&progress](int done, int total) {
                           progress.append(total == 10 ? done : -1);
                           return true;
                       });
    QVERIFY(keys);
    const QStringList expected{"20160202", "20160205", "20160209"};
    QCOMPARE(keys->keys(), expected);
    QCOMPARE(keys->days[1].visits.size(), 2); // the run keeps what it read for the pages
    QCOMPARE(keys->cars.size(), samples::cars().size());
    QCOMPARE(jpgFiles(folder), (QStringList{"20160202.jpg", "20160205.jpg", "20160209.jpg"}));
    QCOMPARE(progress.size(), 10);
    QCOMPARE(progress.last(), 10);

    // A backward range gives the same days in ascending order.
    const std::optional<ChartRun> backward =
        writeDayCharts(QDate(2016, 2, 10), QDate(2016, 2, 1), folder, readCars, readFebruary);
    QVERIFY(backward);
    QCOMPARE(backward->keys(), expected);
    // Equal ends: at most one day.
    QCOMPARE(writeDayCharts(QDate(2016, 2, 5), QDate(2016, 2, 5), folder, readCars, readFebruary)
                 ->keys(),
             QStringList{"20160205"});
    QCOMPARE(writeDayCharts(QDate(2016, 2, 6), QDate(2016, 2, 6), folder, readCars, readFebruary)
                 ->keys(),
             QStringList{});
}

void TestDayChart::secondRunLeavesOnlyItsOwnPictures() {
    const QString folder = m_dir.filePath(QStringLiteral("run2"));
    QVERIFY(QDir().mkpath(folder));
    QFile other(QDir(folder).filePath(QStringLiteral("note.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QVERIFY(writeDayCharts(QDate(2016, 2, 1), QDate(2016, 2, 29), folder, readCars, readFebruary));
    QCOMPARE(jpgFiles(folder).size(), 3);
    QVERIFY(writeDayCharts(QDate(2016, 2, 4), QDate(2016, 2, 8), folder, readCars, readFebruary));
    QCOMPARE(jpgFiles(folder), QStringList{"20160205.jpg"});
    QVERIFY(other.exists()); // only pictures are cleaned away
}

void TestDayChart::failedWriteIsToldAndStopsTheRun() {
    QStringList errors;
    setErrorHandler([&errors](const QString &m) { errors.append(m); });
    const QString folder = m_dir.filePath(QStringLiteral("missing/folder"));
    const std::optional<ChartRun> keys =
        writeDayCharts(QDate(2016, 2, 1), QDate(2016, 2, 10), folder, readCars, readFebruary);
    setErrorHandler({});
    QVERIFY(!keys);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains(QStringLiteral("20160202.jpg")));
}

void TestDayChart::failedReadStopsTheRun() {
    const QString folder = m_dir.filePath(QStringLiteral("run3"));
    QVERIFY(QDir().mkpath(folder));
    int reads = 0;
    const std::optional<ChartRun> keys =
        writeDayCharts(QDate(2016, 2, 1), QDate(2016, 2, 10), folder, readCars,
                       [&reads](QDate day, QList<VisitRow> *visits) {
                           ++reads;
                           return day < QDate(2016, 2, 6) && readFebruary(day, visits);
                       });
    QVERIFY(!keys);
    QCOMPARE(reads, 6); // stopped at the failing day
    // Pictures already written stay.
    QCOMPARE(jpgFiles(folder), (QStringList{"20160202.jpg", "20160205.jpg"}));
}

void TestDayChart::dayPlanPages() {
    ChartRun run;
    run.cars = samples::cars();
    for (const char *key : {"20160202", "20160205", "20160209"})
        run.days.append({QString::fromLatin1(key), samples::visits(3)});
    const ReportDocument doc = buildDayPlan(run, QDate(2016, 1, 31));
    QCOMPARE(doc.name, QStringLiteral("frxr_DayPlan"));
    QCOMPARE(doc.orientation, PageOrientation::Landscape);
    QCOMPARE(doc.pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList texts = doc.texts(i);
        QCOMPARE(texts.first(), dayHeading(run.days[i].key));
        QVERIFY(texts.contains(QStringLiteral("日別訪問入浴予定表")));
        QVERIFY(texts.contains(QStringLiteral("2016年01月31日")));
        const ReportItem &chartItem = doc.pages[i].items.last();
        QCOMPARE(chartItem.kind, ReportItem::Drawing);
        QVERIFY(chartItem.draw);
        // The chart fills the page below the headings, inside the printable area.
        const QRectF page(QPointF(0, 0), doc.pageSize());
        QVERIFY(page.contains(chartItem.rect));
        QVERIFY(chartItem.rect.width() > page.width() * 0.9);
        for (const ReportItem &item : doc.pages[i].items)
            if (&item != &chartItem)
                QVERIFY2(item.rect.bottom() <= chartItem.rect.top(), qPrintable(item.text));
    }
    int boxes = 0;
    for (const ReportItem &item : doc.pages[0].items)
        if (item.framed && item.rect.width() == item.rect.height()) // the stamp boxes
            ++boxes;
    QCOMPARE(boxes, 3);
    QVERIFY(buildDayPlan({}, QDate(2016, 1, 31)).pages.isEmpty());
}

void TestDayChart::cancelledRunLeavesNothing() {
    const QString folder = m_dir.filePath(QStringLiteral("cancel"));
    QVERIFY(QDir().mkpath(folder));
    QFile other(QDir(folder).filePath(QStringLiteral("note.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QStringList errors;
    setErrorHandler([&errors](const QString &m) { errors.append(m); });
    int reads = 0;
    const std::optional<ChartRun> run = writeDayCharts(
        QDate(2016, 2, 1), QDate(2016, 2, 29), folder, readCars,
        [&reads](QDate day, QList<VisitRow> *visits) {
            ++reads;
            return readFebruary(day, visits);
        },
        [](int done, int) { return done < 7; }); // cancelled after the 7th day
    setErrorHandler({});
    QVERIFY(!run);
    QCOMPARE(reads, 7);
    QVERIFY(errors.isEmpty()); // a cancel is no error
    // The 2nd and 5th had been written; nothing of the run is left.
    QCOMPARE(jpgFiles(folder), QStringList{});
    QVERIFY(other.exists());
}

namespace {
// Dark pixels of each 16 x 16 block of the chart.
QList<int> inkMap(const QImage &image) {
    QList<int> map;
    for (int by = 0; by < chart::kHeight; by += 16)
        for (int bx = 0; bx < chart::kWidth; bx += 16)
            map.append(darkInRect(image, QRect(bx, by, 16, 16).intersected(image.rect())));
    return map;
}
} // namespace

void TestDayChart::paperChartMatchesThePicture_data() {
    QTest::addColumn<QList<VisitRow>>("visits");
    QTest::newRow("empty day") << QList<VisitRow>{};
    QTest::newRow("sixty visits") << samples::visits(60);
    QTest::newRow("past ten pm") << QList<VisitRow>{bareVisit(5, 20, 55, 90)};
}

void TestDayChart::paperChartMatchesThePicture() {
    // The drawing for paper, painted at picture size, puts its ink where the
    // JPEG's picture has it: the same titles, grid, boxes and texts.
    QFETCH(QList<VisitRow>, visits);
    const QImage picture = drawDayChart(samples::cars(), visits);
    QImage paper(chart::kWidth + 40, chart::kHeight + 40, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        paintDayChart(p, samples::cars(), visits);
    }
    // Nothing outside the chart's own area.
    QCOMPARE(darkInRect(paper, QRect(chart::kWidth, 0, 40, paper.height())), 0);
    QCOMPARE(darkInRect(paper, QRect(0, chart::kHeight, paper.width(), 40)), 0);
    const QList<int> a = inkMap(picture);
    const QList<int> b = inkMap(paper.copy(0, 0, chart::kWidth, chart::kHeight));
    int total = 0, differ = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        total += a[i];
        differ += qAbs(a[i] - b[i]);
    }
    QVERIFY(total > 5000);
    // Text is rendered whole by the painter and glyph by glyph into the
    // picture: a few pixels differ at the edges of letters, no more.
    QVERIFY2(differ * 50 < total, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(total)));
}

KEPO_TEST_MAIN(TestDayChart)
#include "tst_daychart.moc"
