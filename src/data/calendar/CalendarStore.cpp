/*
 * Reads and writes the calendar tables through QSqlQuery on the caller's connection.
 * readOfficeCalendar combines the settings row with the yearly ranges, stored as 'mm-dd' text, and
 * the single closed dates, stored as ISO text. Every failing function copies the query's lastError
 * into error through failed() and returns false. A failed read leaves *out as it was, because
 * results are assigned only after the queries succeed.
 */
#include "CalendarStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kepo {

namespace {

// Always returns false, so callers can write "return failed(q, error)" or "q.exec() || failed(q,
// error)".
bool failed(const QSqlQuery &q, QSqlError *error) {
    if (error)
        *error = q.lastError();
    return false;
}

} // namespace

// For example, month 3 and day 7 give "03-07".
QString monthDayText(int month, int day) {
    return QStringLiteral("%1-%2")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool parseMonthDay(const QString &text, int *month, int *day) {
    if (text.size() != 5 || text.at(2) != QLatin1Char('-'))
        return false;
    bool okMonth = false, okDay = false;
    const int m = text.left(2).toInt(&okMonth);
    const int d = text.mid(3).toInt(&okDay);
    // The leap year 2000 is used for the check, so "02-29" is accepted while "02-30" and "13-01"
    // are refused. month and day are written only on success.
    if (!okMonth || !okDay || !QDate(2000, m, d).isValid())
        return false;
    *month = m;
    *day = d;
    return true;
}

bool readCalendarSettings(const QSqlDatabase &db, CalendarSettings *out, QSqlError *error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select jholiday, jkeepothers from t_jcal where jid = 1")))
        return failed(q, error);
    *out = {};
    // *out is reset first, so any stored value other than 1 reads as false.
    if (q.next()) // a file without the row reads as the defaults
        *out = {q.value(0).toInt() == 1, q.value(1).toInt() == 1};
    return true;
}

bool writeCalendarSettings(const QSqlDatabase &db, const CalendarSettings &settings,
                           QSqlError *error) {
    QSqlQuery q(db);
    // The upsert keeps the settings in a single row with jid 1, inserting it the first time and
    // updating it after that.
    q.prepare(QStringLiteral("insert into t_jcal (jid, jholiday, jkeepothers) values (1, ?, ?) "
                             "on conflict (jid) do update set jholiday = excluded.jholiday, "
                             "jkeepothers = excluded.jkeepothers"));
    q.addBindValue(settings.holidaysClosed ? 1 : 0);
    q.addBindValue(settings.keepOthers ? 1 : 0);
    return q.exec() || failed(q, error);
}

bool readOfficeCalendar(const QSqlDatabase &db, OfficeCalendar *out, QSqlError *error) {
    OfficeCalendar cal;
    CalendarSettings settings;
    if (!readCalendarSettings(db, &settings, error))
        return false;
    cal.holidaysClosed = settings.holidaysClosed;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select rfrom, rto, rnote from t_closedrange order by rid")))
        return failed(q, error);
    while (q.next()) {
        YearlyClosedRange r;
        // A range whose from or to text does not parse is passed over without an error.
        if (parseMonthDay(q.value(0).toString(), &r.fromMonth, &r.fromDay) &&
            parseMonthDay(q.value(1).toString(), &r.toMonth, &r.toDay)) {
            r.note = q.value(2).toString();
            cal.yearly.append(r);
        }
    }
    if (!q.exec(QStringLiteral("select ddate, dnote from t_closeddate order by ddate")))
        return failed(q, error);
    while (q.next())
        cal.dates.append(
            {QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toString()});
    *out = std::move(cal);
    return true;
}

bool readPauses(const QSqlDatabase &db, const QDate &from, const QDate &to,
                QHash<int, QList<CustomerPause>> *out, QSqlError *error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A pause reaches into [from, to] when it starts no later than to and either has no end or
    // ends no earlier than from. ISO text sorts in date order, so comparing the strings compares
    // the dates. For a range from 2024-05-01 to 2024-05-31, this keeps a pause from 2024-04-20 to
    // 2024-05-02 and an open pause starting 2024-05-30.
    q.prepare(QStringLiteral("select cid, pfrom, pto, pnote from t_pause "
                             "where pfrom <= ? and (pto is null or pto >= ?) order by cid, pfrom"));
    q.addBindValue(to.toString(Qt::ISODate));
    q.addBindValue(from.toString(Qt::ISODate));
    if (!q.exec())
        return failed(q, error);
    // out is cleared only once the query has succeeded.
    out->clear();
    while (q.next())
        (*out)[q.value(0).toInt()].append({QDate::fromString(q.value(1).toString(), Qt::ISODate),
                                           QDate::fromString(q.value(2).toString(), Qt::ISODate),
                                           q.value(3).toString()});
    return true;
}

WeekRule weekRuleOf(const QVariant &rule, const QVariant &start, const QVariant &weeks) {
    WeekRule r;
    // Rule 1 means every other week and rule 2 means weeks of the month. Any other value, null
    // included, returns a default WeekRule without reading start or weeks.
    switch (rule.toInt()) {
    case 1:
        r.kind = WeekRule::EveryOtherWeek;
        break;
    case 2:
        r.kind = WeekRule::WeeksOfMonth;
        break;
    default:
        return r;
    }
    r.start = QDate::fromString(start.toString(), Qt::ISODate);
    // Only the low five bits of weeks are kept; for example, 37 becomes 5.
    r.weeks = unsigned(weeks.toInt()) & 0x1f;
    return r;
}

} // namespace kepo
