#pragma once

#include "ReportModel.h"
#include "ReportRows.h"

#include <QDate>
#include <QImage>
#include <QStringList>

class QPainter;

#include <functional>
#include <memory>
#include <optional>

// The daily visit chart: one time-line picture per day (a lane per car,
// 8:00 to 22:00 across, a box per visit), written as JPEG files, then one
// A4 landscape page per picture with the approval boxes.
namespace kepo {

class ChartText;

namespace chart {
inline constexpr int kWidth = 1888;
inline constexpr int kHeight = 1200;
inline constexpr int kTopBand = 100; // hour labels
inline constexpr int kLeftMargin = 4;
inline constexpr int kTitleWidth = 200; // lane titles
inline constexpr int kLaneHeight = 100;
inline constexpr int kTitleInset = 6;
// A lane title holds the car's name, its note and its crew, one under the other.
inline constexpr int kTitleNameTop = 4;
inline constexpr int kTitleNoteTop = 34;
inline constexpr int kTitleCrewTop = 64;
inline constexpr int kHourWidth = 120; // one minute is 2 pixels
inline constexpr int kBoxInset = 4;
inline constexpr int kFontPx = 24; // 18 points at 96 dpi
inline constexpr int kLineHeight = 24;
inline constexpr int kFirstHour = 8;
inline constexpr int kLastHourLabel = 21;
inline constexpr int kLanes = 11;
inline constexpr int kTimeX0 = kLeftMargin + kTitleWidth; // 8:00

inline int timeX(int hour, int minute) {
    return kTimeX0 + (hour - kFirstHour) * kHourWidth + minute * kHourWidth / 60;
}
// The top of the n-th lane (from 1).
inline int laneTop(int lane) {
    return kTopBand + (lane - 1) * kLaneHeight;
}
} // namespace chart

// The cars whose lanes a day's chart shows, top to bottom: the first eleven
// cars but those marked unused that have no visit on the day.
QList<CarRow> chartLanes(const QList<CarRow> &cars, const QList<VisitRow> &visits);
// The lane (from 1) of a visit's car among `lanes`; a car not among them
// keeps the lane of its number.
int chartLaneOf(const QList<CarRow> &lanes, int carid);

// Draws the pictures of one run. The lane titles (from `cars`, in carid
// order, at most 11), hour labels and grid are the same every day that
// shows the same lanes: they are drawn once for those lanes, and each such
// day starts from a copy of them.
class DayChartPainter {
public:
    explicit DayChartPainter(const QList<CarRow> &cars);
    ~DayChartPainter();
    DayChartPainter(const DayChartPainter &) = delete;
    DayChartPainter &operator=(const DayChartPainter &) = delete;
    // The day's picture: a box per visit in the given order, a later box
    // covering an earlier one, and each lane's crew (by car) under its
    // title. The picture is reused by the next draw() unless a copy of it
    // is still held elsewhere.
    const QImage &draw(const QList<VisitRow> &visits, const CrewLines &crews = {});

private:
    QList<CarRow> m_cars;
    QList<int> m_backgroundLanes; // the cars m_background shows
    bool m_drawn = false;
    QImage m_background;
    QImage m_picture;
    std::unique_ptr<ChartText> m_text;
};

// One day's picture on its own.
QImage drawDayChart(const QList<CarRow> &cars, const QList<VisitRow> &visits,
                    const CrewLines &crews = {});

// The same chart drawn as lines and text by `painter`, whose coordinates
// are picture pixels (0, 0 to 1888, 1200); nothing is drawn outside them.
void paintDayChart(QPainter &painter, const QList<CarRow> &cars, const QList<VisitRow> &visits,
                   const CrewLines &crews = {});

QString dayKey(QDate day);                                        // 20160201
QString dayHeading(const QString &key);                           // 2016/02/01（月）
QString chartFileName(const QString &folder, const QString &key); // folder/20160201.jpg

// Reads the vehicles (lane titles) / one day's visits; false when reading
// failed (the reader has told the user).
using CarReader = std::function<bool(QList<CarRow> *cars)>;
using DayVisitReader = std::function<bool(QDate day, QList<VisitRow> *visits)>;
// The crew lines of one day's cars (none when the office keeps no crews).
using DayCrewReader = std::function<CrewLines(QDate day)>;
// Told after each day: days done so far, days in all. Returning false
// cancels the run.
using ChartProgress = std::function<bool(int done, int total)>;

// A day of a chart run that has visits.
struct ChartDay {
    QString key; // yyyyMMdd
    QList<VisitRow> visits;
    CrewLines crews;
};

// What a run read: the lane titles and every charted day in date order.
struct ChartRun {
    QList<CarRow> cars;
    QList<ChartDay> days;
    QStringList keys() const;
};

// Draws and writes the picture of every day from `first` to `last` (either
// order) that has visits, after deleting every earlier picture in `folder`.
// The pictures are encoded on worker threads, a few at a time, so memory
// does not grow with the range. Nothing is returned when reading or writing
// failed (told to the user; pictures already written stay) or when the run
// was cancelled (its pictures are removed).
std::optional<ChartRun> writeDayCharts(QDate first, QDate last, const QString &folder,
                                       const CarReader &readCars, const DayVisitReader &readVisits,
                                       const ChartProgress &progress = {},
                                       const DayCrewReader &readCrews = {});

// The printed chart: one page per charted day, heading, title, print date,
// approval boxes and the day's chart, drawn as lines and text.
ReportDocument buildDayPlan(const ChartRun &run, QDate printDate);

} // namespace kepo
