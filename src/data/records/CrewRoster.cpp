/*
 * Reads a date range's crews, people, leave and car names from the store into a Roster, then turns
 * that Roster into text: one line per car and day, the people riding through a visit, and a table
 * of people by day. readRoster has to fill the Roster first; every other function here only reads
 * it. Registered crew rows come first. A car that has visits on a day (rows in t_s) but no
 * registered crew gets its tm_carcrew people as seats marked usual, and all seats are then sorted
 * by date and car. Seat times are minutes since midnight, with -1 meaning an open start or end.
 */
#include "CrewRoster.h"
#include "data/text/ClockText.h"

#include "data/store/CodeNames.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace kepo {

namespace {

// A NULL time column becomes -1, the open end of the day. Any stored number, 0 included, stays a
// real time.
int minutesOf(const QVariant &v) {
    return v.isNull() ? -1 : v.toInt();
}

// Each query is forward-only because its rows are read once, in order. On failure the query's
// error is copied into the caller's `error`.
bool run(QSqlQuery &q, QSqlError *error) {
    q.setForwardOnly(true);
    if (q.exec())
        return true;
    *error = q.lastError();
    return false;
}

// A seat whose person is not in t_staff has no name, so the staff id stands in: stid 12 gives
// "職員12".
QString nameOf(const RosterSeat &s) {
    return s.name.isEmpty() ? QStringLiteral("職員%1").arg(s.stid) : s.name;
}

// The "（既定）" prefix marks the whole line as soon as any one seat in it is usual.
QString crewText(const QStringList &names, bool usual) {
    if (names.isEmpty())
        return {};
    return (usual ? QStringLiteral("（既定）") : QString()) + names.join(QStringLiteral("・"));
}

// Training is named; every other leave is a day off.
constexpr int kTraining = 1;

} // namespace

// The roster is reset before reading, so a failed read leaves it partly filled rather than holding
// the previous range. The steps run in a fixed order: people first, because the seat steps look
// names up in `names`. Leave rows are taken when they overlap the range at all: a leave with lto
// on or after `first` and lfrom on or before `last`.
bool readRoster(const QSqlDatabase &db, const QDate &first, const QDate &last, Roster *roster,
                QSqlError *error) {
    *roster = {};
    const QString from = first.toString(Qt::ISODate);
    const QString to = last.toString(Qt::ISODate);

    QSqlQuery people(db);
    people.prepare(QStringLiteral("SELECT stid, stname, stactive, stdaysoff FROM t_staff "
                                  "ORDER BY stkana COLLATE ja NULLS FIRST, stid"));
    if (!run(people, error))
        return false;
    QHash<int, QString> names;
    while (people.next()) {
        const RosterPerson p{people.value(0).toInt(), people.value(1).toString(),
                             people.value(2).toInt() != 0, people.value(3).toInt()};
        names.insert(p.stid, p.name);
        roster->people.append(p);
    }

    QSqlQuery cars(db);
    cars.prepare(QStringLiteral("SELECT carid, carname1 FROM tm_car"));
    if (!run(cars, error))
        return false;
    while (cars.next())
        roster->carNames.insert(cars.value(0).toInt(), cars.value(1).toString());

    QSqlQuery leave(db);
    leave.prepare(QStringLiteral(
        "SELECT stid, lfrom, lto, lkind FROM t_leave WHERE lto >= ? AND lfrom <= ? ORDER BY lid"));
    leave.addBindValue(from);
    leave.addBindValue(to);
    if (!run(leave, error))
        return false;
    while (leave.next())
        roster->leave.append({leave.value(0).toInt(), leave.value(1).toDate(),
                              leave.value(2).toDate(), leave.value(3).toInt()});

    QSqlQuery seats(db);
    seats.prepare(QStringLiteral("SELECT crdate, carid, stid, crfrom, crto FROM t_crew "
                                 "WHERE crdate BETWEEN ? AND ? ORDER BY crdate, carid, crid"));
    seats.addBindValue(from);
    seats.addBindValue(to);
    if (!run(seats, error))
        return false;
    // Records each (day, car) that has a registered crew. Only those not recorded here get the
    // usual crew.
    QSet<QPair<QDate, int>> registered;
    while (seats.next()) {
        RosterSeat s;
        s.date = seats.value(0).toDate();
        s.carid = seats.value(1).toInt();
        s.stid = seats.value(2).toInt();
        s.name = names.value(s.stid);
        s.from = minutesOf(seats.value(3));
        s.to = minutesOf(seats.value(4));
        registered.insert({s.date, s.carid});
        roster->seats.append(s);
    }

    // A car that runs on a day without a registered crew has its usual one.
    QSqlQuery usual(db);
    usual.prepare(QStringLiteral("SELECT carid, stid FROM tm_carcrew ORDER BY ccid"));
    if (!run(usual, error))
        return false;
    QHash<int, QList<int>> usualOf;
    while (usual.next())
        usualOf[usual.value(0).toInt()].append(usual.value(1).toInt());
    // With no usual crews at all, the seats are already in date, car and crid order from the
    // query, so the sort below is not needed.
    if (usualOf.isEmpty())
        return true;
    QSqlQuery running(db);
    running.prepare(QStringLiteral(
        "SELECT DISTINCT sdate, carid FROM t_s WHERE sdate BETWEEN ? AND ? ORDER BY sdate, carid"));
    running.addBindValue(from);
    running.addBindValue(to);
    if (!run(running, error))
        return false;
    while (running.next()) {
        const QDate day = running.value(0).toDate();
        const int carid = running.value(1).toInt();
        // A registered crew replaces the usual crew for that car and day completely. The two are
        // never mixed on one line.
        if (registered.contains({day, carid}))
            continue;
        for (int stid : usualOf.value(carid)) {
            RosterSeat s;
            s.date = day;
            s.carid = carid;
            s.stid = stid;
            s.name = names.value(stid);
            s.usual = true;
            roster->seats.append(s);
        }
    }
    // Usual seats were appended after all registered ones, so they must be moved into date and car
    // order. The sort is stable, so seats within one car keep their crid or ccid order.
    std::stable_sort(roster->seats.begin(), roster->seats.end(),
                     [](const RosterSeat &a, const RosterSeat &b) {
                         return a.date != b.date ? a.date < b.date : a.carid < b.carid;
                     });
    return true;
}

