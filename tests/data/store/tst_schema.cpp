// The template database: its rows, counters, defaults and the refusals of
// the store.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/store/ColumnCatalogue.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/StoreErrors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void templateRowsAndCounters();
    void refusals_data();
    void refusals();
    void acceptedEdges_data();
    void acceptedEdges();
    void calendarRefusals_data();
    void calendarRefusals();
    void cardRefusals_data();
    void cardRefusals();
    void storeDefaults();
    void textRoundTrips();
    void fileSettings();
    void serverRulesHaveTheFilesNames();
    void theCatalogueSaysWhatTheStoreKeeps();
    void aNulTheServerCannotHoldIsToldAsSuch();
    void aFullKeyCounterIsToldAsSuch();
};

void TestSchema::templateRowsAndCounters() {
    TestDb db;
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from t_w").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from t_s").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from tm_car").toInt(), 11);
    QCOMPARE(db.scalar("select count(*) from tm_n").toInt(), 3);
    QCOMPARE(db.scalar("select jname || '|' || jadd || '|' || jtel || '|' || jfax || '|' || jtime "
                       "from t_j where jid = 1")
                 .toString(),
             QString("事業所名|事業所住所|00-0000-0000|00-0000-0000|45"));
    QCOMPARE(db.joined("select nname1 || '/' || nname2 from tm_n order by nid"),
             QString("入浴/訪問入浴,清拭/清拭,訪問/訪問"));
    QCOMPARE(db.scalar("select carname1 from tm_car where carid = 10").toString(),
             QString("入浴車両１０"));
    QCOMPARE(db.scalar("select carname2 || caretc1 from tm_car where carid = 11").toString(),
             QString("未割り当て未割り当"));
    QCOMPARE(db.scalar("select count(*) from tm_car where caretc2 is not null").toInt(), 0);

    // The next numbers the store hands out.
    QCOMPARE(db.addCustomer("山田", "山田太郎"), 1);
    QCOMPARE(db.scalar("insert into t_w (cid) values (1) returning wid").toInt(), 1);
    QCOMPARE(db.addVisit(QDate(2024, 2, 1), 1), 1);
    QCOMPARE(db.scalar("insert into t_j (jname) values ('x') returning jid").toInt(), 2);
    QCOMPARE(db.scalar("insert into tm_car (carname1) values ('x') returning carid").toInt(), 12);
    QCOMPARE(db.scalar("insert into tm_n (nname1) values ('x') returning nid").toInt(), 5);
}

