/*
 * Builds the application's data module: one connection, each Dataset it uses with its SQL, sort
 * order, table, key, dependent tables and field definitions with the defaults of new rows, and the
 * DatasetModels that show some of them. Field types and edit widths come from the column catalogue
 * through field() and fieldsOf(). Report queries compute printable columns partly in SQL, such as
 * zero-padded hours and minutes and ○ marks, and partly in calculated-field callbacks, such as
 * weekday names and names masked with kuromaru. The constructor creates every dataset and then
 * registers itself in the global DM. closeAll closes each child dataset and releases its
 * statements before closing the connection.
 */
#include "TDM.h"
#include "data/base/Clock.h"

#include "data/base/DataHooks.h"
#include "data/store/CodeNames.h"
#include "data/store/ColumnCatalogue.h"

#include <QDate>

namespace kepo {

namespace {

// A field of a dataset as the catalogue describes its column: the kind of
// value, the edit's width, whether the store numbers it. `byDefault` is
// what a row appended in a window takes (none when null).
FieldDef field(const char *table, const char *column, QVariant byDefault = {}) {
    // A column missing from the catalogue trips the assertion in debug builds; otherwise the field
    // falls back to an editable text field of size 0.
    const ColumnRule *rule = columnRule(QLatin1String(table), QLatin1String(column));
    Q_ASSERT_X(rule, "field", column);
    FieldDef f{QString::fromLatin1(column), FieldDef::Text, 0, std::move(byDefault), false};
    if (!rule)
        return f;
    // The week kinds are stored as integers. Text-like kinds take the catalogue's edit limit as
    // their size, and every other kind keeps size 0.
    switch (rule->kind) {
    case ValueKind::Integer:
    case ValueKind::WeekRule:
    case ValueKind::WeekSet:
        f.type = FieldDef::Integer;
        break;
    case ValueKind::YesNo:
        f.type = FieldDef::Boolean;
        break;
    case ValueKind::Real:
        f.type = FieldDef::Float;
        break;
    case ValueKind::Date:
        f.type = FieldDef::Date;
        break;
    case ValueKind::Text:
    case ValueKind::MonthDay:
    case ValueKind::PostCode:
        f.size = rule->editLimit();
        break;
    }
    // Key columns are not editable.
    f.readOnly = rule->key;
    return f;
}

// The fields of `table`'s dataset, each with the default a new row takes.
QList<FieldDef> fieldsOf(const char *table,
                         std::initializer_list<std::pair<const char *, QVariant>> columns) {
    QList<FieldDef> fields;
    // Fields keep the order given, and that order is the dataset's field order.
    for (const auto &[column, byDefault] : columns)
        fields << field(table, column, byDefault);
    return fields;
}

// Two digits for an hour or a minute, as printf('%02d') would write them,
// in SQL that reads the same on the file and on a server.
QString twoDigits(const QString &column) {
    // Pads with a leading zero for 0 to 9: 5 gives '0' || 5, which is "05", and 12 gives "12". A
    // null column stays null, since || with null yields null.
    return QStringLiteral("(case when %1 between 0 and 9 then '0' else '' end || %1)").arg(column);
}

// The one-character weekday name of a 'yyyy-mm-dd' value, Sunday first.
QString weekdayName(const QString &isoDate) {
    const QDate d = QDate::fromString(isoDate, Qt::ISODate);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, and % 7 turns Sunday into 0, the first
    // character of the string. Monday (1) gives 月. A value that does not parse gives an empty
    // name.
    return d.isValid() ? QString(QStringLiteral("日月火水木金土").at(d.dayOfWeek() % 7))
                       : QString();
}

} // namespace

// Replaces every second character, starting with the second, with ●: "ABCD" becomes "A●C●". A text
// of zero or one character is returned unchanged.
QString kuromaru(const QString &st) {
    QString result = st;
    for (int i = 1; i < result.size(); i += 2)
        result[i] = QChar(0x25CF);
    return result;
}

// The datasets are created before DM is set, so code that reaches them through DM finds them
// built.
TDM::TDM(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("DM"));
    createDatasets();
    DM = this;
}

// DM is cleared only while it still points here, so another TDM registered later stays registered.
TDM::~TDM() {
    closeAll();
    if (DM == this)
        DM = nullptr;
}

