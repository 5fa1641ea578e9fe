/*
 * Marks holidays and office closed days on calendars and date edits. A process-wide OfficeCalendar
 * copy, replaced by setMarkedClosedDays or reloadClosedDays, feeds dayMarkText, which every
 * marking path asks. markCalendarDays colours the grid, MarkedCalendar repaints other months'
 * days, and showHolidayOf sets a date edit's tool tip and its "holiday" property. followHolidays
 * connects these to page and date changes so the marks stay current.
 */
#include "HolidayMarks.h"

#include "data/calendar/CalendarStore.h"
#include "data/calendar/Holidays.h"
#include "data/records/TDM.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QPainter>
#include <QStyle>
#include <QTextCharFormat>

namespace kepo {

namespace {

OfficeCalendar &markedCalendar() {
    static OfficeCalendar calendar;
    return calendar;
}

void showHolidayOf(QDateEdit *edit) {
    const QString name = dayMarkText(edit->date());
    edit->setToolTip(name);
    edit->setAccessibleDescription(name);
    // The edit is re-polished only when the property flips, not on every date change. unpolish
    // then polish makes the style sheet rule for "holiday" apply anew.
    if (edit->property("holiday").toBool() == !name.isEmpty())
        return;
    edit->setProperty("holiday", !name.isEmpty());
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

} // namespace

void setMarkedClosedDays(const OfficeCalendar &calendar) {
    markedCalendar() = calendar;
}

void reloadClosedDays() {
    OfficeCalendar calendar;
    QSqlError ignored; // marks are a help: a failed read leaves the last ones
    // Without the shared DM module or an open connection nothing is read, and the marks keep their
    // earlier calendar.
    if (DM && DM->FDConnection1.ensureOpen() &&
        readOfficeCalendar(DM->FDConnection1.database(), &calendar, &ignored))
        setMarkedClosedDays(calendar);
}

QString closedDayReason(const QDate &day) {
    return markedCalendar().closedReason(day);
}

QString dayMarkText(const QDate &day) {
    const QString holiday = holidayName(day);
    OfficeCalendar own = markedCalendar();
    // Works on a copy, so the shared calendar is untouched. Without this, a holiday the office
    // closes on would be named twice.
    own.holidaysClosed = false; // the holiday is named already
    const QString closed = own.closedReason(day);
    // Joins with ・ only when both parts exist; otherwise the concatenation yields whichever part
    // is non-empty, or an empty string.
    if (holiday.isEmpty() || closed.isEmpty())
        return holiday + closed;
    return holiday + QStringLiteral("・") + closed;
}

QTextCharFormat holidayFormat(const QCalendarWidget *calendar, const QString &name) {
    QTextCharFormat f;
    f.setForeground(calendar->weekdayTextFormat(Qt::Sunday).foreground());
    f.setToolTip(name);
    return f;
}

void markCalendarDays(QCalendarWidget *calendar,
                      const std::function<quint32(int month, int year)> &boldDays) {
    // A null date clears every date format, so marks from months no longer shown do not linger.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    const QDate shown(calendar->yearShown(), calendar->monthShown(), 1);
    // The grid also shows trailing days of the previous month and leading days of the next, so all
    // three months are marked.
    for (int offset = -1; offset <= 1; ++offset) {
        const QDate month = shown.addMonths(offset);
        const quint32 bold = boldDays ? boldDays(month.month(), month.year()) : 0;
        for (QDate d = month; d.month() == month.month(); d = d.addDays(1)) {
            const QString name = dayMarkText(d);
            const bool isBold = bold & (1u << (d.day() - 1));
            if (name.isEmpty() && !isBold)
                continue;
            QTextCharFormat f = name.isEmpty() ? QTextCharFormat() : holidayFormat(calendar, name);
            if (isBold)
                f.setFontWeight(QFont::Bold);
            calendar->setDateTextFormat(d, f);
        }
    }
}

void MarkedCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const {
    QCalendarWidget::paintCell(painter, rect, date);
    const bool otherMonth = date.month() != monthShown() || date.year() != yearShown();
    // Days of the shown month are already coloured by their formats, and the selected day keeps
    // its selection look.
    if (!otherMonth || date == selectedDate())
        return;
    if (date.dayOfWeek() != Qt::Sunday && dayMarkText(date).isEmpty())
        return;
    // The calendar greys every day of another month alike; the red of these
    // is kept, paler, over the grey.
    const QColor red = weekdayTextFormat(Qt::Sunday).foreground().color();
    const QColor base = palette().color(QPalette::Base);
    // Averages the Sunday red and the base colour channel by channel: red (255,0,0) on white
    // (255,255,255) gives (255,127,127).
    const QColor pale((red.red() + base.red()) / 2, (red.green() + base.green()) / 2,
                      (red.blue() + base.blue()) / 2);
    painter->save();
    painter->fillRect(rect.adjusted(1, 1, -1, -1), base);
    QFont font = this->font();
    font.setBold(dateTextFormat(date).fontWeight() == QFont::Bold);
    painter->setFont(font);
    painter->setPen(pale);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

void useOfficeWeekColours(QCalendarWidget *calendar) {
    QTextCharFormat saturday = calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(0x00, 0x40, 0xd0));
    calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
}

void followHolidays(QCalendarWidget *calendar) {
    useOfficeWeekColours(calendar);
    markCalendarDays(calendar);
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     [calendar] { markCalendarDays(calendar); });
}

void followHolidays(QDateEdit *edit) {
    showHolidayOf(edit);
    QObject::connect(edit, &QDateEdit::dateChanged, edit, [edit] { showHolidayOf(edit); });
    if (QCalendarWidget *popup = edit->calendarWidget())
        followHolidays(popup);
}

} // namespace kepo
