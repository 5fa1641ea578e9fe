#pragma once

#include <QtGlobal>

#include <functional>

class QCalendarWidget;
class QDate;
class QDateEdit;
class QTextCharFormat;

namespace kepo {

// Public holidays on the program's calendars and date fields: drawn in the
// red of Sundays, with the holiday's name as tool tip. Saturdays are blue,
// as on the office's wall calendar, so that a holiday on a Saturday shows.

// The look of a holiday named `name` on `calendar`.
QTextCharFormat holidayFormat(const QCalendarWidget *calendar, const QString &name);

// Marks the holidays of the month the calendar shows and of the neighbouring
// months' days in its grid; when `boldDays` is given, it names the days to
// draw bold (bit d-1 for day d of the month and year asked). Every earlier
// mark is cleared first.
void markCalendarDays(QCalendarWidget *calendar,
                      const std::function<quint32(int month, int year)> &boldDays = {});

// Saturdays in blue, Sundays in red.
void useOfficeWeekColours(QCalendarWidget *calendar);

// Office week colours, and the holidays marked now and whenever the calendar
// shows another month.
void followHolidays(QCalendarWidget *calendar);

// A date field names the holiday its date falls on: red text (the theme's
// rule for the property "holiday"), the name as tool tip and as accessible
// description; its pop-up calendar marks holidays too.
void followHolidays(QDateEdit *edit);

} // namespace kepo
