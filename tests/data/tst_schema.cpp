// The template database: its rows, counters, defaults and the refusals of
// the store.
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Each slot builds its own TestDb and reads the store through scalar and exec, so every check
// below assumes the database starts as the template with no rows added by the program.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void templateRowsAndCounters();
    void refusals_data();
    void refusals();
    void storeDefaults();
    void textRoundTrips();
    void fileSettings();
};

// Checks that the working tables start empty and the master tables start filled, then which ids
// the store hands out next for each table.
void TestSchema::templateRowsAndCounters() {
    TestDb db;
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from t_w").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from t_s").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from tm_car").toInt(), 11);
    QCOMPARE(db.scalar("select count(*) from tm_n").toInt(), 3);
    // The five office fields are joined with '|' so that one comparison covers the whole row,
    // including the default time of 45.
    QCOMPARE(db.scalar("select jname || '|' || jadd || '|' || jtel || '|' || jfax || '|' || jtime "
                       "from t_j where jid = 1")
                 .toString(),
             QString("事業所名|事業所住所|00-0000-0000|00-0000-0000|45"));
    QCOMPARE(db.scalar("select group_concat(nname1 || '/' || nname2, ',') from tm_n").toString(),
             QString("入浴/訪問入浴,清拭/清拭,訪問/訪問"));
    QCOMPARE(db.scalar("select carname1 from tm_car where carid = 10").toString(),
             QString("入浴車両１０"));
    // The two fields are joined with no separator, so the expected text is both values back to
    // back.
    QCOMPARE(db.scalar("select carname2 || caretc1 from tm_car where carid = 11").toString(),
             QString("未割り当て未割り当"));
    QCOMPARE(db.scalar("select count(*) from tm_car where caretc2 is not null").toInt(), 0);

    // The next numbers the store hands out.
    QCOMPARE(db.addCustomer("山田", "山田太郎"), 1);
    QCOMPARE(db.exec("insert into t_w (cid) values (1)").lastInsertId().toInt(), 1);
    QCOMPARE(db.addVisit(QDate(2024, 2, 1), 1), 1);
    // The office table holds one row with id 1, so the next id is 2.
    QCOMPARE(db.exec("insert into t_j (jname) values ('x')").lastInsertId().toInt(), 2);
    QCOMPARE(db.exec("insert into tm_car (carname1) values ('x')").lastInsertId().toInt(), 12);
    // tm_n holds three rows yet the next id is 5: the counter stands past the row count, so a new
    // id is not simply count plus one.
    QCOMPARE(db.exec("insert into tm_n (nname1) values ('x')").lastInsertId().toInt(), 5);
}

// Each row gives a statement, its positional bind values and the table whose row count must stay
// the same after the store refuses it.
void TestSchema::refusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("table");
    // Binds the short name, the full name and the note in that order; a default-constructed
    // QVariant binds SQL NULL.
    const QString c = "insert into t_c (cname1, cname2, cetc2) values (?,?,?)";
    // Five characters are refused, while two-character names are accepted in other rows, so the
    // short name's limit lies between two and four.
    QTest::newRow("short name 5 chars") << c << QVariantList{"山田太郎花", "山田", {}} << "t_c";
    QTest::newRow("empty short name") << c << QVariantList{"", "山田", {}} << "t_c";
    QTest::newRow("null full name") << c << QVariantList{"山田", {}, {}} << "t_c";
    // Twenty-one characters are refused, so the note holds at most twenty.
    QTest::newRow("note 21 chars") << c << QVariantList{"山田", "山田", QString(21, 'x')} << "t_c";
    QTest::newRow("visit short note 5 chars")
        << "insert into t_s (sdate, cid, setc1) values ('2024-02-01', 1, 'abcde')" << QVariantList{}
        << "t_s";
    // The visit has a date but no customer, and that alone makes the store refuse it;
    // storeDefaults shows that a missing date is filled in.
    QTest::newRow("visit without customer")
        << "insert into t_s (sdate) values ('2024-02-01')" << QVariantList{} << "t_s";
    // Only the ISO form with dashes passes, as '2024-02-01' does in other statements.
    QTest::newRow("visit date not a date")
        << "insert into t_s (sdate, cid) values ('2024/02/01', 1)" << QVariantList{} << "t_s";
    QTest::newRow("empty office name")
        << "update t_j set jname = '' where jid = 1" << QVariantList{} << "t_j";
    QTest::newRow("empty car name")
        << "update tm_car set carname1 = '' where carid = 1" << QVariantList{} << "tm_car";
    QTest::newRow("car name 7 chars")
        << "update tm_car set carname1 = '1234567' where carid = 1" << QVariantList{} << "tm_car";
    QTest::newRow("empty service name")
        << "update tm_n set nname1 = '' where nid = 1" << QVariantList{} << "tm_n";
    // cflag takes only yes or no; storeDefaults shows its default is 0.
    QTest::newRow("flag not yes/no")
        << "insert into t_c (cname1, cname2, cflag) values ('a', 'b', 2)" << QVariantList{}
        << "t_c";
}