void TestSchema::refusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("table");
    const QString c = "insert into t_c (cname1, cname2, cetc2) values (?,?,?)";
    QTest::newRow("short name 5 chars") << c << QVariantList{"山田太郎花", "山田", {}} << "t_c";
    QTest::newRow("empty short name") << c << QVariantList{"", "山田", {}} << "t_c";
    QTest::newRow("null full name") << c << QVariantList{"山田", {}, {}} << "t_c";
    QTest::newRow("note 21 chars") << c << QVariantList{"山田", "山田", QString(21, 'x')} << "t_c";
    QTest::newRow("visit short note 5 chars")
        << "insert into t_s (sdate, cid, setc1) values ('2024-02-01', 1, 'abcde')" << QVariantList{}
        << "t_s";
    QTest::newRow("visit without customer")
        << "insert into t_s (sdate) values ('2024-02-01')" << QVariantList{} << "t_s";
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
    const QString v = "insert into t_s (sdate, cid, carid, ss1) values (?, ?, ?, ?)";
    QTest::newRow("month 13") << v << QVariantList{"2016-13-31", 1, 1, 9} << "t_s";
    QTest::newRow("30 February") << v << QVariantList{"2016-02-30", 1, 1, 9} << "t_s";
    QTest::newRow("29 February of 2015") << v << QVariantList{"2015-02-29", 1, 1, 9} << "t_s";
    QTest::newRow("date without leading zero") << v << QVariantList{"2016-2-01", 1, 1, 9} << "t_s";
    QTest::newRow("date with time") << v << QVariantList{"2016-02-01 10:00", 1, 1, 9} << "t_s";
    QTest::newRow("customer as text") << v << QVariantList{"2016-02-01", "abc", 1, 9} << "t_s";
    QTest::newRow("car past 32 bits")
        << v << QVariantList{"2016-02-01", 1, Q_INT64_C(4294967296), 9} << "t_s";
    QTest::newRow("hour with a fraction") << v << QVariantList{"2016-02-01", 1, 1, 9.5} << "t_s";
    QTest::newRow("weekly duration as text")
        << "insert into t_w (cid, wss) values (1, 'abc')" << QVariantList{} << "t_w";
    QTest::newRow("office duration past 32 bits")
        << "update t_j set jtime = 2147483648 where jid = 1" << QVariantList{} << "t_j";
    QTest::newRow("customer number past 32 bits")
        << "insert into t_c (cid, cname1, cname2) values (4294967297, 'a', 'b')" << QVariantList{}
        << "t_c";
    QTest::newRow("service number as text")
        << "update tm_n set netcn1 = 'x' where nid = 1" << QVariantList{} << "tm_n";
    QTest::newRow("flag not yes/no")
        << "insert into t_c (cname1, cname2, cflag) values ('a', 'b', 2)" << QVariantList{}
        << "t_c";
}

void TestSchema::refusals() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, table);
    TestDb db;
    const int rowsBefore = db.scalar(QString("select count(*) from %1").arg(table)).toInt();
    const bool server = db.dm()->FDConnection1.isServer();
    if (server && QByteArray(QTest::currentDataTag()) == "hour with a fraction")
        QSKIP("a server's whole-number column rounds a fraction another tool writes; "
              "the program never writes one");
    QSqlQuery q(db.dm()->FDConnection1.database());
    // A server refuses text in a number column already when the statement
    // is prepared; the file when it runs.
    const bool prepared = q.prepare(sql);
    QVERIFY(prepared || server);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(!prepared || !q.exec(), "the store accepted a row it must refuse");
    QVERIFY(!q.lastError().databaseText().isEmpty());
    QCOMPARE(db.scalar(QString("select count(*) from %1").arg(table)).toInt(), rowsBefore);
    if (table == "t_j")
        QCOMPARE(db.scalar("select jname from t_j").toString(), QString("事業所名"));
}

void TestSchema::acceptedEdges_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("29 February of a leap year") << QVariantList{"2016-02-29", 1, 9};
    QTest::newRow("31 December") << QVariantList{"2016-12-31", 1, 9};
    QTest::newRow("largest 32-bit number") << QVariantList{"2016-01-01", 2147483647, 9};
    QTest::newRow("smallest 32-bit number") << QVariantList{"2016-01-01", -2147483648LL, 9};
    QTest::newRow("digits as text") << QVariantList{"2016-01-01", "12", "9"};
}