QString seatSpanText(int from, int to) {
    // Both ends open gives "終日". One open end leaves that side empty, so from -1 and to 720 gives
    // "～" followed by clockText(720).
    if (from < 0 && to < 0)
        return QStringLiteral("終日");
    return (from < 0 ? QString() : clockText(from)) + QStringLiteral("～") +
           (to < 0 ? QString() : clockText(to));
}

QString crewLineText(const QList<RosterSeat> &seats) {
    QStringList names;
    bool usual = false;
    for (const RosterSeat &s : seats) {
        // A seat with both ends open shows the name alone, without "終日". Only partial seats carry
        // their time.
        names << nameOf(s) + (s.from >= 0 || s.to >= 0 ? seatSpanText(s.from, s.to) : QString());
        usual = usual || s.usual;
    }
    return crewText(names, usual);
}

QString crewOnVisitText(const QList<RosterSeat> &seats, int start, int end) {
    QStringList names;
    bool usual = false;
    for (const RosterSeat &s : seats) {
        // A seat is left out when it starts after the visit starts or ends before the visit ends.
        // A seat from 540 to 720 counts for a visit from 600 to 660, but not for one from 690 to
        // 750, since 720 < 750. Open ends never exclude.
        if ((s.from >= 0 && s.from > start) || (s.to >= 0 && s.to < end))
            continue;
        names << nameOf(s);
        usual = usual || s.usual;
    }
    return crewText(names, usual);
}

QHash<QDate, QHash<int, QList<RosterSeat>>> seatsByDayAndCar(const Roster &roster) {
    QHash<QDate, QHash<int, QList<RosterSeat>>> grouped;
    for (const RosterSeat &s : roster.seats)
        grouped[s.date][s.carid].append(s);
    return grouped;
}

QHash<QDate, QHash<int, QString>> crewLinesByDay(const Roster &roster) {
    const QHash<QDate, QHash<int, QList<RosterSeat>>> grouped = seatsByDayAndCar(roster);
    QHash<QDate, QHash<int, QString>> lines;
    for (auto day = grouped.cbegin(); day != grouped.cend(); ++day)
        for (auto car = day->cbegin(); car != day->cend(); ++car)
            lines[day.key()].insert(car.key(), crewLineText(car.value()));
    return lines;
}

QString crewTableTooLong() {
    return QStringLiteral("乗務表は%1日分までです。期間を%1日以内にしてください。")
        .arg(kCrewTableMaxDays);
}

// Every day from `first` to `last` inclusive gets a column. A `first` later than `last` gives no
// columns and no cells.
CrewTable crewTable(const Roster &roster, const QDate &first, const QDate &last, bool withTimes) {
    CrewTable table;
    for (QDate d = first; d <= last; d = d.addDays(1))
        table.days.append(d);
    QHash<int, QHash<QDate, QStringList>> rides;
    for (const RosterSeat &s : roster.seats) {
        if (s.date < first || s.date > last)
            continue;
        QString car = roster.carNames.value(s.carid);
        // A car missing from tm_car is named by its id: car 3 becomes "車両3".
        if (car.isEmpty())
            car = QStringLiteral("車両%1").arg(s.carid);
        if (withTimes && (s.from >= 0 || s.to >= 0))
            car += QStringLiteral("（%1）").arg(seatSpanText(s.from, s.to));
        QStringList &cars = rides[s.stid][s.date];
        // The same car text is listed only once per person and day. With times, two different
        // partial seats on one car still show as two entries.
        if (!cars.contains(car))
            cars.append(car);
    }
    for (const RosterPerson &p : roster.people) {
        const auto own = rides.constFind(p.stid);
        // An inactive person gets a row only if they ride somewhere in the range.
        if (!p.active && own == rides.cend())
            continue;
        CrewTableRow row{p.stid, p.name, {}};
        for (const QDate &d : std::as_const(table.days)) {
            // A ride takes precedence over leave and days off for that day.
            if (own != rides.cend() && own->contains(d)) {
                row.cells.append(own->value(d).join(QStringLiteral("・")));
                continue;
            }
            QString off;
            // When several leaves cover the day, the last one in lid order decides. Training shows
            // its kind's name; any other kind shows "休".
            for (const RosterLeave &l : roster.leave)
                if (l.stid == p.stid && l.from <= d && d <= l.to)
                    off = l.kind == kTraining ? leaveKindName(kTraining) : QStringLiteral("休");
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and % 7 maps Sunday to bit 0 and
            // Saturday to bit 6. For example, daysOff 65 (bits 0 and 6) marks Sundays and
            // Saturdays as "休" unless leave already named the day.
            if (off.isEmpty() && (p.daysOff & (1 << (d.dayOfWeek() % 7))))
                off = QStringLiteral("休");
            row.cells.append(off);
        }
        table.rows.append(row);
    }
    return table;
}

} // namespace kepo
