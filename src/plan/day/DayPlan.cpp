#include "DayPlan.h"

#include "BoardChanges.h"
#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"

#include <QSqlError>
#include <QUndoStack>

namespace kepo {

namespace {

// The steps of the history. A visit is named by its place in the day's
// list: the history replays its steps in order, so each step finds the
// list exactly as it left it.

// A visit's values change: a drag, a key press, the visit dialog.
class ChangeVisitCommand : public QUndoCommand {
public:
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
    VisitPresenceCommand(DayPlan *day, Kind kind, qsizetype index, const Visit &visit)
        : QUndoCommand(kind == Adds ? QStringLiteral("予定の追加") : QStringLiteral("予定の削除")),
          m_day(day), m_kind(kind), m_index(index), m_visit(visit),
          m_tag(kind == Removes ? day->tag(index) : 0) {}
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

} // namespace

DayPlan::DayPlan(QObject *parent) : QObject(parent), m_history(new QUndoStack(this)) {}

DayPlan::~DayPlan() = default;

bool DayPlan::load(const QDate &date) {
    m_history->clear();
    m_date = date;
    m_cars.clear();
    m_carNames.clear();
    m_visits.clear();
    m_tags.clear();
    m_loaded.clear();
    m_asRead.clear();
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
        for (qsizetype i = 0; i < visits.size(); ++i)
            m_tags.append(int(i));
        return true;
    }();
    if (!read) {
        m_visits.clear();
        m_tags.clear();
        m_loaded.clear();
        m_asRead.clear();
    }
    emit reset();
    return read;
}

void DayPlan::change(qsizetype index, const Visit &after, const QString &what) {
    if (index < 0 || index >= m_visits.size() || m_visits[index] == after)
        return;
    m_history->push(new ChangeVisitCommand(this, index, m_visits[index], after, what));
}

void DayPlan::add(const Visit &visit) {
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
    if (!readDayVisits(m_date.addDays(-7), &visits))
        return -1;
    if (visits.isEmpty())
        return 0;
    m_history->beginMacro(QStringLiteral("前週の同じ曜日から複写"));
    for (Visit v : std::as_const(visits)) {
        // New visits of this day: registered with the day like added ones.
        v.sid = 0;
        add(v);
    }
    m_history->endMacro();
    return int(visits.size());
}

DaySave DayPlan::save(QString *error) {
    // A store that cannot be opened is what failed; the caller tells it.
    if (!DM->FDConnection1.open())
        return DaySave::Failed;
    const DaySave saved =
        saveDayAsRead(DM->FDConnection1.database(), m_date, m_asRead, m_visits, error);
    if (saved == DaySave::Saved)
        load(m_date);
    return saved;
}

QStringList DayPlan::changesSinceRead() const {
    return describeBoardChanges(m_loaded, m_visits, m_carNames);
}

void DayPlan::setVisit(qsizetype index, const Visit &visit) {
    if (index < 0 || index >= m_visits.size())
        return;
    m_visits[index] = visit;
    emit visitChanged(index);
}

void DayPlan::insertVisit(qsizetype index, const Visit &visit, int tag) {
    index = qBound<qsizetype>(0, index, m_visits.size());
    m_visits.insert(index, visit);
    m_tags.insert(index, tag);
    emit visitInserted(index);
}

void DayPlan::takeVisit(qsizetype index) {
    if (index < 0 || index >= m_visits.size())
        return;
    m_visits.removeAt(index);
    m_tags.removeAt(index);
    emit visitRemoved(index);
}

bool readDayVisits(const QDate &date, QList<Visit> *visits) {
    Dataset *plan = DM->FDQ_Plan;
    if (plan->isOpen())
        plan->close();
    plan->setParam(QStringLiteral("sdate"), date);
    if (!plan->open())
        return false;
    visits->clear();
    for (plan->first(); !plan->eof(); plan->next()) {
        auto text = [plan](const char *f) { return plan->asString(QLatin1String(f)); };
        auto number = [plan](const char *f) { return plan->asInt(QLatin1String(f)); };
        visits->append({number("sid"), number("cid"), text("cname1"), text("cname2"),
                        number("carid"), text("carname1"), text("carname2"), number("nid"),
                        text("nname1"), text("nname2"), number("ss1"), number("ss2"), number("sss"),
                        text("setc1"), text("setc2")});
    }
    plan->close();
    return true;
}

} // namespace kepo