// What the program writes passes the rules (the store turns digit text into
// a number before it checks).
void TestSchema::acceptedEdges() {
    QFETCH(QVariantList, values);
    TestDb db;
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    QSqlQuery q(db.dm()->FDConnection1.database());
    QVERIFY(q.prepare("insert into t_s (sdate, cid, ss1) values (?, ?, ?)"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QCOMPARE(db.scalar("select sdate from t_s").toString(), values.at(0).toString());
    if (!db.dm()->FDConnection1.isServer()) // a server's column holds whole numbers only
        QCOMPARE(db.scalar("select typeof(cid) from t_s").toString(), QString("integer"));
    QCOMPARE(db.scalar("select cid from t_s").toLongLong(), values.at(1).toLongLong());
}

// The office calendar's tables refuse what the windows never write, and the
// user reads why in Japanese.
void TestSchema::calendarRefusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    const QString range = "insert into t_closedrange (rfrom, rto) values ";
    QTest::newRow("range 13th month") << range + "('13-01', '01-03')"
                                      << "「休業の始まり」の月日が正しくありません。";
    QTest::newRow("range 31 April") << range + "('12-29', '04-31')"
                                    << "「休業の終わり」の月日が正しくありません。";
    QTest::newRow("range without leading zero") << range + "('1-03', '01-05')"
                                                << "「休業の始まり」の月日が正しくありません。";
    QTest::newRow("range with a year") << range + "('2027-01-03', '01-05')"
                                       << "「休業の始まり」の月日が正しくありません。";
    QTest::newRow("range without end") << range + "('12-29', null)"
                                       << "「休業の終わり」を入力してください。";
    QTest::newRow("range note 21 chars")
        << "insert into t_closedrange (rfrom, rto, rnote) values ('12-29', '01-03', '" +
               QString(21, 'x') + "')"
        << "「備考」に入力できるのは20文字までです。";
    QTest::newRow("closed date twice")
        << "insert into t_closeddate (ddate) values ('2027-05-06'), ('2027-05-06')"
        << "その「休業日」は既に登録されています。";
    QTest::newRow("closed date not a date")
        << "insert into t_closeddate (ddate) values ('2027-02-29')"
        << "「休業日」の日付が正しくありません。";
    QTest::newRow("pause ends before it starts")
        << "insert into t_pause (cid, pfrom, pto) values (1, '2027-01-10', '2027-01-09')"
        << "「休止の終了日」を「休止の開始日」より前にはできません。";
    QTest::newRow("pause without start") << "insert into t_pause (cid, pfrom) values (1, null)"
                                         << "「休止の開始日」を入力してください。";
    QTest::newRow("second settings row") << "insert into t_jcal (jid) values (2)"
                                         << "この設定は1行だけです。";
    QTest::newRow("holiday switch 2")
        << "update t_jcal set jholiday = 2"
        << "「祝日は休業日とする」は「はい」か「いいえ」のどちらかです。";
    QTest::newRow("week rule 3") << "insert into t_w (cid, wrule) values (1, 3)"
                                 << "「週の指定」の値が正しくありません。";
    QTest::newRow("weeks of the month 32") << "insert into t_w (cid, wweeks) values (1, 32)"
                                           << "「第何週」の値が正しくありません。";
    QTest::newRow("every other week from no day")
        << "insert into t_w (cid, wstart) values (1, '2027-02-30')"
        << "「隔週の開始日」の日付が正しくありません。";
    QTest::newRow("leave ends before it starts")
        << "insert into t_leave (stid, lfrom, lto) values (1, '2027-01-10', '2027-01-09')"
        << "「休暇の終了日」を「休暇の開始日」より前にはできません。";
    QTest::newRow("a crew that ends as it starts")
        << "insert into t_crew (crdate, carid, stid, crfrom, crto) "
           "values ('2027-01-13', 1, 1, 600, 600)"
        << "「乗務の終了」は「乗務の開始」より後にしてください。";
    QTest::newRow("job 4") << "insert into t_staff (stname, stjob) values ('青木', 4)"
                           << "「職種」には 0 から 3 までの整数を入れてください。";
    QTest::newRow("a cancellation without its reason")
        << "insert into t_s (sdate, cid, sstate) values ('2027-01-13', 1, 2)"
        << "「中止理由」を入力してください。";
    QTest::newRow("the reason その他 without its text")
        << "insert into t_s (sdate, cid, sstate, scancel, scnote) "
           "values ('2027-01-13', 1, 2, 5, '')"
        << "「その他の中止理由」を入力してください。";
    QTest::newRow("a result that ends as it starts")
        << "insert into t_s (sdate, cid, srfrom, srto) values ('2027-01-13', 1, 600, 600)"
        << "「実績終了」は「実績開始」より後にしてください。";
    QTest::newRow("reason 6") << "insert into t_s (sdate, cid, scancel) values ('2027-01-13', 1, 6)"
                              << "「中止理由」には 0 から 5 までの整数を入れてください。";
    QTest::newRow("service kind 3") << "insert into tm_n (nname1, nkind) values ('新', 3)"
                                    << "「種類」には 0 から 2 までの整数を入れてください。";
    QTest::newRow("care level 8") << "insert into t_c (cname1, cname2, ccare) values ('a', 'b', 8)"
                                  << "「要介護度」には 0 から 7 までの整数を入れてください。";
}

void TestSchema::calendarRefusals() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    QSqlQuery q(db.dm()->FDConnection1.database());
    QVERIFY2(!q.exec(sql), "the store accepted a row it must refuse");
    QCOMPARE(kepo::describeRefusedRow(q.lastError()), message);
    for (const char *t : {"t_closedrange", "t_closeddate", "t_pause"})
        QCOMPARE(db.scalar(QString("select count(*) from %1").arg(t)).toInt(), 0);
    QCOMPARE(db.scalar("select count(*) || '' || max(jholiday) from t_jcal").toString(), QString("10"));
}

