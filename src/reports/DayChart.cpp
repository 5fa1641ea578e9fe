#include "DayChart.h"

#include "ChartText.h"

#include "data/DataHooks.h"
#include "data/DatabaseFile.h"
#include "data/Holidays.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>

#include <cstring>

namespace kepo {

using namespace chart;

namespace {

void drawLaneTitles(QPainter &p, const QList<CarRow> &cars) {
    p.setPen(QPen(Qt::black, kThickPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    const int lanes = int(qMin<qsizetype>(cars.size(), kLanes));
    for (int i = 0; i < lanes; ++i) {
        const int top = kTopBand + kLaneHeight * i;
        p.drawRect(QRect(QPoint(kLeftMargin, top), QPoint(kTimeX0, top + kLaneHeight)));
        const int left = kLeftMargin + kTitleInset;
        const int right = kTimeX0 - kTitleInset;
        // Each text is cut at its own rectangle.
        p.drawText(QRect(QPoint(left, top + kTitleInset), QPoint(right, top + 44)),
                   Qt::AlignLeft | Qt::AlignTop, cars[i].carname1);
        p.drawText(QRect(QPoint(left, top + 50), QPoint(right, top + kLaneHeight - kTitleInset)),
                   Qt::AlignLeft | Qt::AlignTop, cars[i].caretc1);
    }
}

// The grid and the visit boxes use a dotted line 2 pixels wide: dots of
// 2 pixels every 6, as a dotted 2-pixel pen draws them. Lines are only ever
// horizontal or vertical, so they are set straight into the picture's
// bytes, which keeps a day's boxes far cheaper than its JPEG encoding.
constexpr int kDotOn = 2;
constexpr int kDotPeriod = 6;

void setBlack(QImage &picture, int x, int y) {
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
        std::memset(picture.scanLine(y) + x * 3, 0, 3);
}

// Rows y - 1 and y, from x0 to x1.
void dottedHLine(QImage &picture, int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) {
        if ((x - x0) % kDotPeriod < kDotOn) {
            setBlack(picture, x, y - 1);
            setBlack(picture, x, y);
        }
    }
}

// Columns x - 1 and x, from y0 to y1.
void dottedVLine(QImage &picture, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        if ((y - y0) % kDotPeriod < kDotOn) {
            setBlack(picture, x - 1, y);
            setBlack(picture, x, y);
        }
    }
}

void fillWhite(QImage &picture, QRect r) {
    r &= picture.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(picture.scanLine(y) + r.left() * 3, 0xFF, size_t(r.width()) * 3);
}

void drawGrid(QImage &picture, QPainter &p) {
    for (int h = kFirstHour; h <= kLastHourLabel; ++h) {
        const int x = timeX(h, 0);
        p.drawText(QRect(x - kHourWidth / 5, kTopBand / 2, kHourWidth, kLineHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::number(h) + QStringLiteral("時"));
        dottedVLine(picture, x, kTopBand / 2 + kLineHeight, kHeight);
    }
    const int right = timeX(kLastHourLabel, 0);
    for (int j = 0; j <= kLanes; ++j)
        dottedHLine(picture, kTimeX0, right, kTopBand + kLaneHeight * j);
}

void drawVisit(QImage &picture, QPainter &p, ChartText &text, const VisitRow &v) {
    const int left = timeX(v.ss1, 0) + v.ss2 * kHourWidth / 60;
    const int top = laneTop(v.carid);
    const int right = left + v.sss * kHourWidth / 60;
    const int bottom = top + kLaneHeight;
    // A white box with a dotted frame; its white covers the grid and
    // whatever earlier boxes left there.
    fillWhite(picture, QRect(QPoint(left, top), QPoint(right, bottom)));
    dottedHLine(picture, left, right, top);
    dottedHLine(picture, left, right, bottom);
    dottedVLine(picture, left, top, bottom);
    dottedVLine(picture, right, top, bottom);
    // The texts are not cut at the box: a long name runs on to the right.
    const QString lines[] = {
        QStringLiteral("%1:%2")
            .arg(v.ss1, 2, 10, QLatin1Char('0'))
            .arg(v.ss2, 2, 10, QLatin1Char('0')),
        v.cname1k,
        v.nname1,
        v.setc1,
    };
    int y = top + kBoxInset + text.ascent();
    for (const QString &line : lines) {
        text.draw(picture, p, left + kBoxInset, y, line);
        y += kLineHeight;
    }
}

} // namespace

DayChartPainter::DayChartPainter(const QList<CarRow> &cars)
    : m_background(kWidth, kHeight, QImage::Format_RGB888),
      m_picture(kWidth, kHeight, QImage::Format_RGB888),
      m_text(std::make_unique<ChartText>(gothicFont(kFontPx))) {
    m_background.fill(Qt::white);
    QPainter p(&m_background);
    p.setFont(gothicFont(kFontPx));
    drawLaneTitles(p, cars);
    drawGrid(m_background, p);
}

const QImage &DayChartPainter::draw(const QList<VisitRow> &visits) {
    // Every day starts from the same titles and grid.
    std::memcpy(m_picture.bits(), m_background.constBits(), size_t(m_picture.sizeInBytes()));
    QPainter p(&m_picture); // for texts that need shaping
    for (const VisitRow &v : visits)
        drawVisit(m_picture, p, *m_text, v);
    return m_picture;
}

DayChartPainter::~DayChartPainter() = default;

QImage drawDayChart(const QList<CarRow> &cars, const QList<VisitRow> &visits) {
    DayChartPainter painter(cars);
    QImage picture = painter.draw(visits); // shares the data, which outlives the painter
    return picture;
}

bool writeChartPicture(const QImage &picture, const QString &fileName, QString *error) {
    QImageWriter writer(fileName, "jpeg");
    writer.setQuality(100);
    if (writer.write(picture))
        return true;
    if (error)
        *error = QStringLiteral("日別訪問入浴予定表の画像を書き込めません。\r\n%1\r\n%2")
                     .arg(QDir::toNativeSeparators(fileName), writer.errorString());
    return false;
}

QString dayKey(QDate day) {
    return day.toString(QStringLiteral("yyyyMMdd"));
}

QString dayHeading(const QString &key) {
    const QDate day(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt());
    if (!day.isValid())
        return {};
    return day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("（") +
           weekdayAndHoliday(day) + QStringLiteral("）");
}

QString chartFileName(const QString &folder, const QString &key) {
    return QDir(folder).filePath(key + QStringLiteral(".jpg"));
}

std::optional<QStringList> writeDayCharts(QDate first, QDate last, const QString &folder,
                                          const CarReader &readCars,
                                          const DayVisitReader &readVisits,
                                          const ChartProgress &progress) {
    DeleteAllJpgFiles(folder);
    if (first > last)
        std::swap(first, last);
    QList<CarRow> cars;
    if (!readCars(&cars))
        return std::nullopt;
    const int total = int(first.daysTo(last)) + 1;
    DayChartPainter painter(cars);
    QStringList keys;
    int done = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        QList<VisitRow> visits;
        if (!readVisits(d, &visits))
            return std::nullopt;
        if (!visits.isEmpty()) {
            const QString key = dayKey(d);
            QString error;
            // Drawn and written before the next day is drawn over it.
            if (!writeChartPicture(painter.draw(visits), chartFileName(folder, key), &error)) {
                reportError(error);
                return std::nullopt;
            }
            keys.append(key);
        }
        if (progress)
            progress(++done, total);
    }
    return keys;
}

ReportDocument buildDayPlan(const QStringList &datestl, const QString &folder, QDate printDate) {
    ReportDocument doc;
    doc.name = QStringLiteral("frxr_DayPlan");
    doc.title = QStringLiteral("日別訪問入浴予定表");
    doc.orientation = PageOrientation::Landscape;
    const QString printed = printDate.toString(QStringLiteral("yyyy年MM月dd日"));
    // One page per row of the day list, as the rows are read in order.
    for (int pagecount = 1; !(datestl.size() < pagecount); ++pagecount) {
        const QString &key = datestl.at(pagecount - 1);
        ReportPage page;
        page.items.append(
            textCell(15.11812, 3.77953, 234.33086, 26.45671, dayHeading(key), 21, false));
        page.items.append(textCell(249.44898, 3.77953, 211.65368, 26.45671,
                                   QStringLiteral("日別訪問入浴予定表"), 21, false));
        page.items.append(textCell(699.21305, 22.67718, 94.48825, 18.89765,
                                   QStringLiteral("印刷日："), 13, false));
        page.items.append(textCell(793.7013, 22.67718, 124.72449, 18.89765, printed, 13, false));
        const double boxX[] = {922.20532, 963.78015, 1005.35498};
        const QString heads[] = {QStringLiteral("承認１"), QStringLiteral("承認２"),
                                 QStringLiteral("承認３")};
        for (int i = 0; i < 3; ++i) {
            ReportItem head = textCell(boxX[i], 3.77953, 41.57483, 18.89765, heads[i], 11, true);
            head.hCenter = true;
            head.vCenter = true;
            page.items.append(head);
            page.items.append(textCell(boxX[i], 22.67718, 41.57483, 41.57483, {}, 13, true));
        }
        ReportItem picture;
        picture.kind = ReportItem::Picture;
        picture.rect = QRectF(3.77953, 68.03154, 1031.81169, 646.29963);
        picture.text = chartFileName(folder, key);
        page.items.append(picture);
        doc.pages.append(page);
    }
    return doc;
}

} // namespace kepo
