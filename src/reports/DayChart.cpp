/*
 * Draws the daily visit chart in two ways, through the same helpers over a ChartCanvas. One way
 * writes into an RGB888 picture through PictureCanvas and ChartText, for the JPEG files. The other
 * draws through a QPainter via PainterCanvas, for the printed page. writeDayCharts walks the date
 * range and reads each day's visits and crews. It draws each day with one DayChartPainter reused
 * across days and hands each picture to a PictureWriter. buildDayPlan later turns the collected
 * ChartRun into pages whose drawings repaint each chart with paintDayChart. Both paths pick lanes
 * with chartLanes, so file and print show the same lanes.
 */
#include "DayChart.h"

#include "ChartCanvas.h"
#include "ChartText.h"
#include "PictureWriter.h"

#include "data/base/DataHooks.h"
#include "data/calendar/Holidays.h"
#include "data/file/DatabaseFile.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace kepo {

using namespace chart;

namespace {

void drawLaneTitles(ChartCanvas &c, const QList<CarRow> &lanes) {
    for (int i = 0; i < lanes.size(); ++i) {
        // laneTop counts lanes from 1, so list index i is lane i + 1. Lane 1 starts at y 100, lane
        // 2 at y 200.
        const int top = laneTop(i + 1);
        c.titleBox(QRect(QPoint(kLeftMargin, top), QPoint(kTimeX0, top + kLaneHeight)));
        const int left = kLeftMargin + kTitleInset;
        const int right = kTimeX0 - kTitleInset;
        // Each text is cut at its own rectangle.
        c.clippedText(QRect(QPoint(left, top + kTitleNameTop), QPoint(right, top + kTitleNoteTop)),
                      lanes[i].carname1);
        c.clippedText(QRect(QPoint(left, top + kTitleNoteTop), QPoint(right, top + kTitleCrewTop)),
                      lanes[i].caretc1);
    }
}

// Each lane's crew of the day, in the small face under the car's name and note.
void drawCrews(ChartCanvas &c, const QList<CarRow> &lanes, const CrewLines &crews) {
    if (crews.isEmpty())
        return;
    for (int i = 0; i < lanes.size(); ++i) {
        const QString line = crews.value(lanes[i].carid);
        if (line.isEmpty())
            continue;
        const int top = laneTop(i + 1);
        // A lane without a note gives its crew the note's room as well.
        const int crewTop = lanes[i].caretc1.isEmpty() ? kTitleNoteTop : kTitleCrewTop;
        // The crew text ends 3 pixels above the lane's lower edge, so it stays clear of the rule
        // between lanes.
        c.smallText(QRect(QPoint(kLeftMargin + kTitleInset, top + crewTop),
                          QPoint(kTimeX0 - kTitleInset, top + kLaneHeight - 3)),
                    line);
    }
}

void drawGrid(ChartCanvas &c, int lanes) {
    for (int h = kFirstHour; h <= kLastHourLabel; ++h) {
        const int x = timeX(h, 0);
        // The label sits a fifth of an hour (24 pixels) left of its hour line, at the middle of
        // the top band. The line starts one text line below it. Hour 8 is at x 204, hour 21 at 204
        // + 13 × 120 = 1764.
        c.label(QPoint(x - kHourWidth / 5, kTopBand / 2),
                QString::number(h) + QStringLiteral("時"));
        c.dottedVLine(x, kTopBand / 2 + kLineHeight, kHeight);
    }
    // Horizontal rules stop at the 21:00 line. lanes + 1 rules give every lane both a top and a
    // bottom edge.
    const int right = timeX(kLastHourLabel, 0);
    for (int j = 0; j <= lanes; ++j)
        c.dottedHLine(kTimeX0, right, kTopBand + kLaneHeight * j);
}

// Without cars to name (no car list), the grid still has its eleven lanes.
int gridLanes(const QList<CarRow> &lanes) {
    return lanes.isEmpty() ? kLanes : int(lanes.size());
}

void drawVisit(ChartCanvas &c, const VisitRow &v, const QList<CarRow> &lanes) {
    // Example: a visit at 9:30 lasting 90 minutes. left = timeX(9, 0) + 30 × 120 / 60 = 324 + 60 =
    // 384, and right = 384 + 90 × 120 / 60 = 564.
    const int left = timeX(v.ss1, 0) + v.ss2 * kHourWidth / 60;
    // A car missing from the lanes gets its carid used as the lane number, as chartLaneOf returns.
    const int top = laneTop(chartLaneOf(lanes, v.carid));
    const int right = left + v.sss * kHourWidth / 60;
    const int bottom = top + kLaneHeight;
    // A white box with a dotted frame; its white covers the grid and
    // whatever earlier boxes left there.
    c.whiteBox(QRect(QPoint(left, top), QPoint(right, bottom)));
    c.dottedHLine(left, right, top);
    c.dottedHLine(left, right, bottom);
    c.dottedVLine(left, top, bottom);
    c.dottedVLine(right, top, bottom);
    // The texts are not cut at the box: a long name runs on to the right.
    // A visit with a result carries its mark after the time, in words that
    // stay readable in black and white: 【実】, 【清】, 【中】.
    const QString lines[] = {
        QStringLiteral("%1:%2")
                .arg(v.ss1, 2, 10, QLatin1Char('0'))
                .arg(v.ss2, 2, 10, QLatin1Char('0')) +
            (v.result.isEmpty() ? QString() : QStringLiteral("【%1】").arg(v.result)),
        v.cname1k,
        v.nname1,
        v.setc1,
    };
    // y is a baseline. The first line's baseline lies one ascent below the box's inner top, and
    // each further line is 24 pixels lower.
    int y = top + kBoxInset + c.ascent();
    for (const QString &line : lines) {
        c.text(left + kBoxInset, y, line);
        y += kLineHeight;
    }
}

void drawVisits(ChartCanvas &c, const QList<VisitRow> &visits, const QList<CarRow> &lanes) {
    // Visits are drawn in list order, so a later box's white covers any earlier box it overlaps.
    for (const VisitRow &v : visits)
        drawVisit(c, v, lanes);
}

// The lane of a car row: its number, or its place in the list.
int carNumber(const QList<CarRow> &cars, int index) {
    // A carid of 0 or less takes the row's position counted from 1.
    return cars[index].carid > 0 ? cars[index].carid : index + 1;
}

} // namespace

