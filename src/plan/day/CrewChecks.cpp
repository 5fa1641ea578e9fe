/*
 * Checks a day's crews against its visits and cars, and only marks what it finds. checkDay first
 * collects who is off today through offToday. It then finds each person's seats on different cars
 * whose times overlap. For each visit it counts the nurses and care workers seated on the visit's
 * car for the whole visit, and compares them with the team teamFor gives for the customer's care
 * level. Last, it marks cars that have visits but no driver and tallies the red and amber marks,
 * while parseClock and seatSpan convert seat times between typed text and display.
 */
#include "CrewChecks.h"

#include "data/records/CrewRoster.h"

#include <QRegularExpression>

#include <algorithm>

namespace kepo::crew {

namespace {

// Minutes in a day, 1440: the value an open end (-1) stands for, and the latest time parseClock
// accepts.
constexpr int kDayEnd = 24 * 60;

// A seat's start in minutes, with the -1 of an open start read as midnight, 0.
int fromOf(const Seat &s) {
    return s.from < 0 ? 0 : s.from;
}
// A seat's end in minutes, with an open end read as 1440, so a seat whose ends are both -1 covers
// the whole day.
int toOf(const Seat &s) {
    return s.to < 0 ? kDayEnd : s.to;
}

} // namespace

QString seatSpan(const Seat &s) {
    return seatSpanText(s.from, s.to);
}

std::optional<int> parseClock(const QString &typed) {
    // NFKC normalization turns full-width digits and the full-width colon into ASCII ones before
    // matching, so "９：３０" parses like "9:30", giving 570.
    const QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
    // An empty text is an open end, so it returns -1 as a value, not nullopt.
    if (text.isEmpty())
        return -1;
    // The first alternative takes an hour with optional minutes after a colon or 時, or an hour
    // followed by 時; the second takes three or four bare digits. For "930" the hour group
    // backtracks to one digit, giving hour 9 and minute 30, so 570.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,2})(?:(?::|時)([0-9]{2})分?|時)?$|^([0-9]{1,2})([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Group 3 is set only by the bare-digit alternative, so it decides which pair of groups holds
    // the hour and the minute.
    const bool joined = !m.captured(3).isEmpty();
    const int hour = m.captured(joined ? 3 : 1).toInt();
    const int minute = m.captured(joined ? 4 : 2).toInt(); // absent: 0
    // 24:00 (1440) is the latest accepted; "24:01" and "9:75" give nullopt, and hours above 24
    // fail through the total.
    if (minute > 59 || hour * 60 + minute > kDayEnd)
        return std::nullopt;
    return hour * 60 + minute;
}

// Tests in order: not in service, then leave covering the day, then a weekday off. The first that
// holds gives both the mark and the sentence, so someone on leave on their weekday off is marked
// with the leave.
QString offToday(const Person &p, const QDate &day, QString *sentence) {
    QString unused;
    // Without a caller's sentence the text goes into a local scratch string, so the branches below
    // need no null checks.
    if (!sentence)
        sentence = &unused;
    static const QString weekdays = QStringLiteral("日月火水木金土");
    // dayOfWeek counts Monday 1 to Sunday 7; modulo 7 makes Sunday 0, matching the daysOff bits
    // and the order of weekdays, so a Sunday with daysOff 1 is off.
    const int weekday = day.dayOfWeek() % 7;
    if (!p.active) {
        *sentence = QStringLiteral("%1さんは在籍していません。").arg(p.name);
        return QStringLiteral("在籍でない");
    }
    if (!p.leave.isEmpty()) {
        *sentence = QStringLiteral("%1さんはこの日%2です。").arg(p.name, p.leave);
        return p.leave;
    }
    if (p.daysOff & (1 << weekday)) {
        *sentence = QStringLiteral("%1さんは%2曜日は休みです。").arg(p.name, weekdays.at(weekday));
        return QStringLiteral("休み");
    }
    return {};
}

// Support1 and Support2 need two people with one nurse, or two care workers alone; every other
// level, Unknown included, needs three with one nurse, or three care workers alone.
Team teamFor(CareLevel level) {
    if (level == CareLevel::Support1 || level == CareLevel::Support2)
        return {2, 1, 2};
    return {3, 1, 3};
}

bool isNurse(Job job) {
    return job == Job::Nurse || job == Job::AssociateNurse;
}

bool isCareWorker(Job job) {
    return job == Job::CareWorker;
}

DayMarks checkDay(const QDate &day, const QList<Visit> &visits, const QList<Seat> &seats,
                  const QHash<int, Person> &people, const QHash<int, Needs> &needs) {
    DayMarks out;
    // Both per-visit lists get one entry per visit up front, so they stay indexed like visits even
    // for a visit with no marks.
    out.visits.resize(visits.size());
    out.teams.resize(visits.size());

    // Who cannot ride at all today, and why.
    QHash<int, QPair<QString, QString>> off; // stid → (mark, sentence)
    // Off status is worked out once per person, so the visit loop and the driver check only look
    // it up.
    for (auto it = people.cbegin(); it != people.cend(); ++it) {
        QString sentence;
        const QString why = offToday(*it, day, &sentence);
        if (!why.isEmpty())
            off.insert(it.key(), {why, sentence});
    }
    // Seats of one person on two cars at overlapping times: for each seat,
    // the other seats it clashes with.
    QHash<int, QList<qsizetype>> seatsOf;
    // Seat indexes are grouped by person so that only a person's own seats are compared pairwise.
    for (qsizetype i = 0; i < seats.size(); ++i)
        seatsOf[seats[i].stid].append(i);
    QList<QList<qsizetype>> clashes(seats.size());
    for (const QList<qsizetype> &own : std::as_const(seatsOf))
        for (qsizetype a = 0; a < own.size(); ++a)
            for (qsizetype b = a + 1; b < own.size(); ++b) {
                const Seat &x = seats[own[a]], &y = seats[own[b]];
                // Seats on the same car never clash, and times overlap by a half-open test:
                // 9:00–12:00 on car 1 against 12:00–end on car 2 gives 720 < 720, false, so no
                // clash, while 11:00–end on car 2 would clash.
                if (x.carid != y.carid && fromOf(x) < toOf(y) && fromOf(y) < toOf(x)) {
                    clashes[own[a]].append(own[b]);
                    clashes[own[b]].append(own[a]);
                }
            }

    QHash<int, bool> carHasVisits;
    for (qsizetype v = 0; v < visits.size(); ++v) {
        const Visit &visit = visits[v];
        carHasVisits.insert(visit.carid, true);
        // The visit occupies start to end, end excluded; start 570 with length 60 gives end 630.
        const int end = visit.start + visit.length;
        // A customer missing from needs gets Needs(), level Unknown, and so a three-person team.
        const Needs need = needs.value(visit.cid);
        const Team team = teamFor(need.level);
        QList<Mark> &marks = out.visits[v];

        int nurses = 0, careWorkers = 0;
        QList<Mark> unavailable;
        QList<int> seen;
        for (qsizetype i = 0; i < seats.size(); ++i) {
            const Seat &s = seats[i];
            // Only seats on the visit's car that cover the whole visit count, so a seat from 10:00
            // misses a 9:30 visit; someone seated twice on the car is counted once through seen.
            if (s.carid != visit.carid || fromOf(s) > visit.start || end > toOf(s) ||
                seen.contains(s.stid))
                continue;
            seen.append(s.stid);
            const Person p = people.value(s.stid);
            // Someone who is off gets an Unavailable mark and is not counted, so the nurse and
            // size checks treat them as absent.
            if (const auto why = off.constFind(s.stid); why != off.cend()) {
                unavailable.append({Mark::Unavailable,
                                    QStringLiteral("%1：%2").arg(p.name, why->first), why->second});
                continue; // not there: counts toward no team
            }
            nurses += isNurse(p.job) ? 1 : 0;
            careWorkers += isCareWorker(p.job) ? 1 : 0;
            // A clash matters only if the other seat overlaps this visit itself. At most one clash
            // mark is made per person per visit, and the person still counts toward the team.
            for (qsizetype other : std::as_const(clashes[i])) {
                const Seat &o = seats[other];
                if (fromOf(o) < end && visit.start < toOf(o)) {
                    unavailable.append(
                        {Mark::Unavailable,
                         QStringLiteral("%1：他の車両 %2").arg(p.name, seatSpan(o)),
                         QStringLiteral("%1さんは同じ時間（%2）に他の車両にも乗務します。")
                             .arg(p.name, seatSpan(o))});
                    break;
                }
            }
        }
        out.teams[v] = {nurses, careWorkers};
        const int crew = nurses + careWorkers;
        bool enough = crew >= team.people;
        // With too few nurses, care workers alone may stand in when the customer allows it and
        // enough of them ride. For level Care2, no nurse and three care workers give
        // CareWorkersOnly and clear the size shortfall; with two care workers it is NoNurse and
        // TooFew (2 of 3).
        if (nurses < team.nurses) {
            if (need.careWorkersMay && careWorkers >= team.careWorkersAlone) {
                marks.append({Mark::CareWorkersOnly, QStringLiteral("介護職員のみ（減算）"),
                              QStringLiteral("医師の意見により介護職員のみで可の顧客です。"
                                             "看護職員なしで、介護職員%1人で訪問します（減算）。")
                                  .arg(careWorkers)});
                enough = true;
            } else {
                marks.append({Mark::NoNurse, QStringLiteral("看護職員なし"),
                              QStringLiteral("この時間の乗務員に看護職員（看護師・准看護師）が"
                                             "いません。")});
            }
        }
        if (!enough)
            marks.append(
                {Mark::TooFew, QStringLiteral("人数不足"),
                 QStringLiteral("この顧客の訪問には%1人（看護職員と介護職員）が必要ですが、"
                                "この時間の乗務員は%2人です。")
                     .arg(team.people)
                     .arg(crew)});
        // Unavailable marks follow the team marks in each visit's list.
        marks += unavailable;
    }

    // A car with visits and nobody on it who may drive and rides today.
    for (auto it = carHasVisits.cbegin(); it != carHasVisits.cend(); ++it) {
        // Any seat on the car counts, whatever its times, as long as the person is not off and
        // drives.
        const bool driver = std::any_of(seats.cbegin(), seats.cend(), [&](const Seat &s) {
            return s.carid == it.key() && !off.contains(s.stid) && people.value(s.stid).drives;
        });
        if (!driver)
            out.cars.insert(it.key(),
                            {Mark::NoDriver, QStringLiteral("運転者なし"),
                             QStringLiteral("この車両の乗務員に、運転できる人がいません。")});
    }

    // Each visit mark counts as red or amber by Mark::red, and each car's NoDriver mark adds one
    // amber.
    for (const QList<Mark> &marks : std::as_const(out.visits))
        for (const Mark &m : marks)
            ++(m.red() ? out.red : out.amber);
    out.amber += int(out.cars.size());
    return out;
}

} // namespace kepo::crew
