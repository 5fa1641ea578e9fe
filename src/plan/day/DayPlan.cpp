/*
 * Keeps one day of visits and crews in memory for the board, read from the store and registered
 * back to it. load fills the cars, visits, crews, staff and customer needs, and takes fingerprints
 * of the stored day. Every edit is pushed as a command onto the undo stack, whose redo and undo
 * call setVisit, insertVisit, takeVisit or putCrew, each of which emits a signal. save hands the
 * current lists and the fingerprints to saveDayAsRead and reloads on success, and crewMarks
 * converts the visits to crew terms and runs the crew checks.
 */
#include "DayPlan.h"

#include "BoardChanges.h"
#include "data/base/DataHooks.h"
#include "data/records/CrewRoster.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "data/store/CodeNames.h"
#include "data/store/StoreErrors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUndoStack>

#include <algorithm>

namespace kepo {

namespace {

// The steps of the history. A visit is named by its place in the day's
// list: the history replays its steps in order, so each step finds the
// list exactly as it left it.

// A visit's values change: a drag, a key press, the visit dialog.
class ChangeVisitCommand : public QUndoCommand {
public:
    // Holds both values, so redo and undo only write one or the other at the same index; this
    // relies on the list being as it was when the step was made.
    ChangeVisitCommand(DayPlan *day, qsizetype index, const Visit &before, const Visit &after,
                       const QString &text)
        : QUndoCommand(text), m_day(day), m_index(index), m_before(before), m_after(after) {}
    void undo() override { m_day->setVisit(m_index, m_before); }
    void redo() override { m_day->setVisit(m_index, m_after); }

private:
    DayPlan *m_day;
    qsizetype m_index;
    Visit m_before;
    Visit m_after;
};

// A visit comes onto the day (adds) or leaves it (removes); undoing does
// the opposite, at the same place in the list. A visit put back comes back
// with its tag; an added one has 0.
class VisitPresenceCommand : public QUndoCommand {
public:
    enum Kind { Adds, Removes };
    // A removed visit's tag is taken here, while the visit is still in the list, because pushing
    // runs redo right away and that removes it; an added visit carries tag 0.
    VisitPresenceCommand(DayPlan *day, Kind kind, qsizetype index, const Visit &visit)
        : QUndoCommand(kind == Adds ? QStringLiteral("予定の追加") : QStringLiteral("予定の削除")),
          m_day(day), m_kind(kind), m_index(index), m_visit(visit),
          m_tag(kind == Removes ? day->tag(index) : 0) {}
    // Undo puts the visit back on the day only for a Removes step, and redo only for an Adds step.
    void undo() override { put(m_kind == Removes); }
    void redo() override { put(m_kind == Adds); }

private:
    void put(bool onDay) {
        if (onDay)
            m_day->insertVisit(m_index, m_visit, m_tag);
        else
            m_day->takeVisit(m_index);
    }

    DayPlan *m_day;
    Kind m_kind;
    qsizetype m_index;
    Visit m_visit;
    int m_tag;
};

// The crew of a car changes: the crew window, the week before's copy.
class ChangeCrewCommand : public QUndoCommand {
public:
    // wasUsual records whether the crew before was the car's usual one, so undo restores that
    // state along with the seats.
    ChangeCrewCommand(DayPlan *day, int carid, const QList<crew::Seat> &before, bool wasUsual,
                      const QList<crew::Seat> &after)
        : QUndoCommand(QStringLiteral("乗務員の変更")), m_day(day), m_carid(carid),
          m_before(before), m_wasUsual(wasUsual), m_after(after) {}
    void undo() override { m_day->putCrew(m_carid, m_before, m_wasUsual); }
    // Redo always clears the usual flag, so the car's crew, even if unchanged, becomes one
    // registered for the day.
    void redo() override { m_day->putCrew(m_carid, m_after, false); }

private:
    DayPlan *m_day;
    int m_carid;
    QList<crew::Seat> m_before;
    bool m_wasUsual;
    QList<crew::Seat> m_after;
};

// The seats of the crews registered on `date`, in their order; false with
// the failure reported.
bool readCrews(const QDate &date, QList<crew::Seat> *seats) {
    // Appends to seats without clearing them; rows come in crid order, so each car's seats keep
    // their registered order.
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral("SELECT carid, stid, crfrom, crto FROM t_crew WHERE crdate = ? "
                             "ORDER BY crid"));
    q.addBindValue(date.toString(Qt::ISODate));
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return false;
    }
    // A NULL crfrom or crto becomes -1, an open start or end.
    while (q.next())
        seats->append({q.value(0).toInt(), q.value(1).toInt(),
                       q.value(2).isNull() ? -1 : q.value(2).toInt(),
                       q.value(3).isNull() ? -1 : q.value(3).toInt()});
    return true;
}

} // namespace