// The customer's card and the office's position and travel factors: each
// rule refuses its row, told in Japanese, and nothing is stored.
void TestSchema::cardRefusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    const QString customer = "insert into t_c (cname1, cname2, %1) values ('山田', '山田太郎', %2)";
    const QString postcode = "「郵便番号」は 123-4567 の形で入れてください。";
    const QString both = "「緯度」と「経度」は、両方とも入れるか両方とも空にしてください。";
    QTest::newRow("postcode without its hyphen") << customer.arg("czip", "'1234567'") << postcode;
    QTest::newRow("postcode in wide digits") << customer.arg("czip", "'１２３-４５６７'") << postcode;
    QTest::newRow("postcode one digit long") << customer.arg("czip", "'123-45678'") << postcode;
    QTest::newRow("postcode hyphen misplaced") << customer.arg("czip", "'1234-567'") << postcode;
    QTest::newRow("postcode of letters") << customer.arg("czip", "'abc-defg'") << postcode;
    const QList<std::tuple<const char *, const char *, int>> widths = {
        {"cadd1", "住所1", 40},          {"cadd2", "住所2", 40},
        {"ctel", "電話番号", 20},        {"cemname", "緊急連絡先氏名", 20},
        {"cemrel", "緊急連絡先続柄", 10}, {"cemtel", "緊急連絡先電話番号", 20},
        {"cpark", "駐車場所", 100},      {"cbath", "浴槽の設置場所・搬入経路", 200},
        {"cwater", "給排水", 200},       {"ccaution", "注意事項", 1000},
        {"ccmoffice", "ケアマネジャー事業所", 40}, {"ccmname", "ケアマネジャー担当者", 20},
        {"ccmtel", "ケアマネジャー電話番号", 20},  {"ccmfax", "ケアマネジャーFAX番号", 20}};
    for (const auto &[column, caption, width] : widths)
        QTest::newRow(qPrintable(QString("%1 of %2 characters").arg(column).arg(width + 1)))
            << customer.arg(column, "'" + QString(width + 1, QChar(u'様')) + "'")
            << QString("「%1」に入力できるのは%2文字までです。").arg(caption).arg(width);
    QTest::newRow("latitude without longitude") << customer.arg("clat", "35.68") << both;
    QTest::newRow("longitude without latitude") << customer.arg("clng", "139.77") << both;
    QTest::newRow("latitude past the pole")
        << customer.arg("clat, clng", "90.5, 139.77")
        << "「緯度」には -90 から 90 までの数を入れてください。";
    QTest::newRow("latitude past the south pole")
        << customer.arg("clat, clng", "-90.01, 139.77")
        << "「緯度」には -90 から 90 までの数を入れてください。";
    QTest::newRow("longitude past the date line")
        << customer.arg("clat, clng", "35.68, -180.01")
        << "「経度」には -180 から 180 までの数を入れてください。";
    QTest::newRow("longitude 181") << customer.arg("clat, clng", "35.68, 181")
                                   << "「経度」には -180 から 180 までの数を入れてください。";
    QTest::newRow("office latitude alone")
        << "update t_j set jlat = 35.68"
        << "「事業所の緯度」と「事業所の経度」は、両方とも入れるか両方とも空にしてください。";
    QTest::newRow("office longitude alone")
        << "update t_j set jlng = 139.77"
        << "「事業所の緯度」と「事業所の経度」は、両方とも入れるか両方とも空にしてください。";
    QTest::newRow("office latitude 91")
        << "update t_j set jlat = 91, jlng = 139.77"
        << "「事業所の緯度」には -90 から 90 までの数を入れてください。";
    QTest::newRow("office longitude -181")
        << "update t_j set jlat = 35.68, jlng = -181"
        << "「事業所の経度」には -180 から 180 までの数を入れてください。";
    QTest::newRow("road factor under 1") << "update t_j set jroad = 0.99"
                                         << "「道のりの係数」には 1 から 3 までの数を入れてください。";
    QTest::newRow("road factor over 3") << "update t_j set jroad = 3.01"
                                        << "「道のりの係数」には 1 から 3 までの数を入れてください。";
    QTest::newRow("road factor empty") << "update t_j set jroad = null"
                                       << "「道のりの係数」を入力してください。";
    QTest::newRow("speed 4") << "update t_j set jspeed = 4"
                             << "「平均速度（km/h）」には 5 から 80 までの整数を入れてください。";
    QTest::newRow("speed 81") << "update t_j set jspeed = 81"
                              << "「平均速度（km/h）」には 5 から 80 までの整数を入れてください。";
    QTest::newRow("speed empty") << "update t_j set jspeed = null"
                                 << "「平均速度（km/h）」を入力してください。";
}

