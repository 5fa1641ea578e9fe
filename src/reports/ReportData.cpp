/*
 * Reads the report data into plain row lists, in two ways: through the data module's datasets, or
 * through queries on its shared connection. Each dataset reader holds a ReadScope, so its query is
 * closed before opening and again on every return, and it returns false when open fails. The crew
 * readers first load a Roster through readOnConnection, which turns any SQL error into a message
 * for the user. They then derive per-day crew lines, the crew table or each visit's crew from it.
 * readRouteCars joins one day's crew lines with its own query, grouping the rows into one RouteCar
 * per car.
 */
#include "ReportData.h"

#include "data/base/DataHooks.h"
#include "data/calendar/CalendarStore.h"
#include "data/calendar/Holidays.h"
#include "data/records/CrewRoster.h"
#include "data/records/TDM.h"
#include "data/store/CodeNames.h"
#include "data/store/StoreErrors.h"
#include "data/text/ClockText.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace kepo {

namespace {

// Opens a query for one read, closing it first if something left it open.
class ReadScope {
public:
    explicit ReadScope(Dataset *ds) : m_ds(ds) {
        if (m_ds->isOpen())
            m_ds->close();
    }
    // The destructor closes on every way out of a reader, including the early false return after a
    // failed open, so the next print starts from a closed query.
    ~ReadScope() { m_ds->close(); }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    Dataset *m_ds;
};

// Copies the customer columns of the dataset's current record; the customer list and the master
// loop of the weekly read both use it.
CustomerRow customerRow(const Dataset &ds) {
    CustomerRow c;
    c.cid = ds.asInt(QStringLiteral("cid"));
    c.cname1 = ds.asString(QStringLiteral("cname1"));
    c.cname2 = ds.asString(QStringLiteral("cname2"));
    c.ckana = ds.asString(QStringLiteral("ckana"));
    c.cetc1 = ds.asString(QStringLiteral("cetc1"));
    c.cetc2 = ds.asString(QStringLiteral("cetc2"));
    return c;
}

} // namespace

bool readCustomerRows(QList<CustomerRow> *customers) {
    Dataset *ds = DM->FDQ_cust_Report;
    ReadScope scope(ds);
    if (!ds->open())
        return false;
    for (ds->first(); !ds->eof(); ds->next())
        customers->append(customerRow(*ds));
    return true;
}

bool readWeeklyRows(QList<CustomerRow> *customers, QList<WeekRow> *weekRows) {
    Dataset *master = DM->FDQ_cust_Report;
    Dataset *detail = DM->FDQ_week_Report;
    ReadScope masterScope(master);
    ReadScope detailScope(detail);
    // If the master fails to open, the detail is never opened (short-circuit), but both scopes
    // still close their datasets.
    if (!master->open() || !detail->open())
        return false;
    // The seven day columns w1 to w7 land in w.w[0] to w.w[6] in this order.
    const QString days[7] = {QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3"),
                             QStringLiteral("w4"), QStringLiteral("w5"), QStringLiteral("w6"),
                             QStringLiteral("w7")};
    for (master->first(); !master->eof(); master->next()) {
        customers->append(customerRow(*master));
        // The detail follows the master's current customer.
        for (detail->first(); !detail->eof(); detail->next()) {
            WeekRow w;
            w.cid = detail->asInt(QStringLiteral("cid"));
            w.carname1 = detail->asString(QStringLiteral("carname1"));
            w.nname1 = detail->asString(QStringLiteral("nname1"));
            w.ws = detail->asString(QStringLiteral("ws"));
            w.wss = detail->asString(QStringLiteral("wss"));
            for (int d = 0; d < 7; ++d)
                w.w[d] = detail->asString(days[d]);
            w.wetc1 = detail->asString(QStringLiteral("wetc1"));
            // The rule is built from three raw columns; an every-week rule leaves w.rule empty, so
            // only other kinds print a rule text.
            const WeekRule rule = weekRuleOf(detail->value(QStringLiteral("wrule")),
                                             detail->value(QStringLiteral("wstart")),
                                             detail->value(QStringLiteral("wweeks")));
            if (rule.kind != WeekRule::EveryWeek)
                w.rule = weekRuleText(rule);
            weekRows->append(w);
        }
    }
    return true;
}

