/*
 * Builds the catalogue of the three CSV files (customers, weekly patterns and visits) once, as
 * static tables indexed by CsvKind. Each stored column ties a caption to a table column and
 * exports it from the alias x. Each shown column has no table column and exports a name through
 * left joins on t_c, tm_car and tm_n. The order of the columns is the file's order, and the key is
 * the column flagged key.
 */
#include "CsvTables.h"

#include <QStringList>

namespace kepo {

namespace {

// The export reads the column on alias x, so every from clause must name its own table x.
CsvColumn stored(const QString &caption, const QString &column, CsvValue value, bool key = false) {
    return {caption, column, QStringLiteral("x.") + column, value, key};
}

// A name from another table, written so that the file reads well in a
// spreadsheet; an import passes over it.
CsvColumn shown(const QString &caption, const QString &select) {
    // An empty column is what marks a column as read-only; the import skips it.
    return {caption, QString(), select, CsvValue::Text, false};
}

// Left joins keep rows whose customer, car or service is missing; the shown name is then null.
const QString kCustomerJoins = QStringLiteral(" LEFT JOIN t_c c ON c.cid = x.cid"
                                              " LEFT JOIN tm_car car ON car.carid = x.carid"
                                              " LEFT JOIN tm_n n ON n.nid = x.nid");

CsvTable customers() {
    return {CsvKind::Customers,
            QStringLiteral("t_c"),
            QStringLiteral("顧客情報"),
            QStringLiteral("t_c x"),
            QStringLiteral("x.cid"),
            {stored(QStringLiteral("顧客番号"), QStringLiteral("cid"), CsvValue::Integer, true),
             stored(QStringLiteral("顧客名略称"), QStringLiteral("cname1"), CsvValue::Text),
             stored(QStringLiteral("顧客名"), QStringLiteral("cname2"), CsvValue::Text),
             stored(QStringLiteral("顧客名カナ"), QStringLiteral("ckana"), CsvValue::Text),
             stored(QStringLiteral("備考略"), QStringLiteral("cetc1"), CsvValue::Text),
             stored(QStringLiteral("削除フラグ"), QStringLiteral("cflag"), CsvValue::YesNo),
             stored(QStringLiteral("備考"), QStringLiteral("cetc2"), CsvValue::Text)}};
}

CsvTable weeklyPatterns() {
    // Captions for the seven day columns; the loop below gives day d (1 to 7) column wno followed
    // by d and caption days[d-1], so wno1 takes the first entry.
    static const char *const days[] = {"日", "月", "火", "水", "木", "金", "土"};
    CsvTable t{
        CsvKind::WeeklyPatterns,
        QStringLiteral("t_w"),
        QStringLiteral("週間予定"),
        QStringLiteral("t_w x") + kCustomerJoins,
        QStringLiteral("x.cid, x.wid"),
        {stored(QStringLiteral("週間予定番号"), QStringLiteral("wid"), CsvValue::Integer, true),
         stored(QStringLiteral("顧客番号"), QStringLiteral("cid"), CsvValue::Integer),
         shown(QStringLiteral("顧客名略称"), QStringLiteral("c.cname1")),
         stored(QStringLiteral("車両番号"), QStringLiteral("carid"), CsvValue::Integer),
         shown(QStringLiteral("車両"), QStringLiteral("car.carname1")),
         stored(QStringLiteral("サービス内容番号"), QStringLiteral("nid"), CsvValue::Integer),
         shown(QStringLiteral("サービス内容"), QStringLiteral("n.nname1"))}};
    // Day columns come after the shown service name and before the times, which fixes their place
    // in the file.
    for (int d = 1; d <= 7; ++d)
        t.columns << stored(QString::fromUtf8(days[d - 1]), QStringLiteral("wno%1").arg(d),
                            CsvValue::YesNo);
    t.columns << stored(QStringLiteral("開始時"), QStringLiteral("ws1"), CsvValue::Integer)
              << stored(QStringLiteral("開始分"), QStringLiteral("ws2"), CsvValue::Integer)
              << stored(QStringLiteral("サービス提供時間"), QStringLiteral("wss"),
                        CsvValue::Integer)
              << stored(QStringLiteral("備考略"), QStringLiteral("wetc1"), CsvValue::Text)
              << stored(QStringLiteral("備考"), QStringLiteral("wetc2"), CsvValue::Text);
    return t;
}

// Visits sort by date, start hour, start minute, car, then number.
CsvTable visits() {
    return {CsvKind::Visits,
            QStringLiteral("t_s"),
            QStringLiteral("訪問予定"),
            QStringLiteral("t_s x") + kCustomerJoins,
            QStringLiteral("x.sdate, x.ss1, x.ss2, x.carid, x.sid"),
            {stored(QStringLiteral("予定番号"), QStringLiteral("sid"), CsvValue::Integer, true),
             stored(QStringLiteral("日付"), QStringLiteral("sdate"), CsvValue::Date),
             stored(QStringLiteral("顧客番号"), QStringLiteral("cid"), CsvValue::Integer),
             shown(QStringLiteral("顧客名略称"), QStringLiteral("c.cname1")),
             stored(QStringLiteral("車両番号"), QStringLiteral("carid"), CsvValue::Integer),
             shown(QStringLiteral("車両"), QStringLiteral("car.carname1")),
             stored(QStringLiteral("サービス内容番号"), QStringLiteral("nid"), CsvValue::Integer),
             shown(QStringLiteral("サービス内容"), QStringLiteral("n.nname1")),
             stored(QStringLiteral("開始時"), QStringLiteral("ss1"), CsvValue::Integer),
             stored(QStringLiteral("開始分"), QStringLiteral("ss2"), CsvValue::Integer),
             stored(QStringLiteral("サービス提供時間"), QStringLiteral("sss"), CsvValue::Integer),
             stored(QStringLiteral("備考略"), QStringLiteral("setc1"), CsvValue::Text),
             stored(QStringLiteral("備考"), QStringLiteral("setc2"), CsvValue::Text)}};
}

} // namespace

// Returns the first column flagged key, or null if none; each table built here flags exactly one.
const CsvColumn *CsvTable::keyColumn() const {
    for (const CsvColumn &c : columns)
        if (c.key)
            return &c;
    return nullptr;
}

// Captions of every column, shown ones included, in file order.
QStringList CsvTable::captions() const {
    QStringList list;
    for (const CsvColumn &c : columns)
        list << c.caption;
    return list;
}

// Built on first use; the array must follow CsvKind's order, since the kind's value is the index.
const CsvTable &csvTable(CsvKind kind) {
    static const CsvTable tables[] = {customers(), weeklyPatterns(), visits()};
    return tables[int(kind)];
}

} // namespace kepo