void TestSchema::cardRefusals() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    QSqlQuery q(db.dm()->FDConnection1.database());
    QVERIFY2(!q.exec(sql), "the store accepted a row it must refuse");
    QCOMPARE(kepo::describeRefusedRow(q.lastError()), message);
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) || ' ' || coalesce(max(jlat), -1) || ' ' || "
                       "coalesce(max(jlng), -1) || ' ' || max(jspeed) from t_j")
                 .toString(),
             QString("1 -1 -1 25"));
    QCOMPARE(db.scalar("select max(jroad) from t_j").toDouble(), 1.3);
}

void TestSchema::storeDefaults() {
    TestDb db;
    db.exec("insert into t_c (cname1, cname2) values ('a', 'b')");
    QCOMPARE(db.scalar("select cflag from t_c").toInt(), 0);
    db.exec("insert into t_createplan (cid, cname1, cname2) values (1, 'a', 'b')");
    QCOMPARE(db.scalar("select ccheck from t_createplan").toInt(), 1);
    db.exec("insert into t_w (cid) values (1)");
    QCOMPARE(
        db.scalar("select carid || ',' || nid || ',' || ws1 || ',' || ws2 || ',' || wss || ',' "
                  "|| wno1 || wno7 from t_w")
            .toString(),
        QString("11,0,8,0,45,00"));
    // A new weekly row visits every week.
    QCOMPARE(db.scalar("select wrule || ',' || coalesce(wstart, '-') || ',' || wweeks from t_w")
                 .toString(),
             QString("0,-,0"));
    db.exec("insert into t_s (cid) values (1)");
    QCOMPARE(db.scalar("select sdate || ',' || carid || ',' || nid || ',' || ss1 || ',' || ss2 || "
                       "',' || sss from t_s")
                 .toString(),
             QDate::currentDate().toString(Qt::ISODate) + ",11,1,8,0,45");
}