DayPlan::DayPlan(QObject *parent) : QObject(parent), m_history(new QUndoStack(this)) {}

DayPlan::~DayPlan() = default;

bool DayPlan::load(const QDate &date) {
    // The history is cleared first because its steps refer to visits by index in the old list.
    m_history->clear();
    m_date = date;
    m_cars.clear();
    m_carNames.clear();
    m_visits.clear();
    m_tags.clear();
    m_loaded.clear();
    m_asRead.clear();
    m_seats.clear();
    m_usualCrews.clear();
    m_crewsAsRead.clear();
    m_seatsLoaded.clear();
    m_people.clear();
    m_staffOrder.clear();
    m_needs.clear();
    // Each read step reports and returns false from this lambda, so the first failure skips the
    // rest.
    const bool read = [&] {
        Dataset *cars = DM->FD_car;
        if (cars->isOpen())
            cars->close();
        if (!cars->open())
            return false;
        for (cars->first(); !cars->eof(); cars->next()) {
            const Car car{cars->asInt(QStringLiteral("carid")),
                          cars->asString(QStringLiteral("carname1")),
                          cars->asString(QStringLiteral("caretc1")),
                          cars->asBool(QStringLiteral("carunused"))};
            m_cars.append(car);
            m_carNames.insert(car.carid, car.name);
        }
        cars->close();
        // What the day is before it is read: registering checks it again.
        QSqlError unread;
        // The fingerprint is taken before the visits are read, so a change another desk makes
        // after this point differs from m_asRead when saving checks again; an empty fingerprint
        // means the read failed.
        m_asRead = fingerprintOf(DM->FDConnection1.database(), dayVisits(date), &unread);
        if (m_asRead.isEmpty()) {
            reportError(describeStoreError(unread));
            return false;
        }
        QList<Visit> visits;
        if (!readDayVisits(date, &visits))
            return false;
        m_visits = visits;
        m_loaded = visits;
        // Each read visit is tagged with its place in the query, 0, 1, 2 …; visits added later get
        // 0.
        for (qsizetype i = 0; i < visits.size(); ++i)
            m_tags.append(int(i));
        // The crews: as registered, or each car's usual one.
        m_crewsAsRead = fingerprintOf(DM->FDConnection1.database(), dayCrews(date), &unread);
        if (m_crewsAsRead.isEmpty()) {
            reportError(describeStoreError(unread));
            return false;
        }
        if (!readCrews(date, &m_seats))
            return false;
        // Cars with at least one seat registered for the day; only the other cars take their usual
        // crew.
        QSet<int> registered;
        for (const crew::Seat &seat : std::as_const(m_seats))
            registered.insert(seat.carid);
        QSqlQuery usual(DM->FDConnection1.database());
        if (!usual.exec(QStringLiteral("SELECT carid, stid FROM tm_carcrew ORDER BY ccid"))) {
            reportError(describeStoreError(usual.lastError()));
            return false;
        }
        while (usual.next()) {
            const int carid = usual.value(0).toInt();
            if (registered.contains(carid))
                continue;
            // A usual seat keeps from and to at -1, so it covers the whole day.
            m_seats.append({carid, usual.value(1).toInt()});
            m_usualCrews.insert(carid);
        }
        // Snapshot of the seats as read, which changesSinceRead compares against.
        m_seatsLoaded = m_seats;
        // Who the staff are on this day.
        QSqlQuery staff(DM->FDConnection1.database());
        // The leave is the smallest lkind among the person's leaves covering the date, and no such
        // leave gives NULL, read as no leave; both placeholders take the same date.
        staff.prepare(QStringLiteral(
            "SELECT s.stid, s.stname, s.stjob, s.stdrive, s.stactive, s.stdaysoff, "
            "(SELECT min(l.lkind) FROM t_leave l WHERE l.stid = s.stid AND l.lfrom <= ? "
            "AND l.lto >= ?) FROM t_staff s ORDER BY s.stkana COLLATE ja NULLS FIRST, s.stid"));
        staff.addBindValue(date.toString(Qt::ISODate));
        staff.addBindValue(date.toString(Qt::ISODate));
        if (!staff.exec()) {
            reportError(describeStoreError(staff.lastError()));
            return false;
        }
        while (staff.next()) {
            crew::Person p;
            p.name = staff.value(1).toString();
            p.job = crew::Job(staff.value(2).toInt());
            p.drives = staff.value(3).toInt() != 0;
            p.active = staff.value(4).toInt() != 0;
            p.daysOff = staff.value(5).toInt();
            p.leave = staff.value(6).isNull() ? QString() : leaveKindName(staff.value(6).toInt());
            m_people.insert(staff.value(0).toInt(), p);
            m_staffOrder.append(staff.value(0).toInt());
        }
        // What each customer needs of a crew.
        QSqlQuery needs(DM->FDConnection1.database());
        if (!needs.exec(QStringLiteral("SELECT cid, ccare, cdoctor FROM t_c"))) {
            reportError(describeStoreError(needs.lastError()));
            return false;
        }
        while (needs.next())
            m_needs.insert(needs.value(0).toInt(),
                           {crew::CareLevel(std::clamp(needs.value(1).toInt(), 0, 7)),
                            needs.value(2).toInt() != 0});
        return true;
    }();
    // On failure the visits, tags, fingerprint and seats are emptied; reset is emitted either way.
    if (!read) {
        m_seats.clear();
        m_usualCrews.clear();
        m_visits.clear();
        m_tags.clear();
        m_loaded.clear();
        m_asRead.clear();
    }
    emit reset();
    return read;
}

