/*
 * Decides whether and why the office is closed on a day. It checks the holiday switch first, then
 * the yearly ranges, then the one-off dates, and returns the first reason found as display text.
 * Yearly ranges are compared as month*100+day numbers, so a range whose start number is above its
 * end wraps across the year end.
 */
#include "OfficeCalendar.h"

#include "Holidays.h"

namespace kepo {

namespace {

// Month and day as one number that orders the days of a year: 1229 for 12/29.
int monthDay(int month, int day) {
    return month * 100 + day;
}

QString withNote(const QString &note, const QString &what) {
    // An empty note falls back to "休業日". For example, note "年末年始" with "12/29～1/3" gives
    // "年末年始（12/29～1/3）".
    return (note.isEmpty() ? QStringLiteral("休業日") : note) + QStringLiteral("（") + what +
           QStringLiteral("）");
}

} // namespace

bool rangeCovers(const YearlyClosedRange &range, const QDate &day) {
    if (!day.isValid())
        return false;
    const int from = monthDay(range.fromMonth, range.fromDay);
    const int to = monthDay(range.toMonth, range.toDay);
    const int d = monthDay(day.month(), day.day());
    // For 12/29 to 1/3, from is 1229 and to is 103, so 1/2 gives 102 and passes d <= to.
    if (from <= to)
        return d >= from && d <= to;
    return d >= from || d <= to; // across the year end
}

QString rangeText(const YearlyClosedRange &range) {
    if (range.fromMonth == range.toMonth && range.fromDay == range.toDay)
        return QStringLiteral("%1/%2").arg(range.fromMonth).arg(range.fromDay);
    return QStringLiteral("%1/%2～%3/%4")
        .arg(range.fromMonth)
        .arg(range.fromDay)
        .arg(range.toMonth)
        .arg(range.toDay);
}

QString OfficeCalendar::closedReason(const QDate &day) const {
    if (!day.isValid())
        return {};
    if (holidaysClosed) {
        const QString holiday = holidayName(day);
        if (!holiday.isEmpty())
            return holiday;
    }
    // Ranges are tried in list order, so the note shown is that of the first range that covers the
    // day.
    for (const YearlyClosedRange &r : yearly)
        if (rangeCovers(r, day))
            return withNote(r.note, rangeText(r));
    for (const ClosedDate &c : dates)
        if (c.date == day)
            return withNote(c.note, c.date.toString(QStringLiteral("yyyy/MM/dd")));
    return {};
}

} // namespace kepo