void TestSchema::textRoundTrips() {
    TestDb db;
    const QString name = "O'Hara\"😀";
    const int cid = db.addCustomer("山田", name, "ヤマダ");
    QCOMPARE(db.scalar("select cname2 from t_c where cid = ?", {cid}).toString(), name);
}

void TestSchema::fileSettings() {
    TestDb db;
    if (db.dm()->FDConnection1.isServer())
        QSKIP("a server keeps its own settings");
    QCOMPARE(db.scalar("pragma journal_mode").toString(), QString("delete"));
    QCOMPARE(db.scalar("pragma synchronous").toInt(), 2); // FULL
    QCOMPARE(db.scalar("select count(*) from sqlite_master where type = 'index' and name = "
                       "'t_s_sdate'")
                 .toInt(),
             1);
    // No collation of the program is declared in the file: any SQLite tool can write it.
    QCOMPARE(db.scalar("select count(*) from sqlite_master where sql like '%collate%'").toInt(), 0);
}

// A refusal reads the same on both stores only if every rule has the same
// name: the rules of the server's database (or, on the file, of the
// server's template) against the file's template.
void TestSchema::serverRulesHaveTheFilesNames() {
    TestDb db;
    static const QRegularExpression named(QStringLiteral("CONSTRAINT (\\w+)"));
    auto namesIn = [](const QString &sql) {
        QSet<QString> names;
        for (const QRegularExpressionMatch &m : named.globalMatch(sql))
            names << m.captured(1);
        return names;
    };
    const QSet<QString> file = namesIn(kepo::templateSchemaSql());
    QVERIFY(file.contains("cetc2_max_20") && file.contains("ddate_once"));
    QSet<QString> server;
    if (db.dm()->FDConnection1.isServer()) {
        QSqlQuery q = db.exec("select conname from pg_constraint where contype in ('c', 'u') "
                              "and connamespace = current_schema()::regnamespace");
        while (q.next())
            server << q.value(0).toString();
    } else {
        QFile f(":/schema-server.sql");
        QVERIFY(f.open(QIODevice::ReadOnly));
        server = namesIn(QString::fromUtf8(f.readAll()));
    }
    QCOMPARE(server - file, QSet<QString>());
    QCOMPARE(file - server, QSet<QString>());
}