void TDM::closeAll() {
    // Every Dataset child is closed and its prepared statements released before the connection
    // itself is closed.
    for (Dataset *d : findChildren<Dataset *>()) {
        d->close();
        d->releaseStatements();
    }
    FDConnection1.close();
}

void TDM::createDatasets() {
    Connection *c = &FDConnection1;

    FD_jigyo = new Dataset(QStringLiteral("FD_jigyo"), c, this);
    FD_jigyo->setSql(QStringLiteral("select * from t_j"), QStringLiteral("jid"));
    FD_jigyo->setTable(QStringLiteral("t_j"), QStringLiteral("jid"));
    FD_jigyo->setFields(fieldsOf(
        "t_j",
        {{"jid", {}}, {"jname", {}}, {"jadd", {}}, {"jtel", {}}, {"jfax", {}}, {"jtime", {}}}));

    // Yes/No is 0/1 here, so ascending cflag lists the customers still served first.
    FD_cust = new Dataset(QStringLiteral("FD_cust"), c, this);
    // Within each cflag group, customers without a reading come first, then by reading, with cid
    // breaking ties.
    FD_cust->setSql(QStringLiteral("select * from t_c"),
                    QStringLiteral("cflag, ckana COLLATE ja NULLS FIRST, cid"));
    FD_cust->setTable(QStringLiteral("t_c"), QStringLiteral("cid"));
    // A customer's pauses are of no use without the customer.
    FD_cust->setDependents({{QStringLiteral("t_pause"), QStringLiteral("cid")}});
    // The second value of each pair is what a new row takes; a null leaves the field empty.
    FD_cust->setFields(fieldsOf("t_c", {{"cid", 0},
                                        {"cname1", {}},
                                        {"cname2", {}},
                                        {"ckana", {}},
                                        {"cetc1", {}},
                                        {"cetc2", {}},
                                        {"cflag", false},
                                        {"ccare", 0},
                                        {"cdoctor", false},
                                        {"cdoctordate", {}}}));

    FD_w = new Dataset(QStringLiteral("FD_w"), c, this);
    FD_w->setSql(QStringLiteral("select * from t_w"), QStringLiteral("wid"));
    FD_w->setTable(QStringLiteral("t_w"), QStringLiteral("wid"));
    // The order of the fields is kept as built: wid and cid, then the seven day flags (each false
    // in a new row), then nid and the rest.
    QList<FieldDef> w = fieldsOf("t_w", {{"wid", {}}, {"cid", {}}});
    for (const char *day : {"wno1", "wno2", "wno3", "wno4", "wno5", "wno6", "wno7"})
        w << field("t_w", day, false);
    w << fieldsOf("t_w", {{"nid", 1},
                          {"ws1", 8},
                          {"ws2", 0},
                          {"wss", 45},
                          {"wetc1", {}},
                          {"wetc2", {}},
                          {"carid", 1}});
    FD_w->setFields(w);
    // FD_w follows the current FD_cust row by cid.
    FD_w->setMaster(FD_cust, QStringLiteral("cid"), QStringLiteral("cid"));

    FD_n = new Dataset(QStringLiteral("FD_n"), c, this);
    FD_n->setSql(QStringLiteral("select * from tm_n"), QStringLiteral("nid"));
    FD_n->setTable(QStringLiteral("tm_n"), QStringLiteral("nid"));
    FD_n->setFields(fieldsOf("tm_n", {{"nid", 0},
                                      {"nname1", {}},
                                      {"nname2", {}},
                                      {"netc", {}},
                                      {"netcn1", 0},
                                      {"netcn2", 0},
                                      {"netcd1", 0},
                                      {"netcd2", 0},
                                      {"netcc1", {}},
                                      {"netcc2", {}}}));
    // Refuses the post and warns when nname1 is empty; any other row is posted.
    FD_n->setBeforePost([this](Dataset &) {
        if (!FD_n->asString(QStringLiteral("nname1")).isEmpty())
            return true;
        FD_nBeforePost();
        return false;
    });

    FD_car = new Dataset(QStringLiteral("FD_car"), c, this);
    FD_car->setSql(
        QStringLiteral("select\n carid,carname1,carname2,caretc1,caretc2,carunused\nfrom\n tm_car"),
        QStringLiteral("carid"));
    FD_car->setTable(QStringLiteral("tm_car"), QStringLiteral("carid"));
    FD_car->setFields(fieldsOf("tm_car", {{"carid", {}},
                                          {"carname1", {}},
                                          {"carname2", {}},
                                          {"caretc1", {}},
                                          {"caretc2", {}},
                                          {"carunused", false}}));

    // The staff: those with the office first, then by reading. A person's
    // leave goes with the person; one who rode a crew is kept (the register
    // asks first and suggests 在籍 off instead).
    FD_staff = new Dataset(QStringLiteral("FD_staff"), c, this);
    FD_staff->setSql(QStringLiteral("select * from t_staff"),
                     QStringLiteral("stactive desc, stkana COLLATE ja NULLS FIRST, stid"));
    FD_staff->setTable(QStringLiteral("t_staff"), QStringLiteral("stid"));
    // Deleting a staff member also deletes that person's t_leave and tm_carcrew rows.
    FD_staff->setDependents({{QStringLiteral("t_leave"), QStringLiteral("stid")},
                             {QStringLiteral("tm_carcrew"), QStringLiteral("stid")}});
    FD_staff->setFields(fieldsOf("t_staff", {{"stid", 0},
                                             {"stname", {}},
                                             {"stkana", {}},
                                             {"stjob", 2},
                                             {"stdrive", false},
                                             {"stactive", true},
                                             {"stdaysoff", 0},
                                             {"stnote", {}}}));
    // stjobname is worked out from stjob for each row and is not a column of t_staff.
    FD_staff->setCalcFields({QStringLiteral("stjobname")}, [](QVariantMap &row) {
        row.insert(QStringLiteral("stjobname"),
                   staffJobName(row.value(QStringLiteral("stjob")).toInt()));
    });

    FD_Plan = new Dataset(QStringLiteral("FD_Plan"), c, this);
    // Visits are sorted by date, then hour (ss1), then minute (ss2).
    FD_Plan->setSql(
        QStringLiteral("select sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2,sstate,sbath,steam,"
                       "srfrom,srto,scancel,scnote,srnote,swid,shand from t_s"),
        QStringLiteral("sdate,ss1,ss2"));
    FD_Plan->setTable(QStringLiteral("t_s"), QStringLiteral("sid"));
    // New visits take the date on which the program started; it does not
    // move when the program runs past midnight.
    FD_Plan->setFields(fieldsOf("t_s", {{"sid", {}},
                                        {"sdate", currentDate()},
                                        {"cid", {}},
                                        {"carid", 11},
                                        {"nid", 1},
                                        {"ss1", 9},
                                        {"ss2", 0},
                                        {"sss", 45},
                                        {"setc1", {}},
                                        {"setc2", {}},
                                        {"sstate", 0},
                                        {"sbath", 0},
                                        {"steam", 0},
                                        {"srfrom", {}},
                                        {"srto", {}},
                                        {"scancel", {}},
                                        {"scnote", {}},
                                        {"srnote", {}},
                                        {"swid", {}},
                                        {"shand", {}}}));

    FD_createplan = new Dataset(QStringLiteral("FD_createplan"), c, this);
    // The reading comes along so that a candidate is found by it too.
    FD_createplan->setSql(QStringLiteral("select t_createplan.*, (select ckana from t_c where "
                                         "t_c.cid = t_createplan.cid) as ckana from t_createplan"),
                          QStringLiteral("cid"));
    // Only t_createplan's cid is a key here; cname1 and cname2 borrow t_c's catalogue rules, while
    // cid and ccheck are defined directly. The ckana that the query adds has no field definition.
    FD_createplan->setTable(QStringLiteral("t_createplan"), QStringLiteral("cid"), false);
    // A candidate (the program's own list, not a table of the office's data)
    // is a customer's number and names, and the tick.
    FD_createplan->setFields({{QStringLiteral("cid"), FieldDef::Integer, 0, {}, false},
                              field("t_c", "cname1"),
                              field("t_c", "cname2"),
                              {QStringLiteral("ccheck"), FieldDef::Boolean, 0, {}, false}});

    // These three are created without SQL, table or fields in this method.
    FD_WeekToPlanCheck = new Dataset(QStringLiteral("FD_WeekToPlanCheck"), c, this);
    FD_iPlan = new Dataset(QStringLiteral("FD_iPlan"), c, this);
    FDq = new Dataset(QStringLiteral("FDq"), c, this);

    // Visits whose customer, service content or car row is missing are left
    // out by the inner joins.
    const QString joins = QStringLiteral("from\n  (\n    (t_s inner join t_c on t_s.cid=t_c.cid)\n"
                                         "    inner join tm_n on t_s.nid=tm_n.nid\n  ) inner join "
                                         "tm_car on t_s.carid=tm_car.carid\n");

    // The visits of the one date bound to :sdate, with names from the joined tables, sorted by
    // sid.
    FDQ_Plan = new Dataset(QStringLiteral("FDQ_Plan"), c, this);
    FDQ_Plan->setSql(QStringLiteral("select\n  t_s.sid,\n  t_s.cid,\n  t_c.cname1,\n  t_c.cname2,\n"
                                    "  t_s.carid,\n  tm_car.carname1,\n  tm_car.carname2,\n"
                                    "  t_s.nid,\n  tm_n.nname1,\n  tm_n.nname2,\n  t_s.ss1,\n"
                                    "  t_s.ss2,\n  t_s.sss,\n  t_s.setc1,\n  t_s.setc2,\n"
                                    "  t_s.sstate,\n  t_s.sbath,\n  t_s.steam,\n  t_s.srfrom,\n"
                                    "  t_s.srto,\n  t_s.scancel,\n  t_s.scnote,\n  t_s.srnote,\n"
                                    "  t_s.swid,\n  t_s.swdate,\n  t_s.shand\n") +
                         joins + QStringLiteral("where t_s.sdate=:sdate"),
                     QStringLiteral("sid"));

    FDQ_PlanExistDay = new Dataset(QStringLiteral("FDQ_PlanExistDay"), c, this);
    // The days of the range on which a visit exists. substr takes the day from 'yyyy-mm-dd' text
    // and the casts drop a leading zero, so '05' becomes '5'. group by lists each day once, and
    // the integer order puts 10 after 9.
    FDQ_PlanExistDay->setSql(
        QStringLiteral(
            "select\nsd\nfrom\n(\n"
            "select CAST(CAST(substr(sdate, 9, 2) AS INTEGER) AS TEXT) as sd\n"
            "from (select distinct sdate from t_s where sdate between :sd and :ed) as d\n"
            ") as tb\ngroup by tb.sd"),
        QStringLiteral("CAST(sd AS INTEGER)"));

    FDQ_Plan_Report = new Dataset(QStringLiteral("FDQ_Plan_Report"), c, this);
    // sdate is shown with slashes while isodate keeps the hyphens for the weekday. ss1 9, ss2 5
    // and sss 45 give tm "09時05分" and ts "45分". Missing notes and car notes become empty text.
    FDQ_Plan_Report->setSql(
        QStringLiteral("select\n"
                       "  replace(t_s.sdate, '-', '/') as sdate,\n"
                       "  t_s.sdate as isodate,\n"
                       "  t_s.sid,\n  t_s.cid,\n  t_c.cname1 as cname1,\n  t_c.cname2 as cname2,\n"
                       "  t_s.carid,\n  tm_car.carname1,\n  tm_car.carname2,\n"
                       "  coalesce(tm_car.caretc1, '') as caretc1,\n"
                       "  coalesce(tm_car.caretc2, '') as caretc2,\n"
                       "  t_s.nid,\n  tm_n.nname1,\n  tm_n.nname2,\n"
                       "  t_s.ss1,\n  t_s.ss2,\n  t_s.sss,\n"
                       "  %1 || '時' || %2 || '分' as tm,\n"
                       "  %3 || '分' as ts,\n"
                       "  coalesce(t_s.setc1, '') as setc1,\n"
                       "  coalesce(t_s.setc2, '') as setc2,\n"
                       "  t_s.sstate,\n  t_s.sbath\n")
            .arg(twoDigits(QStringLiteral("t_s.ss1")), twoDigits(QStringLiteral("t_s.ss2")),
                 twoDigits(QStringLiteral("t_s.sss"))) +
        joins +
        QStringLiteral("where t_s.sdate between :sdate and :edate\n"
                       "order by t_s.sdate,t_s.ss1,t_s.ss2,t_s.sss"));
    // For each row, w is the weekday in brackets, such as (日) for a Sunday, and wd appends it to
    // the slashed date. isKuro is read when each row is computed, so the masked names follow its
    // value at that time.
    FDQ_Plan_Report->setCalcFields(
        {QStringLiteral("wd"), QStringLiteral("w"), QStringLiteral("cname1k"),
         QStringLiteral("cname2k")},
        [this](QVariantMap &row) {
            const QString w = QStringLiteral("(%1)").arg(
                weekdayName(row.value(QStringLiteral("isodate")).toString()));
            row.insert(QStringLiteral("wd"), row.value(QStringLiteral("sdate")).toString() + w);
            row.insert(QStringLiteral("w"), w);
            const QString n1 = row.value(QStringLiteral("cname1")).toString();
            const QString n2 = row.value(QStringLiteral("cname2")).toString();
            row.insert(QStringLiteral("cname1k"), isKuro ? kuromaru(n1) : n1);
            row.insert(QStringLiteral("cname2k"), isKuro ? kuromaru(n2) : n2);
        });

    // Only customers with cflag 0 are listed; the dataset has a key but no table.
    FDQ_cust_Report = new Dataset(QStringLiteral("FDQ_cust_Report"), c, this);
    FDQ_cust_Report->setSql(
        QStringLiteral("select cid,cname1,cname2,ckana,cetc1,cetc2 from t_c where cflag=0"),
        QStringLiteral("cid"));
    // With no table set, the dataset is given cid as its key only.
    FDQ_cust_Report->setTable({}, QStringLiteral("cid"));

    // A row without a start hour prints no start time (printf would make a
    // missing hour or minute 00); the minute shows only where one is held.
    QString weekly =
        QStringLiteral("select \nt_w.cid,\ntm_car.carname1,\ntm_n.nname1,\n"
                       "case when t_w.ws1 is null then '' else %1 || '時' || "
                       "case when t_w.ws2 is null then '' else %2 || '分' end end as ws,\n"
                       "t_w.wss,\n")
            .arg(twoDigits(QStringLiteral("t_w.ws1")), twoDigits(QStringLiteral("t_w.ws2")));
    // Adds seven columns, w1 to w7, each ○ where that day's flag is 1 and empty otherwise. A start
    // of ws1 8 and ws2 30 reads "08時30分"; with ws2 null it reads "08時".
    for (int d = 1; d <= 7; ++d)
        weekly += QStringLiteral("case when t_w.wno%1 = 1 then '○' else '' end as w%1,\n").arg(d);
    weekly += QStringLiteral("t_w.wetc1,\nt_w.wrule,\nt_w.wstart,\nt_w.wweeks,\nt_w.wid\nfrom \n"
                             "(t_w inner join tm_car on t_w.carid=tm_car.carid)\n"
                             "inner join tm_n on t_w.nid=tm_n.nid");
    FDQ_week_Report = new Dataset(QStringLiteral("FDQ_week_Report"), c, this);
    FDQ_week_Report->setSql(weekly, QStringLiteral("cid, wid"));
    // The weekly rows follow the current customer of FDQ_cust_Report by cid.
    FDQ_week_Report->setMaster(FDQ_cust_Report, QStringLiteral("cid"), QStringLiteral("cid"));

    DS_cust = new DatasetModel(FD_cust, this);
    DS_staff = new DatasetModel(FD_staff, this);
    DS_w = new DatasetModel(FD_w, this);
    DS_n = new DatasetModel(FD_n, this);
    DS_car = new DatasetModel(FD_car, this);
    DS_createplan = new DatasetModel(FD_createplan, this);
    // In the candidate list only the tick can be edited.
    DS_createplan->setEditableFields({QStringLiteral("ccheck")});
    DS_Plan = new DatasetModel(FD_Plan, this);
    DS_cust_Report = new DatasetModel(FDQ_cust_Report, this);
}

// Called by FD_n's before-post check when nname1 is empty, just before the post is refused.
void TDM::FD_nBeforePost() {
    reportWarning(kServiceNameEmptyMessage);
}

} // namespace kepo
