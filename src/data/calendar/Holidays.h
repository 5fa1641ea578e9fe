#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kepo {

// Japanese public holidays, computed from the rules of the holiday law:
// the fixed days, the days on a Monday of a given week ("Happy Monday"),
// the vernal and autumnal equinox days from the standard formula, the
// substitute holiday after a holiday on a Sunday ("振替休日"), the citizens'
// holiday between two holidays ("国民の休日"), and the one-off days of 2019
// to 2021 (the enthronement days and the moved days of the 2020 and 2021
// games). Years 2000 to 2099 follow the law as it stood in each year; later
// years follow today's rules, up to 2150, as far as the equinox formula
// reaches. Outside 2000 to 2150 no day is a holiday.
struct Holiday {
    QDate date;
    QString name; // such as "元日", "成人の日", "振替休日", "国民の休日"

    bool operator==(const Holiday &) const = default;
};

constexpr int kFirstHolidayYear = 2000;
constexpr int kLastHolidayYear = 2150;

// Every holiday of `year`, in date order.
QList<Holiday> holidaysOfYear(int year);

// The name of the holiday on `day`, or an empty text on other days.
QString holidayName(const QDate &day);

// Day of March of the vernal equinox day and of September of the autumnal
// one in `year`, by the standard formula; 0 outside 1980 to 2150.
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);

// The weekday as one character, Sunday "日" to Saturday "土", followed by
// "・" and the holiday's name on a holiday: "月" or "月・成人の日".
QString weekdayAndHoliday(const QDate &day);

} // namespace kepo