// Runs one row of refusals_data on the program's own connection and proves the refusal came from
// the store and left the table as it was.
void TestSchema::refusals() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, table);
    TestDb db;
    const int rowsBefore = db.scalar(QString("select count(*) from %1").arg(table)).toInt();
    QSqlQuery q(db.dm()->FDConnection1.database());
    // A statement that cannot be prepared fails the case here instead of passing as a refusal.
    QVERIFY(q.prepare(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(!q.exec(), "the store accepted a row it must refuse");
    // The refusal must carry the database's own message text.
    QVERIFY(!q.lastError().databaseText().isEmpty());
    QCOMPARE(db.scalar(QString("select count(*) from %1").arg(table)).toInt(), rowsBefore);
    // The t_j rows are updates, which never change the row count, so the office name is also
    // checked to be the template's.
    if (table == "t_j")
        QCOMPARE(db.scalar("select jname from t_j").toString(), QString("事業所名"));
}

// Inserts rows that name only their required columns and reads back what the store filled in.
void TestSchema::storeDefaults() {
    TestDb db;
    db.exec("insert into t_c (cname1, cname2) values ('a', 'b')");
    QCOMPARE(db.scalar("select cflag from t_c").toInt(), 0);
    db.exec("insert into t_createplan (cid, cname1, cname2) values (1, 'a', 'b')");
    QCOMPARE(db.scalar("select ccheck from t_createplan").toInt(), 1);
    db.exec("insert into t_w (cid) values (1)");
    // wno1 and wno7 are joined with no comma, so the trailing "00" means both are 0; the default
    // car is 11.
    QCOMPARE(
        db.scalar("select carid || ',' || nid || ',' || ws1 || ',' || ws2 || ',' || wss || ',' "
                  "|| wno1 || wno7 from t_w")
            .toString(),
        QString("11,0,8,0,45,00"));
    db.exec("insert into t_s (cid) values (1)");
    // The visit's date defaults to today in ISO form, and its service defaults to 1 where t_w's
    // defaults to 0.
    QCOMPARE(db.scalar("select sdate || ',' || carid || ',' || nid || ',' || ss1 || ',' || ss2 || "
                       "',' || sss from t_s")
                 .toString(),
             QDate::currentDate().toString(Qt::ISODate) + ",11,1,8,0,45");
}

// The name holds a single quote, a double quote and a character outside the Basic Multilingual
// Plane; it goes in through addCustomer and comes back through a bound parameter unchanged.
void TestSchema::textRoundTrips() {
    TestDb db;
    const QString name = "O'Hara\"😀";
    const int cid = db.addCustomer("山田", name, "ヤマダ");
    QCOMPARE(db.scalar("select cname2 from t_c where cid = ?", {cid}).toString(), name);
}

// The file uses a rollback journal that is deleted after each transaction, full syncing, and an
// index on the visit date.
void TestSchema::fileSettings() {
    TestDb db;
    QCOMPARE(db.scalar("pragma journal_mode").toString(), QString("delete"));
    QCOMPARE(db.scalar("pragma synchronous").toInt(), 2); // FULL
    QCOMPARE(db.scalar("select count(*) from sqlite_master where type = 'index' and name = "
                       "'t_s_sdate'")
                 .toInt(),
             1);
    // No collation of the program is declared in the file: any SQLite tool can write it.
    QCOMPARE(db.scalar("select count(*) from sqlite_master where sql like '%collate%'").toInt(), 0);
}

// Builds main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