bool readVisitRows(QDate first, QDate last, QList<VisitRow> *visits) {
    Dataset *ds = DM->FDQ_Plan_Report;
    ReadScope scope(ds);
    ds->setParam(QStringLiteral("sdate"), first);
    ds->setParam(QStringLiteral("edate"), last);
    if (!ds->open())
        return false;
    // The reserve adds to the list's current size, because rows are appended after anything the
    // caller already put in.
    visits->reserve(visits->size() + ds->recordCount());
    for (ds->first(); !ds->eof(); ds->next()) {
        VisitRow v;
        v.sdate = ds->asString(QStringLiteral("sdate"));
        // The date cell names a holiday: 2027/01/11(月・成人の日).
        v.wd = v.sdate + QLatin1Char('(') +
               weekdayAndHoliday(QDate::fromString(v.sdate, QStringLiteral("yyyy/MM/dd"))) +
               QLatin1Char(')');
        v.cid = ds->asInt(QStringLiteral("cid"));
        v.cname1k = ds->asString(QStringLiteral("cname1k"));
        v.cname2k = ds->asString(QStringLiteral("cname2k"));
        v.carid = ds->asInt(QStringLiteral("carid"));
        v.carname1 = ds->asString(QStringLiteral("carname1"));
        v.carname2 = ds->asString(QStringLiteral("carname2"));
        v.nname1 = ds->asString(QStringLiteral("nname1"));
        v.nname2 = ds->asString(QStringLiteral("nname2"));
        v.ss1 = ds->asInt(QStringLiteral("ss1"));
        v.ss2 = ds->asInt(QStringLiteral("ss2"));
        v.sss = ds->asInt(QStringLiteral("sss"));
        v.tm = ds->asString(QStringLiteral("tm"));
        v.ts = ds->asString(QStringLiteral("ts"));
        v.setc1 = ds->asString(QStringLiteral("setc1"));
        v.setc2 = ds->asString(QStringLiteral("setc2"));
        // The result mark is chosen from the visit's state and bath columns together.
        v.result =
            resultMark(ds->asInt(QStringLiteral("sstate")), ds->asInt(QStringLiteral("sbath")));
        visits->append(v);
    }
    return true;
}

namespace {

// Runs a read of the data layer on the program's connection; a failure is
// told to the user.
bool readOnConnection(const std::function<bool(const QSqlDatabase &, QSqlError *)> &read) {
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QSqlError error;
    if (read(DM->FDConnection1.database(), &error))
        return true;
    // The read lambda fills `error` on failure; it is turned into a message for the user here, and
    // the caller only sees false.
    reportError(describeStoreError(error));
    return false;
}

bool readRosterOf(QDate first, QDate last, Roster *roster) {
    return readOnConnection([&](const QSqlDatabase &db, QSqlError *error) {
        return readRoster(db, first, last, roster, error);
    });
}

} // namespace

bool readResultRows(QDate first, QDate last, QList<ResultVisit> *visits) {
    return readOnConnection([&](const QSqlDatabase &db, QSqlError *error) {
        return readResultVisits(db, first, last, visits, error);
    });
}

bool readCrewLines(QDate first, QDate last, QHash<QDate, CrewLines> *crews) {
    Roster roster;
    if (!readRosterOf(first, last, &roster))
        return false;
    *crews = crewLinesByDay(roster);
    return true;
}

bool readCrewTable(QDate first, QDate last, CrewTable *table) {
    Roster roster;
    if (!readRosterOf(first, last, &roster))
        return false;
    *table = crewTable(roster, first, last, false);
    return true;
}