// The catalogue of columns and the store's rules say the same: every column
// of the template is in the catalogue, and for every column the widest text,
// the ends of a range and an empty required field are kept or refused by
// the store as the catalogue says, refusals naming the catalogue's caption.
void TestSchema::theCatalogueSaysWhatTheStoreKeeps() {
    TestDb db;
    // One row of every table to change.
    db.addCustomer("山田", "山田太郎");
    db.exec("insert into t_w (cid) values (1)");
    db.addVisit(QDate(2024, 2, 1), 1);
    db.exec("insert into t_closedrange (rfrom, rto) values ('12-29', '01-03')");
    db.exec("insert into t_closeddate (ddate) values ('2024-05-02')");
    db.exec("insert into t_pause (cid, pfrom) values (1, '2024-06-01')");
    db.exec("insert into t_staff (stname) values ('青木')");
    db.exec("insert into t_leave (stid, lfrom, lto) values (1, '2024-06-01', '2024-06-02')");
    db.exec("insert into tm_carcrew (carid, stid) values (1, 1)");
    db.exec("insert into t_crew (crdate, carid, stid) values ('2024-02-01', 1, 1)");
    const QHash<QString, QString> keyOf = {
        {"t_c", "cid"},  {"t_w", "wid"},    {"t_s", "sid"},           {"tm_n", "nid"},
        {"tm_car", "carid"}, {"t_j", "jid"}, {"t_closedrange", "rid"}, {"t_closeddate", "did"},
        {"t_jcal", "jid"}, {"t_pause", "pid"}, {"t_staff", "stid"}, {"t_leave", "lid"},
        {"tm_carcrew", "ccid"}, {"t_crew", "crid"}};
    QSqlDatabase sql = db.dm()->FDConnection1.database();

    // Every column of the template, and nothing else.
    QSet<QString> stored, catalogued;
    QSqlQuery columns(sql);
    QVERIFY(columns.exec(db.onServer()
                             ? "select table_name || '.' || column_name from "
                               "information_schema.columns where table_schema = current_schema() "
                               "and table_name not in ('t_createplan', 'kepo_schema')"
                             : "select m.name || '.' || c.name from sqlite_master m, "
                               "pragma_table_info(m.name) c where m.type = 'table' and m.name "
                               "not in ('t_createplan', 'sqlite_sequence')"));
    while (columns.next())
        stored << columns.value(0).toString();
    for (const kepo::ColumnRule &r : kepo::columnCatalogue())
        catalogued << r.table + "." + r.column;
    QCOMPARE(catalogued - stored, QSet<QString>());
    QCOMPARE(stored - catalogued, QSet<QString>());

    int tried = 0;
    auto attempt = [&](const kepo::ColumnRule &r, const QVariant &value, bool kept) {
        ++tried;
        QSqlQuery q(sql);
        q.prepare(QString("update %1 set %2 = ? where %3 = (select min(%3) from %1)")
                      .arg(r.table, r.column, keyOf.value(r.table)));
        q.addBindValue(value);
        const bool ok = q.exec();
        const QString what = QString("%1.%2 = %3").arg(r.table, r.column, value.toString());
        if (kept) {
            QVERIFY2(ok, qPrintable(what + ": " + q.lastError().text()));
            return;
        }
        QVERIFY2(!ok, qPrintable(what + " was kept"));
        const QString sentence = kepo::describeRefusedRow(q.lastError());
        QVERIFY2(sentence.contains(r.caption), qPrintable(what + ": " + sentence));
    };
    for (const kepo::ColumnRule &r : kepo::columnCatalogue()) {
        if (r.key)
            continue;
        // A crew's end comes after its start: each of the two is tried alone.
        if (r.table == "t_crew")
            db.exec("update t_crew set crfrom = null, crto = null");
        // So it is with a visit's result times; a cancelled visit needs its
        // reason, the reason その他 its text: both are there while each
        // column is tried.
        if (r.table == "t_s")
            db.exec("update t_s set srfrom = null, srto = null, scancel = 0, scnote = '法事'");
        // A position has both its degrees while each of them is tried.
        if (r.table == "t_c")
            db.exec("update t_c set clat = 0, clng = 0");
        if (r.table == "t_j")
            db.exec("update t_j set jlat = 0, jlng = 0");
        switch (r.kind) {
        case kepo::ValueKind::Text:
            if (r.width > 0) {
                attempt(r, QString(r.width, QChar(u'あ')), true);
                attempt(r, QString(r.width + 1, QChar(u'あ')), false);
            }
            if (r.required) {
                attempt(r, QString(""), false);
                attempt(r, QVariant(QMetaType::fromType<QString>()), false);
            }
            break;
        case kepo::ValueKind::Integer:
            if (!r.references.isEmpty())
                break; // a reference holds any number; the windows choose it from a list
            attempt(r, r.min, true);
            attempt(r, r.max, true);
            attempt(r, r.min - 1, false);
            attempt(r, r.max + 1, false);
            break;
        case kepo::ValueKind::YesNo:
            attempt(r, 1, true);
            attempt(r, 2, false);
            break;
        case kepo::ValueKind::WeekRule:
            attempt(r, 2, true);
            attempt(r, 3, false);
            break;
        case kepo::ValueKind::WeekSet:
            attempt(r, 31, true);
            attempt(r, 32, false);
            break;
        case kepo::ValueKind::Date:
            attempt(r, "2024-02-30", false);
            break;
        case kepo::ValueKind::MonthDay:
            attempt(r, "02-30", false);
            break;
        case kepo::ValueKind::Real:
            if (r.min < r.max) {
                attempt(r, double(r.min), true);
                attempt(r, double(r.max), true);
                attempt(r, double(r.min) - 0.001, false);
                attempt(r, double(r.max) + 0.001, false);
            }
            if (r.required)
                attempt(r, QVariant(QMetaType::fromType<double>()), false);
            break;
        case kepo::ValueKind::PostCode:
            attempt(r, "123-4567", true);
            attempt(r, "", true);
            attempt(r, "1234-567", false);
            attempt(r, "123-456", false);
            break;
        }
    }
    QVERIFY(tried > 80);

    // What a new row holds when nothing is given is the catalogue's default
    // (an import fills in a column a row leaves empty with it).
    db.exec("insert into t_c (cname1, cname2) values ('新', '新しい顧客')");
    db.exec("insert into t_w (cid) values (1)");
    db.exec("insert into t_s (sdate, cid) values ('2024-03-01', 1)");
    db.exec("insert into tm_n (nname1) values ('新')");
    db.exec("insert into tm_car (carname1) values ('新')");
    db.exec("insert into t_j (jname) values ('新')");
    db.exec("insert into t_staff (stname) values ('新')");
    db.exec("insert into t_leave (stid, lfrom, lto) values (1, '2024-07-01', '2024-07-01')");
    db.exec("insert into t_crew (crdate, carid, stid) values ('2024-03-01', 1, 1)");
    for (const kepo::ColumnRule &r : kepo::columnCatalogue()) {
        // (The rows above name their customer and date; those have no default to compare.)
        if (r.key || (r.required && r.defaultValue.isNull()) || r.column == "sdate" ||
            r.references == "t_c" ||
            r.table == "t_jcal" || r.table.startsWith("t_closed") || r.table == "t_pause")
            continue;
        QSqlQuery q(sql);
        QVERIFY(q.exec(QString("select %2 from %1 where %3 = (select max(%3) from %1)")
                           .arg(r.table, r.column, keyOf.value(r.table))) &&
                q.next());
        const QString what = r.table + "." + r.column;
        QVERIFY2(q.isNull(0) == r.defaultValue.isNull(), qPrintable(what));
        if (!r.defaultValue.isNull())
            QVERIFY2(q.value(0).toDouble() == r.defaultValue.toDouble(), qPrintable(what));
    }
}