QList<CarRow> chartLanes(const QList<CarRow> &cars, const QList<VisitRow> &visits) {
    QList<CarRow> lanes;
    // Only the first kLanes cars are looked at; a car past the eleventh never gets a lane.
    const int count = int(qMin<qsizetype>(cars.size(), kLanes));
    for (int i = 0; i < count; ++i) {
        CarRow lane = cars[i];
        // carid is replaced by the lane number before visits are matched, so visits are compared
        // against the number the lane actually shows.
        lane.carid = carNumber(cars, i);
        const bool hasVisits =
            std::any_of(visits.begin(), visits.end(),
                        [&lane](const VisitRow &v) { return v.carid == lane.carid; });
        // An unused car keeps its lane only on a day with a visit for it; otherwise the lanes
        // below it move up.
        if (!lane.unused || hasVisits)
            lanes.append(lane);
    }
    return lanes;
}

int chartLaneOf(const QList<CarRow> &lanes, int carid) {
    for (int i = 0; i < lanes.size(); ++i)
        if (lanes[i].carid == carid)
            return i + 1;
    return carid;
}

DayChartPainter::DayChartPainter(const QList<CarRow> &cars)
    : m_cars(cars), m_background(kWidth, kHeight, QImage::Format_RGB888),
      m_text(std::make_unique<ChartText>(gothicFont(kFontPx))) {}

