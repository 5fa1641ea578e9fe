#pragma once

#include "CustomerPauses.h"
#include "OfficeCalendar.h"
#include "WeekRule.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

// Reading the office calendar, the calendar settings and the customers'
// pauses from the database (t_closedrange, t_closeddate, t_jcal, t_pause),
// and the week rule of a weekly row from its columns. Reads report nothing
// themselves: a false return leaves the error in `error` for the caller.
namespace kepo {

struct CalendarSettings {
    bool holidaysClosed = false;
    bool keepOthers = false; // the expansion replaces only the ticked customers' visits
};

bool readCalendarSettings(const QSqlDatabase &db, CalendarSettings *out, QSqlError *error);
bool writeCalendarSettings(const QSqlDatabase &db, const CalendarSettings &settings,
                           QSqlError *error);

// The closed days and the holiday switch.
bool readOfficeCalendar(const QSqlDatabase &db, OfficeCalendar *out, QSqlError *error);

// Every customer's pauses that reach into [from, to], by customer number.
bool readPauses(const QSqlDatabase &db, const QDate &from, const QDate &to,
                QHash<int, QList<CustomerPause>> *out, QSqlError *error);

// The week rule stored as wrule / wstart / wweeks.
WeekRule weekRuleOf(const QVariant &rule, const QVariant &start, const QVariant &weeks);

// 'mm-dd' as stored for a yearly range, and back (false when not a day of a
// leap year).
QString monthDayText(int month, int day);
bool parseMonthDay(const QString &text, int *month, int *day);

} // namespace kepo