void DayPlan::change(qsizetype index, const Visit &after, const QString &what) {
    // An index out of range or an unchanged visit pushes no step.
    if (index < 0 || index >= m_visits.size() || m_visits[index] == after)
        return;
    m_history->push(new ChangeVisitCommand(this, index, m_visits[index], after, what));
}

void DayPlan::add(const Visit &visit) {
    // New visits go at the end of the list.
    m_history->push(
        new VisitPresenceCommand(this, VisitPresenceCommand::Adds, m_visits.size(), visit));
}

void DayPlan::remove(qsizetype index) {
    if (index < 0 || index >= m_visits.size())
        return;
    m_history->push(
        new VisitPresenceCommand(this, VisitPresenceCommand::Removes, index, m_visits[index]));
}

int DayPlan::copyPreviousWeek() {
    QList<Visit> visits;
    QList<crew::Seat> seats;
    // Both the visits and the crews of the date seven days back must be read; either failure
    // returns -1.
    if (!readDayVisits(m_date.addDays(-7), &visits) || !readCrews(m_date.addDays(-7), &seats))
        return -1;
    // With no visits nothing is copied, crews included, and no step is made.
    if (visits.isEmpty())
        return 0;
    // The macro makes all the adds and crew changes a single undo step.
    m_history->beginMacro(QStringLiteral("前週の同じ曜日から複写"));
    // New visits of this day, registered with the day like added ones: the
    // plan only, without the other day's result or the expansion's mark.
    for (const Visit &v : std::as_const(visits))
        add(v.asNewPlan());
    // The crews that week registered ride again.
    QList<int> cars;
    // Cars are taken in the order of their first seat, and each gets all its seats from that day
    // through setCrew.
    for (const crew::Seat &seat : std::as_const(seats))
        if (!cars.contains(seat.carid))
            cars.append(seat.carid);
    for (int carid : std::as_const(cars)) {
        QList<crew::Seat> crew;
        for (const crew::Seat &seat : std::as_const(seats))
            if (seat.carid == carid)
                crew.append(seat);
        setCrew(carid, crew);
    }
    m_history->endMacro();
    return int(visits.size());
}

DaySave DayPlan::save(QString *error) {
    // A store that cannot be opened is what failed; the caller tells it.
    if (!DM->FDConnection1.open())
        return DaySave::Failed;
    // Both fingerprints go with the visits and seats; on Saved the day is reloaded, which clears
    // the history and emits reset.
    const DaySave saved = saveDayAsRead(DM->FDConnection1.database(), m_date, m_asRead, m_visits,
                                        m_crewsAsRead, m_seats, error);
    if (saved == DaySave::Saved)
        load(m_date);
    return saved;
}

DaySave DayPlan::saveVisits(QString *error) {
    if (!DM->FDConnection1.open())
        return DaySave::Failed;
    // Like save, but without the crews or their fingerprint.
    const DaySave saved =
        saveDayAsRead(DM->FDConnection1.database(), m_date, m_asRead, m_visits, error);
    if (saved == DaySave::Saved)
        load(m_date);
    return saved;
}

QStringList DayPlan::changesSinceRead() const {
    QStringList lines = describeBoardChanges(m_loaded, m_visits, m_carNames);
    // Per car of the vehicle master, the seat lists are compared in order, so a reordering alone
    // counts as a crew change.
    for (const Car &car : m_cars) {
        auto ofCar = [&car](const QList<crew::Seat> &seats) {
            QList<crew::Seat> out;
            for (const crew::Seat &s : seats)
                if (s.carid == car.carid)
                    out.append(s);
            return out;
        };
        if (ofCar(m_seats) != ofCar(m_seatsLoaded))
            lines << QStringLiteral("乗務員の変更：") + car.name;
    }
    return lines;
}