const QImage &DayChartPainter::draw(const QList<VisitRow> &visits, const CrewLines &crews) {
    const QList<CarRow> lanes = chartLanes(m_cars, visits);
    QList<int> shown;
    for (const CarRow &lane : lanes)
        shown.append(lane.carid);
    // Most days show the same lanes: their titles and grid are drawn again
    // only when the lanes change.
    if (shown != m_backgroundLanes || !m_drawn) {
        m_background.fill(Qt::white);
        PictureCanvas canvas(m_background, *m_text);
        drawLaneTitles(canvas, lanes);
        drawGrid(canvas, gridLanes(lanes));
        m_backgroundLanes = shown;
        m_drawn = true;
    }
    // A picture still held elsewhere (being written) is left alone.
    if (m_picture.isNull() || !m_picture.isDetached())
        m_picture = QImage(kWidth, kHeight, QImage::Format_RGB888);
    // Every day starts from the same titles and grid.
    std::memcpy(m_picture.bits(), m_background.constBits(), size_t(m_picture.sizeInBytes()));
    PictureCanvas canvas(m_picture, *m_text);
    drawVisits(canvas, visits, lanes);
    drawCrews(canvas, lanes, crews);
    return m_picture;
}

DayChartPainter::~DayChartPainter() = default;

QImage drawDayChart(const QList<CarRow> &cars, const QList<VisitRow> &visits,
                    const CrewLines &crews) {
    DayChartPainter painter(cars);
    QImage picture = painter.draw(visits, crews); // shares the data, which outlives the painter
    return picture;
}

void paintDayChart(QPainter &painter, const QList<CarRow> &cars, const QList<VisitRow> &visits,
                   const CrewLines &crews) {
    painter.save();
    // The clip is intersected with any clip already set, so a scaled chart stays within its box.
    // save and restore return the painter to its earlier state.
    painter.setClipRect(QRect(0, 0, kWidth, kHeight), Qt::IntersectClip);
    painter.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
    painter.setFont(gothicFont(kFontPx));
    PainterCanvas canvas(painter);
    const QList<CarRow> lanes = chartLanes(cars, visits);
    drawLaneTitles(canvas, lanes);
    drawGrid(canvas, gridLanes(lanes));
    drawVisits(canvas, visits, lanes);
    drawCrews(canvas, lanes, crews);
    painter.restore();
}

QString dayKey(QDate day) {
    return day.toString(QStringLiteral("yyyyMMdd"));
}

QString dayHeading(const QString &key) {
    // The key is read by position. A short or impossible key such as "20160230" yields an invalid
    // date and an empty heading.
    const QDate day(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt());
    if (!day.isValid())
        return {};
    return day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("（") +
           weekdayAndHoliday(day) + QStringLiteral("）");
}

QString chartFileName(const QString &folder, const QString &key) {
    return QDir(folder).filePath(key + QStringLiteral(".jpg"));
}

QStringList ChartRun::keys() const {
    QStringList out;
    out.reserve(days.size());
    for (const ChartDay &day : days)
        out.append(day.key);
    return out;
}

std::optional<ChartRun> writeDayCharts(QDate first, QDate last, const QString &folder,
                                       const CarReader &readCars, const DayVisitReader &readVisits,
                                       const ChartProgress &progress,
                                       const DayCrewReader &readCrews) {
    // This runs before the cars are read, so whatever it removes is gone even when the run then
    // fails.
    DeleteAllJpgFiles(folder);
    if (first > last)
        std::swap(first, last);
    ChartRun run;
    if (!readCars(&run.cars))
        return std::nullopt;
    // Both ends are counted: 1 Feb to 29 Feb gives daysTo 28, so 29 days in all.
    const int total = int(first.daysTo(last)) + 1;
    DayChartPainter painter(run.cars);
    PictureWriter writer;
    bool cancelled = false;
    bool readFailed = false;
    int done = 0;
    // Once the writer reports a failure, no further days are read or drawn.
    for (QDate d = first; d <= last && !writer.failed(); d = d.addDays(1)) {
        ChartDay day;
        if (!readVisits(d, &day.visits)) {
            readFailed = true;
            break;
        }
        // A day without visits gets no key, file or ChartDay, but it still counts toward progress.
        if (!day.visits.isEmpty()) {
            day.key = dayKey(d);
            if (readCrews)
                day.crews = readCrews(d);
            // draw reuses its picture only when no other QImage shares it, so the writer can keep
            // a frame while the next day is drawn.
            writer.write(painter.draw(day.visits, day.crews), chartFileName(folder, day.key));
            run.days.append(std::move(day));
        }
        if (progress && !progress(++done, total)) {
            cancelled = true;
            break;
        }
    }
    QString error;
    // finish runs on every path, so pending writes end before files are removed or a result is
    // returned.
    const bool written = writer.finish(&error);
    // Cancellation is checked first: a cancelled run reports no write error. A read failure
    // returns nothing without a message here, because the reader has already told the user.
    if (cancelled) {
        // A cancelled run leaves nothing behind.
        for (const ChartDay &day : std::as_const(run.days))
            QFile::remove(chartFileName(folder, day.key));
        return std::nullopt;
    }
    if (!written) {
        reportError(error);
        return std::nullopt;
    }
    if (readFailed)
        return std::nullopt;
    return run;
}

