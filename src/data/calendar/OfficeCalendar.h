#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kepo {

// A stretch of days the office is closed every year, such as 12/29 to 1/3:
// month and day of the first and the last day, both included. A range whose
// end comes before its start in the year runs across the year end.
struct YearlyClosedRange {
    int fromMonth = 1;
    int fromDay = 1;
    int toMonth = 1;
    int toDay = 1;
    QString note; // such as "年末年始"; may be empty

    bool operator==(const YearlyClosedRange &) const = default;
};

// One day the office is closed once.
struct ClosedDate {
    QDate date;
    QString note;

    bool operator==(const ClosedDate &) const = default;
};

// The office's own calendar ("休業日"): the yearly ranges, the single dates,
// and the switch "祝日は休業日とする".
struct OfficeCalendar {
    QList<YearlyClosedRange> yearly;
    QList<ClosedDate> dates;
    bool holidaysClosed = false;

    // Why the office is closed on `day`, as the user reads it: the holiday's
    // name ("成人の日") when holidays are closed, else the range or date
    // with its note ("年末年始（12/29～1/3）", "休業日（2027/05/06）"). An
    // empty text means the office is open. A holiday comes first when a day
    // is closed for more than one reason.
    QString closedReason(const QDate &day) const;
    bool isClosed(const QDate &day) const { return !closedReason(day).isEmpty(); }
};

// Whether `day` lies in `range` (a 2/29 bound matches in leap years only).
bool rangeCovers(const YearlyClosedRange &range, const QDate &day);

// "12/29～1/3".
QString rangeText(const YearlyClosedRange &range);

} // namespace kepo