crew::DayMarks DayPlan::crewMarks() const {
    // An office with no staff still gets one empty mark list per visit, so callers can index by
    // visit.
    if (m_people.isEmpty()) {
        crew::DayMarks none;
        none.visits.resize(m_visits.size());
        none.teams.resize(m_visits.size());
        return none;
    }
    QList<crew::Visit> visits;
    visits.reserve(m_visits.size());
    for (const Visit &v : m_visits)
        visits.append({v.carid, v.cid, v.ss1 * 60 + v.ss2, v.sss});
    return crew::checkDay(m_date, visits, m_seats, m_people, m_needs);
}

QString DayPlan::crewLine(int carid) const {
    QList<RosterSeat> seats;
    // Each seat carries the person's name and the car's usual flag for crewLineText.
    for (const crew::Seat &s : seatsOf(carid))
        seats.append(
            {m_date, carid, s.stid, m_people.value(s.stid).name, s.from, s.to, crewIsUsual(carid)});
    return crewLineText(seats);
}

QList<crew::Seat> DayPlan::seatsOf(int carid) const {
    QList<crew::Seat> out;
    for (const crew::Seat &s : m_seats)
        if (s.carid == carid)
            out.append(s);
    return out;
}

void DayPlan::setCrew(int carid, const QList<crew::Seat> &seats) {
    QList<crew::Seat> after = seats;
    // The seats are forced onto carid whatever carid they came with.
    for (crew::Seat &s : after)
        s.carid = carid;
    const QList<crew::Seat> before = seatsOf(carid);
    // An identical crew is no step unless it is still the usual one; setting it then registers it
    // for the day.
    if (before == after && !crewIsUsual(carid))
        return;
    m_history->push(new ChangeCrewCommand(this, carid, before, crewIsUsual(carid), after));
}

void DayPlan::putCrew(int carid, const QList<crew::Seat> &seats, bool usual) {
    // The car's old seats are removed and the new ones appended, so its seats move to the end of
    // m_seats.
    m_seats.removeIf([carid](const crew::Seat &s) { return s.carid == carid; });
    m_seats += seats;
    if (usual)
        m_usualCrews.insert(carid);
    else
        m_usualCrews.remove(carid);
    emit crewChanged(carid);
}

void DayPlan::setVisit(qsizetype index, const Visit &visit) {
    if (index < 0 || index >= m_visits.size())
        return;
    m_visits[index] = visit;
    emit visitChanged(index);
}

void DayPlan::insertVisit(qsizetype index, const Visit &visit, int tag) {
    // The index is clamped to 0..size, so an insert past the end appends.
    index = qBound<qsizetype>(0, index, m_visits.size());
    m_visits.insert(index, visit);
    m_tags.insert(index, tag);
    emit visitInserted(index);
}

void DayPlan::takeVisit(qsizetype index) {
    if (index < 0 || index >= m_visits.size())
        return;
    m_visits.removeAt(index);
    // Tags are removed in step with visits, so each tag stays beside its visit.
    m_tags.removeAt(index);
    emit visitRemoved(index);
}

bool readDayVisits(const QDate &date, QList<Visit> *visits) {
    Dataset *plan = DM->FDQ_Plan;
    // The dataset is closed first so the new sdate parameter takes effect on opening.
    if (plan->isOpen())
        plan->close();
    plan->setParam(QStringLiteral("sdate"), date);
    if (!plan->open())
        return false;
    // visits is cleared only once the query has opened, so a failure leaves the list as it was.
    visits->clear();
    for (plan->first(); !plan->eof(); plan->next()) {
        auto text = [plan](const char *f) { return plan->asString(QLatin1String(f)); };
        auto number = [plan](const char *f) { return plan->asInt(QLatin1String(f)); };
        // A missing number (a time not given, no reason, no mark) reads as -1 or 0.
        auto orNone = [plan](const char *f, int none) {
            const QVariant v = plan->value(QLatin1String(f));
            return v.isNull() ? none : v.toInt();
        };
        Visit v{number("sid"),    number("cid"),    text("cname1"), text("cname2"), number("carid"),
                text("carname1"), text("carname2"), number("nid"),  text("nname1"), text("nname2"),
                number("ss1"),    number("ss2"),    number("sss"),  text("setc1"),  text("setc2")};
        // Fields beyond the brace list are set one by one; srfrom, srto and scancel use -1 for
        // none, and swid and shand use 0.
        v.sstate = number("sstate");
        v.sbath = number("sbath");
        v.steam = number("steam");
        v.srfrom = orNone("srfrom", -1);
        v.srto = orNone("srto", -1);
        v.scancel = orNone("scancel", -1);
        v.scnote = text("scnote");
        v.srnote = text("srnote");
        v.swid = orNone("swid", 0);
        v.swdate = text("swdate");
        v.shand = orNone("shand", 0) != 0;
        visits->append(v);
    }
    plan->close();
    return true;
}

} // namespace kepo