bool readVisitCrews(QDate first, QDate last, QList<VisitRow> *visits) {
    Roster roster;
    if (!readRosterOf(first, last, &roster))
        return false;
    // The seats are grouped once for the whole range, then looked up per visit; a day or car
    // without seats yields the default value, which becomes the crew text of an empty seat list.
    const auto seats = seatsByDayAndCar(roster);
    for (VisitRow &v : *visits) {
        const QDate day = QDate::fromString(v.sdate, QStringLiteral("yyyy/MM/dd"));
        // The start is in minutes from ss1 hours and ss2 minutes: ss1 = 9, ss2 = 30 gives 570, and
        // sss = 60 gives an end of 630. A crew counts only if it covers that whole span.
        const int start = v.ss1 * 60 + v.ss2;
        v.crew = crewOnVisitText(seats.value(day).value(v.carid), start, start + v.sss);
    }
    return true;
}

bool readRouteCars(QDate day, QList<RouteCar> *cars) {
    QHash<QDate, CrewLines> crews;
    // The crew lines are read first; if that fails, the visit query never runs.
    if (!readCrewLines(day, day, &crews))
        return false;
    QSqlQuery q(DM->FDConnection1.database());
    q.setForwardOnly(true);
    // Ordering by carid first keeps each car's rows together, which the grouping below relies on.
    // The LEFT JOIN keeps visits whose car has no tm_car row; the name then comes back empty.
    q.prepare(QStringLiteral(
        "SELECT s.carid, tm_car.carname1, s.ss1, s.ss2, s.sss, c.cname2, c.czip, c.cadd1, "
        "c.cadd2, c.ctel, c.cpark, c.cbath, c.cwater, c.ccaution FROM t_s s "
        "JOIN t_c c ON c.cid = s.cid LEFT JOIN tm_car ON tm_car.carid = s.carid "
        "WHERE s.sdate = ? ORDER BY s.carid, s.ss1, s.ss2, s.sid"));
    q.addBindValue(day.toString(Qt::ISODate));
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return false;
    }
    auto text = [&q](int i) { return q.value(i).toString(); };
    while (q.next()) {
        const int carid = q.value(0).toInt();
        // A new car starts when the list is empty or the carid changes. It gets the car's name,
        // with a numbered fallback when the name is empty, plus that day's crew lines for the car
        // and an empty stop list.
        if (cars->isEmpty() || cars->last().carid != carid) {
            const QString name = text(1).isEmpty() ? QStringLiteral("車両%1").arg(carid) : text(1);
            cars->append({name, crews.value(day).value(carid), {}, carid});
        }
        const int start = q.value(2).toInt() * 60 + q.value(3).toInt();
        RouteStop stop;
        // With start 570 and sss 90, the text is clockText(570), then ～, then clockText(660).
        stop.time = clockText(start) + QStringLiteral("～") + clockText(start + q.value(4).toInt());
        stop.name = text(5);
        // The 〒 mark and its trailing space appear only when a zip exists. trimmed() drops the
        // spaces left by an empty zip or address part.
        const QString zip =
            text(6).isEmpty() ? QString() : QStringLiteral("〒") + text(6) + QLatin1Char(' ');
        stop.address = (zip + text(7) + QLatin1Char(' ') + text(8)).trimmed();
        stop.phone = text(9);
        stop.parking = text(10);
        stop.bathSetup = text(11);
        stop.water = text(12);
        stop.precautions = text(13);
        cars->last().stops.append(stop);
    }
    return true;
}

bool readCarRows(QList<CarRow> *cars) {
    Dataset *ds = DM->FD_car;
    ReadScope scope(ds);
    if (!ds->open())
        return false;
    for (ds->first(); !ds->eof(); ds->next())
        cars->append({ds->asString(QStringLiteral("carname1")),
                      ds->asString(QStringLiteral("caretc1")), ds->asInt(QStringLiteral("carid")),
                      ds->asBool(QStringLiteral("carunused"))});
    return true;
}

} // namespace kepo
