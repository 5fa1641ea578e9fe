#pragma once

#include <QtGlobal>

#include <functional>

#include <QCalendarWidget>

class QDate;
class QDateEdit;
class QTextCharFormat;

namespace kepo {

struct OfficeCalendar;

// Public holidays and the office's closed days on the program's calendars
// and date fields: drawn in the red of Sundays, with the holiday's name or
// the closed day's reason as tool tip. Saturdays are blue, as on the
// office's wall calendar, so that a holiday on a Saturday shows.

// The office's closed days the marks show. Read from the database by
// reloadClosedDays() (the schedule menu at its showing, the office settings
// after a change); until then only holidays are marked.
void reloadClosedDays();
void setMarkedClosedDays(const OfficeCalendar &calendar);

// What the marks say of `day`: the holiday's name, the closed day's reason,
// both ("成人の日・休業日（2027/01/11）"), or empty for an ordinary day.
QString dayMarkText(const QDate &day);

// The reason the office is closed on `day` by its own calendar (holidays
// included when the office closes on them); empty when open.
QString closedDayReason(const QDate &day);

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

// A calendar that shows the days of the months before and after the one
// it shows (greyed) in a pale red where they are red in their own month: a
// Sunday, a holiday, a day the office is closed.
class MarkedCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
};

} // namespace kepo