// Every text the program writes is cleaned of NUL first; should one come
// through another way, the server's refusal says what it is.
void TestSchema::aNulTheServerCannotHoldIsToldAsSuch() {
    TestDb db;
    if (!db.onServer())
        QSKIP("the server's refusal");
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    QSqlQuery q(db.dm()->FDConnection1.database());
    q.prepare("insert into t_c (cname1, cname2) values (?, '山田太郎')");
    q.addBindValue(QStringLiteral("山%1田").arg(QChar(0)));
    QVERIFY(!q.exec());
    const QString said = kepo::describeStoreError(q.lastError());
    QVERIFY2(said.contains("保存できない文字（NUL 文字など"), qPrintable(said));
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 0);
}

// However a counter came to its end (a key taken from a file, another
// tool), the next new row is refused with a sentence that says so.
void TestSchema::aFullKeyCounterIsToldAsSuch() {
    TestDb db;
    db.exec("insert into t_c (cid, cname1, cname2) values (2147483647, '末', '最後の番号')");
    if (db.onServer())
        db.exec("select setval(pg_get_serial_sequence('t_c', 'cid'), 2147483647)");
    QSqlQuery q(db.dm()->FDConnection1.database());
    QVERIFY(!q.exec("insert into t_c (cname1, cname2) values ('次', '次の顧客')"));
    const QString said = kepo::describeStoreError(q.lastError());
    QVERIFY2(said.contains("番号が上限に達しました。「顧客番号」はもう 2147483647 まで使われて"),
             qPrintable(said));
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 1);
}

KEPO_TEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
