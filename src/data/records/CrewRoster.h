#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

// Who rides which car on the days of a range, as the printed chart, the
// visit list and the crew table show it: the crews registered for each day
// and, for a car that has visits on a day but no crew registered for it,
// the car's usual crew, marked as such. The board keeps its own day
// (DayPlan); these are the same crews read for paper.
namespace kepo {

// A person on a car on a day; from and to in minutes since midnight, -1
// for the start or end of the day.
struct RosterSeat {
    QDate date;
    int carid = 0;
    int stid = 0;
    QString name; // the person's name (氏名)
    int from = -1;
    int to = -1;
    bool usual = false; // the car's usual crew: nothing registered for the day
};

struct RosterPerson {
    int stid = 0;
    QString name;
    bool active = true;
    int daysOff = 0; // bit d: never works on weekday d (0 Sunday … 6 Saturday)
};

struct RosterLeave {
    int stid = 0;
    QDate from;
    QDate to;
    int kind = 0; // t_leave.lkind
};

struct Roster {
    QList<RosterSeat> seats;      // in date, car and registration order
    QList<RosterPerson> people;   // every person, in reading order
    QList<RosterLeave> leave;     // the leave that touches the range
    QHash<int, QString> carNames; // carname1 by car
};

// Reads the roster of `first` to `last`; false with `error` set.
bool readRoster(const QSqlDatabase &db, const QDate &first, const QDate &last, Roster *roster,
                QSqlError *error);

// A seat's time as the program names it: "終日", "09:00～12:00", "～12:00",
// "12:00～".
QString seatSpanText(int from, int to);

// One car's crew of one day in a line: "青木・伊藤～12:00"; a usual crew
// not registered for the day starts with "（既定）". Empty without seats.
QString crewLineText(const QList<RosterSeat> &seats);

// The people of one car's crew of one day who ride for the whole of a
// visit from `start` to `end` (minutes since midnight): "青木・伊藤・上田",
// "（既定）…" for a usual crew. The crew checks count the same people.
QString crewOnVisitText(const QList<RosterSeat> &seats, int start, int end);

// The seats of each day and car.
QHash<QDate, QHash<int, QList<RosterSeat>>> seatsByDayAndCar(const Roster &roster);

// The crew lines of each day and car.
QHash<QDate, QHash<int, QString>> crewLinesByDay(const Roster &roster);

// The crew table of a range: a row per person (those in the office, and
// anyone else who rides in the range), a cell per day: the cars they ride
// ("1号車", two cars "1号車・2号車"; with `withTimes` a partial seat's time
// in brackets, "1号車（～12:00）"), else "休" on a weekday off or leave
// ("研修" for training), else empty.
struct CrewTableRow {
    int stid = 0;
    QString name;
    QStringList cells; // one per day
};
struct CrewTable {
    QList<QDate> days;
    QList<CrewTableRow> rows;
};
// A crew table has a column per day: at most a month.
inline constexpr int kCrewTableMaxDays = 31;
// What a longer range is told.
QString crewTableTooLong();
CrewTable crewTable(const Roster &roster, const QDate &first, const QDate &last, bool withTimes);

} // namespace kepo
