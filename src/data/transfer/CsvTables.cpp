#include "CsvTables.h"

#include "data/store/VisitResultRules.h"

#include <QStringList>

namespace kepo {

namespace {

CsvColumn stored(const char *table, const char *column) {
    const ColumnRule *rule = columnRule(QLatin1String(table), QLatin1String(column));
    Q_ASSERT(rule);
    return {rule->caption, rule, QStringLiteral("x.") + rule->column};
}

// A name from another table, written so that the file reads well in a
// spreadsheet; an import passes over it.
CsvColumn shown(const QString &caption, const QString &select) {
    return {caption, nullptr, select};
}

const QString kCustomerJoins = QStringLiteral(" LEFT JOIN t_c c ON c.cid = x.cid"
                                              " LEFT JOIN tm_car car ON car.carid = x.carid"
                                              " LEFT JOIN tm_n n ON n.nid = x.nid");

CsvTable customers() {
    CsvTable t{CsvKind::Customers,
               QStringLiteral("t_c"),
               QStringLiteral("顧客情報"),
               QStringLiteral("t_c x"),
               QStringLiteral("x.cid"),
               true,
               {}};
    for (const char *c : {"cid", "cname1", "cname2", "ckana", "cetc1", "cflag", "cetc2", "ccare",
                          "cdoctor", "cdoctordate", "czip", "cadd1", "cadd2", "ctel", "cemname",
                          "cemrel", "cemtel", "cpark", "cbath", "cwater", "ccaution", "ccmoffice",
                          "ccmname", "ccmtel", "ccmfax", "clat", "clng"})
        t.columns << stored("t_c", c);
    return t;
}

CsvTable weeklyPatterns() {
    CsvTable t{CsvKind::WeeklyPatterns,
               QStringLiteral("t_w"),
               QStringLiteral("週間予定"),
               QStringLiteral("t_w x") + kCustomerJoins,
               QStringLiteral("x.cid, x.wid"),
               true,
               {stored("t_w", "wid"), stored("t_w", "cid"),
                shown(QStringLiteral("顧客名略称"), QStringLiteral("c.cname1")),
                stored("t_w", "carid"),
                shown(QStringLiteral("車両"), QStringLiteral("car.carname1")), stored("t_w", "nid"),
                shown(QStringLiteral("サービス内容"), QStringLiteral("n.nname1"))}};
    for (const char *c : {"wno1", "wno2", "wno3", "wno4", "wno5", "wno6", "wno7", "ws1", "ws2",
                          "wss", "wetc1", "wetc2", "wrule", "wstart", "wweeks"})
        t.columns << stored("t_w", c);
    return t;
}

void addResultColumns(CsvTable &t) {
    for (const QString &c : visitResultColumns())
        t.columns << stored("t_s", c.toLatin1().constData());
}

// Visits are written for reading (and for other programs), with their
// results; they are made by the month's expansion and the day board, not
// read back from a file (the results file reads their results).
CsvTable visits() {
    CsvTable t{CsvKind::Visits,
               QStringLiteral("t_s"),
               QStringLiteral("訪問予定"),
               QStringLiteral("t_s x") + kCustomerJoins,
               QStringLiteral("x.sdate, x.ss1, x.ss2, x.carid, x.sid"),
               false,
               {stored("t_s", "sid"), stored("t_s", "sdate"), stored("t_s", "cid"),
                shown(QStringLiteral("顧客名略称"), QStringLiteral("c.cname1")),
                stored("t_s", "carid"),
                shown(QStringLiteral("車両"), QStringLiteral("car.carname1")), stored("t_s", "nid"),
                shown(QStringLiteral("サービス内容"), QStringLiteral("n.nname1"))}};
    for (const char *c : {"ss1", "ss2", "sss", "setc1", "setc2"})
        t.columns << stored("t_s", c);
    addResultColumns(t);
    t.dateColumn = QStringLiteral("x.sdate");
    return t;
}

// What happened at the visits of a date range (for an office that keeps its
// results on paper first): the visits' file without the plan's own columns.
// A row meets its visit by 予定番号, else by date, customer and start, and
// changes the result only, never the plan or the expansion's mark. A
// visits' file reads as one (its plan passed over).
CsvTable results() {
    CsvTable t = visits();
    t.kind = CsvKind::Results;
    t.title = QStringLiteral("実績");
    t.importable = true;
    static const QStringList kFinds = {QStringLiteral("sdate"), QStringLiteral("cid"),
                                       QStringLiteral("ss1"), QStringLiteral("ss2")};
    const QStringList &result = visitResultColumns();
    QList<CsvColumn> columns;
    for (CsvColumn c : std::as_const(t.columns)) {
        const QString column = c.rule ? c.rule->column : QString();
        c.finds = kFinds.contains(column);
        if (!c.isStored() || c.isKey() || c.finds || result.contains(column))
            columns << c;
        else
            t.passedOver << c.caption; // the plan: read, never written
    }
    t.columns = columns;
    return t;
}

CsvTable staff() {
    CsvTable t{CsvKind::Staff,
               QStringLiteral("t_staff"),
               QStringLiteral("スタッフ"),
               QStringLiteral("t_staff x"),
               QStringLiteral("x.stid"),
               true,
               {},
               {}};
    for (const char *c :
         {"stid", "stname", "stkana", "stjob", "stdrive", "stactive", "stdaysoff", "stnote"})
        t.columns << stored("t_staff", c);
    return t;
}

// Who rode each car on each day of a date range, with the car's and the
// person's names for reading.
CsvTable crews() {
    return {CsvKind::Crews,
            QStringLiteral("t_crew"),
            QStringLiteral("乗務"),
            QStringLiteral("t_crew x LEFT JOIN tm_car car ON car.carid = x.carid"
                           " LEFT JOIN t_staff st ON st.stid = x.stid"),
            QStringLiteral("x.crdate, x.carid, x.crid"),
            true,
            {stored("t_crew", "crid"), stored("t_crew", "crdate"), stored("t_crew", "carid"),
             shown(QStringLiteral("車両"), QStringLiteral("car.carname1")),
             stored("t_crew", "stid"), shown(QStringLiteral("氏名"), QStringLiteral("st.stname")),
             stored("t_crew", "crfrom"), stored("t_crew", "crto")},
            QStringLiteral("x.crdate")};
}

} // namespace

const CsvColumn *CsvTable::keyColumn() const {
    for (const CsvColumn &c : columns)
        if (c.isKey())
            return &c;
    return nullptr;
}

QStringList CsvTable::captions() const {
    QStringList list;
    for (const CsvColumn &c : columns)
        list << c.caption;
    return list;
}

const CsvColumn *CsvTable::column(const QString &caption) const {
    for (const CsvColumn &c : columns)
        if (c.caption == caption)
            return &c;
    return nullptr;
}

const CsvTable &csvTable(CsvKind kind) {
    static const CsvTable tables[] = {customers(), weeklyPatterns(), visits(),
                                      staff(),     crews(),          results()};
    return tables[int(kind)];
}

} // namespace kepo