ReportDocument buildDayPlan(const ChartRun &run, QDate printDate) {
    ReportDocument doc;
    doc.name = QStringLiteral("frxr_DayPlan");
    doc.title = QStringLiteral("日別訪問入浴予定表");
    doc.orientation = PageOrientation::Landscape;
    const QString printed = printDate.toString(QStringLiteral("yyyy年MM月dd日"));
    // The pages share the lane titles; each holds its own day's visits.
    const auto cars = std::make_shared<const QList<CarRow>>(run.cars);
    for (const ChartDay &day : run.days) {
        ReportPage page;
        page.items.append(
            textCell(15.11812, 3.77953, 234.33086, 26.45671, dayHeading(day.key), 21, false));
        page.items.append(textCell(249.44898, 3.77953, 211.65368, 26.45671,
                                   QStringLiteral("日別訪問入浴予定表"), 21, false));
        page.items.append(textCell(699.21305, 22.67718, 94.48825, 18.89765,
                                   QStringLiteral("印刷日："), 13, false));
        page.items.append(textCell(793.7013, 22.67718, 124.72449, 18.89765, printed, 13, false));
        // The boxes are 41.57483 apart, equal to their width, so the three approval boxes touch.
        const double boxX[] = {922.20532, 963.78015, 1005.35498};
        const QString heads[] = {QStringLiteral("承認１"), QStringLiteral("承認２"),
                                 QStringLiteral("承認３")};
        for (int i = 0; i < 3; ++i) {
            ReportItem head = textCell(boxX[i], 3.77953, 41.57483, 18.89765, heads[i], 11, true);
            head.hCenter = true;
            head.vCenter = true;
            page.items.append(head);
            // Under each head is an empty square cell, 41.57483 on a side, left blank for the
            // approval.
            page.items.append(textCell(boxX[i], 22.67718, 41.57483, 41.57483, {}, 13, true));
        }
        // The chart, scaled into its box with its proportions kept.
        ReportItem chartItem;
        chartItem.kind = ReportItem::Drawing;
        chartItem.rect = QRectF(3.77953, 68.03154, 1031.81169, 646.29963);
        // visits and crews are captured by value and cars through the shared pointer, so the
        // drawing does not depend on run once the document is built.
        chartItem.draw = [cars, visits = day.visits, crews = day.crews](QPainter &p,
                                                                        const QRectF &box) {
            // The smaller ratio keeps the proportions. For the 1031.8 × 646.3 box, 646.3 / 1200 ≈
            // 0.539 is below 1031.8 / 1888 ≈ 0.547, so the height fills the box and the width ends
            // near 1017.
            const double scale = qMin(box.width() / kWidth, box.height() / kHeight);
            p.translate(box.topLeft());
            p.scale(scale, scale);
            paintDayChart(p, *cars, visits, crews);
        };
        page.items.append(chartItem);
        doc.pages.append(page);
    }
    return doc;
}

} // namespace kepo
