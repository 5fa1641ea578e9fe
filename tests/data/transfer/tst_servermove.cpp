// Moving an office's database file to a PostgreSQL server: every row and
// every key counter arrives, a server that holds data is never touched, and
// a move that fails half-way leaves the server as it was.
#include "DamagedDb.h"
#include "TestPrograms.h"
#include "TestServer.h"

#include "data/file/DatabaseFile.h"
#include "data/records/Connection.h"
#include "data/server/ServerStore.h"
#include "data/store/SchemaMigration.h"
#include "data/store/StoreErrors.h"
#include "data/transfer/ServerMove.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace kepo;

namespace {

// A customer as wide as the columns allow, with emoji (one character each).
const QString kName1 = QStringLiteral("😀山田太");
// With kName1, kKana and kNote20, these fill the t_c columns that the test reads back after the
// move.
const QString kName2 = QStringLiteral("😀山田太郎😀山田太郎");
const QString kKana = QStringLiteral("ヤマダタロウヤマダタロウ");
// Begins with a family emoji joined from several code points; the emoji is expected to count as
// one character in the note.
const QString kNote20 =
    QStringLiteral("👨‍👩‍👧階段あり駐車場なし裏口から入る");

// What an office's file holds after some use: customers (one deleted, so the
// counter runs ahead of the rows), weekly rows, visits, a pause, closed days,
// the office's own settings; the service contents as the template left them
// (three rows, the next key 5).
QString officeRows() {
    // %1 is 100 copies of one character, %2 is 50, and %7 is 999 plus a newline, all filling the
    // columns. Customer 3 and visit 2 are deleted after they are inserted, so the customer counter
    // stands at 3 with rows 1 and 2, and the visit counter at 3 with rows 1 and 3. The counter and
    // NUMERIC limits (2147483647, -2147483648, 1.25) test that values arrive exactly.
    return QStringLiteral("UPDATE t_j SET jname = '訪問入浴センター😀', jadd = '%1', jtel = "
                          "'03-1234-5678', "
                          "  jfax = NULL, jtime = 60;"
                          "UPDATE t_jcal SET jholiday = 1, jkeepothers = 1;"
                          "UPDATE tm_n SET netc = '%2', netcn1 = 2147483647, netcn2 = "
                          "-2147483648, "
                          "  netcd1 = 1.25, netcd2 = -0.1, netcc1 = 'ｱｲｳｴ', netcc2 = '%2' "
                          "WHERE nid = 2;"
                          "UPDATE tm_car SET caretc2 = '😀😀😀😀😀😀😀😀😀😀' WHERE carid = 3;"
                          "INSERT INTO t_c (cname1, cname2, ckana, cetc1, cflag, cetc2) "
                          "  VALUES ('%3', '%4', '%5', '要介護５', 1, '%6');"
                          "INSERT INTO t_c (cname1, cname2) VALUES ('鈴木', '鈴木花子');"
                          "INSERT INTO t_c (cname1, cname2) VALUES ('消去', '消した人');"
                          "DELETE FROM t_c WHERE cid = 3;"
                          "INSERT INTO t_w (cid, carid, wno1, wno3, wno7, nid, ws1, ws2, "
                          "wss, wetc1, wetc2, "
                          "  wrule, wstart, wweeks) VALUES (1, 11, 1, 1, 1, 2, 23, 59, 120, "
                          "'２階', '%6', 2, "
                          "  '2026-12-01', 21);"
                          "INSERT INTO t_w (cid, wno2) VALUES (2, 1);"
                          "INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, setc1, "
                          "setc2) "
                          "  VALUES ('2026-12-14', 1, 3, 1, 9, 30, 45, '😀', '%6');"
                          "INSERT INTO t_s (sdate, cid) VALUES ('2026-12-15', 2);"
                          "INSERT INTO t_s (sdate, cid) VALUES ('2026-12-16', 2);"
                          "DELETE FROM t_s WHERE sid = 2;"
                          "INSERT INTO t_pause (cid, pfrom, pto, pnote) VALUES (1, "
                          "'2026-12-01', NULL, '入院');"
                          "INSERT INTO t_closedrange (rfrom, rto, rnote) VALUES ('12-29', "
                          "'01-03', '年末年始');"
                          "INSERT INTO t_closeddate (ddate, dnote) VALUES ('2026-12-24', "
                          "'臨時休業');"
                          "UPDATE t_c SET ccare = 5, cdoctor = 1, cdoctordate = '2026-11-30' "
                          "WHERE cid = 1;"
                          "UPDATE t_c SET czip = '100-0001', cadd1 = '東京都千代田区千代田1-1', "
                          "cadd2 = '２階😀', ctel = '03-0000-0000', cemname = '山田花子', "
                          "cemrel = '長女', cemtel = '090-0000-0000', cpark = '門の前', "
                          "cbath = '居間（玄関から）', cwater = '台所から給水、浴室へ排水', "
                          "ccaution = '%7', ccmoffice = '中央ケアプラン', ccmname = '鈴木', "
                          "ccmtel = '03-1111-1111', ccmfax = '03-1111-1112', "
                          "clat = 35.681236, clng = 139.767125 WHERE cid = 1;"
                          "UPDATE t_j SET jlat = -33.8688, jlng = 151.2093, jroad = 1.45, "
                          "jspeed = 30;"
                          "INSERT INTO t_staff (stname, stkana, stjob, stdrive, stactive, "
                          "stdaysoff, stnote) VALUES ('青木', 'アオキ', 0, 1, 1, 65, '%6');"
                          "INSERT INTO t_staff (stname, stactive) VALUES ('退職', 0);"
                          "INSERT INTO t_leave (stid, lfrom, lto, lkind, lnote) VALUES (1, "
                          "'2026-12-20', '2026-12-22', 1, '研修');"
                          "INSERT INTO tm_carcrew (carid, stid) VALUES (3, 1);"
                          "INSERT INTO t_crew (crdate, carid, stid, crfrom, crto) VALUES "
                          "('2026-12-14', 3, 1, NULL, 720), ('2026-12-14', 4, 1, 720, NULL);")
        .arg(QString(100, QChar(u'住')), QString(50, QChar(u'内')), kName1, kName2, kKana, kNote20,
             QString(999, QChar(u'注')) + "\n");
}

// One new row each table takes, for learning the next key it hands out.
QString newRow(const QString &table) {
    // A row that each table accepts with only its required columns. The same text runs on the file
    // and on the server, so the keys they hand out can be compared.
    static const QHash<QString, QString> rows{
        {"t_c", "INSERT INTO t_c (cname1, cname2) VALUES ('新', '新しい人')"},
        {"t_w", "INSERT INTO t_w (cid) VALUES (1)"},
        {"t_s", "INSERT INTO t_s (sdate, cid) VALUES ('2027-01-05', 1)"},
        {"tm_n", "INSERT INTO tm_n (nname1) VALUES ('新')"},
        {"tm_car", "INSERT INTO tm_car (carname1) VALUES ('新車')"},
        {"t_j", "INSERT INTO t_j (jname) VALUES ('新')"},
        {"t_pause", "INSERT INTO t_pause (cid, pfrom) VALUES (1, '2027-01-05')"},
        {"t_closedrange", "INSERT INTO t_closedrange (rfrom, rto) VALUES ('08-13', '08-15')"},
        {"t_closeddate", "INSERT INTO t_closeddate (ddate) VALUES ('2027-01-05')"},
        {"t_staff", "INSERT INTO t_staff (stname) VALUES ('新')"},
        {"t_leave", "INSERT INTO t_leave (stid, lfrom, lto) VALUES (1, '2027-01-05', '2027-01-05')"},
        {"tm_carcrew", "INSERT INTO tm_carcrew (carid, stid) VALUES (4, 1)"},
        {"t_crew", "INSERT INTO t_crew (crdate, carid, stid) VALUES ('2027-01-05', 1, 1)"},
    };
    // A table that is not in the map gives an empty string, which would not run as a query.
    return rows.value(table);
}

// A database file of the office in a temporary folder.
struct OfficeFile {
    // Owns the folder, so the file is removed when the OfficeFile is destroyed.
    QTemporaryDir dir;
    QString path;
    // Creates the template file and then adds the office's rows. extraSql is appended to those
    // rows so a test can add a row that the move must refuse. A failure stops the whole test run.
    explicit OfficeFile(const QString &extraSql = {}) {
        path = dir.filePath(QStringLiteral("tovesta.mdb"));
        QString error;
        if (!createDatabaseFile(path, &error))
            qFatal("template not written: %s", qPrintable(error));
        if (!damaged::runOn(path, officeRows() + extraSql))
            qFatal("office rows not written");
    }
};

// A connection of its own to a file, read-only.
struct FileSession {
    // A new name for each session, so several sessions on different files can be open at the same
    // time.
    QString name = QStringLiteral("file_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db;
    explicit FileSession(const QString &path) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
    }
    // The handle is dropped before removeDatabase, because Qt warns about and keeps a connection
    // that a QSqlDatabase still refers to.
    ~FileSession() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

// Lists the columns in their declared order from SQLite's table_info. The same list then selects
// from both stores.
QStringList columnsOf(QSqlDatabase &file, const QString &table) {
    QStringList columns;
    QSqlQuery q(file);
    q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

// Every row of a table, each value with its kind of null: the same text on
// both stores means the same values.
QStringList rowsOf(QSqlDatabase &db, const QString &table, const QStringList &columns,
                   const QString &order) {
    // A failed query returns its error text as the only row, so a comparison fails and shows the
    // reason.
    QStringList rows;
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(u','), table, order)))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << values.join(u'|');
    }
    return rows;
}

// The server database's tables and the rows of each: what "left unchanged"
// compares.
QStringList serverState(const ServerSettings &server) {
    // Every table in the current schema with its rows sorted, so the comparison does not depend on
    // the order rows are returned. A fresh server gives an empty list.
    ServerSession s(server);
    QStringList state;
    QSqlQuery q(s.database());
    q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                          "WHERE table_schema = current_schema() ORDER BY table_name"));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString &t : tables) {
        QSqlQuery rows(s.database());
        rows.exec(QStringLiteral("SELECT * FROM %1").arg(t));
        QStringList all;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values << rows.value(i).toString();
            all << values.join(u'|');
        }
        all.sort();
        state << t + QStringLiteral(": ") + all.join(u';');
    }
    return state;
}

// Runs one SQL text on a new session and logs the statement with its error when it fails.
bool runOnServer(const ServerSettings &server, const QString &sql) {
    ServerSession s(server);
    QSqlQuery q(s.database());
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Gives the server's database the template, as a desk's first connection does.
bool giveTemplate(const ServerSettings &server) {
    // Creates the schema inside one transaction. The condition stops at the first step that fails,
    // and both messages are logged.
    ServerSession s(server);
    QSqlDatabase db = s.database();
    QString error;
    if (db.transaction() && createServerSchema(db, &error) && db.commit())
        return true;
    qWarning("template: %s %s", qPrintable(error), qPrintable(db.lastError().text()));
    return false;
}

// The office row, its calendar, service contents and cars on the server are
// the file's.
bool templateRowsAreTheFiles(const OfficeFile &file, const ServerSettings &server) {
    // The columns come from the file, and the rows are ordered by the first of them, which is each
    // table's key.
    FileSession source(file.path);
    ServerSession target(server);
    QSqlDatabase targetDb = target.database();
    for (const char *table : {"t_j", "tm_n", "tm_car", "t_jcal"}) {
        const QStringList columns = columnsOf(source.db, table);
        // Only the file's columns are selected on the server, so columns that only the server has
        // are not compared.
        if (rowsOf(targetDb, table, columns, columns.first()) !=
            rowsOf(source.db, table, columns, columns.first())) {
            qWarning("%s differs", table);
            return false;
        }
    }
    return true;
}

} // namespace

class TestServerMove : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyRowAndCounterArrives();
    void aTemplateWithoutWorkIsFilled();
    void aServerWithDataIsLeftAsItIs_data();
    void aServerWithDataIsLeftAsItIs();
    void aFileThatIsNotAWholeDatabaseOfOursIsRefused_data();
    void aFileThatIsNotAWholeDatabaseOfOursIsRefused();
    void aFailureHalfWayLeavesTheServerEmpty_data();
    void aFailureHalfWayLeavesTheServerEmpty();
    void aServerThatCannotBeReachedNamesWhatToFix();
    void changedTemplateRowsAreReplacedOnlyOnTheUsersWord_data();
    void changedTemplateRowsAreReplacedOnlyOnTheUsersWord();
    void anEarlierServerDatabaseIsBroughtUp_data();
    void anEarlierServerDatabaseIsBroughtUp();
};

// Every test needs a reachable server, so this stops the whole run with the reason when there is
// none.
void TestServerMove::initTestCase() {
    QString why;
    QVERIFY2(TestServer::available(&why), qPrintable(why));
}

// The file's digest is taken before and after the move to show that the move only reads the file.
void TestServerMove::everyRowAndCounterArrives() {
    OfficeFile file;
    const QByteArray before = damaged::digest(file.path);
    const ServerSettings server = TestServer::freshDatabase();

    const ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(damaged::digest(file.path), before);
    // The counts are of rows and not of keys. t_c has 2 customers after the delete, and t_s has 2
    // visits.
    QVERIFY(result.message.contains(QStringLiteral("t_c：2件")));
    QVERIFY(result.message.contains(QStringLiteral("t_s：2件")));

    FileSession source(file.path);
    ServerSession target(server);
    QVERIFY(source.db.isOpen());
    QVERIFY2(target.isOpen(), qPrintable(target.lastError()));
    // The result reports the same number of tables as movedTables lists.
    QCOMPARE(result.tables.size(), movedTables().size());
    QSqlDatabase targetDb = target.database();
    for (const MovedTableKey &t : movedTables()) {
        const QString table = QLatin1String(t.table);
        const QStringList columns = columnsOf(source.db, table);
        const QString order = columns.first();
        const QStringList fileRows = rowsOf(source.db, table, columns, order);
        // An empty table in the file would make the comparison pass for nothing, so each moved
        // table must hold rows.
        QVERIFY2(!fileRows.isEmpty(), qPrintable(table));
        QCOMPARE(rowsOf(targetDb, table, columns, order), fileRows);
    }
    QCOMPARE(rowsOf(targetDb, "t_c", {"cname1", "cname2", "ckana", "cetc2"}, "cid").first(),
             QStringList({kName1, kName2, kKana, kNote20}).join(u'|'));
    // The customer's card and the office's position come across whole.
    QCOMPARE(rowsOf(targetDb, "t_c", {"czip", "ccaution", "clat", "clng"}, "cid").first(),
             QStringList({"100-0001", QString(999, QChar(u'注')) + "\n", "35.681236",
                          "139.767125"})
                 .join(u'|'));
    QCOMPARE(rowsOf(targetDb, "t_j", {"jlat", "jlng", "jroad", "jspeed"}, "jid").first(),
             QString("-33.8688|151.2093|1.45|30"));

    // The next new row of each table gets the key it would have got in the file.
    QTemporaryDir copyDir;
    // New rows go into a copy, so the file keeps the digest that was checked above and the
    // counters start from the same point.
    const QString copy = copyDir.filePath(QStringLiteral("copy.mdb"));
    QVERIFY(QFile::copy(file.path, copy));
    FileSession fileCopy(copy);
    for (const MovedTableKey &t : movedTables()) {
        // Skips entries whose key name is empty; only the other entries have a key to read back
        // from the server.
        if (!*t.key)
            continue;
        const QString table = QLatin1String(t.table);
        QSqlQuery onFile(fileCopy.db);
        QVERIFY2(onFile.exec(newRow(table)), qPrintable(onFile.lastError().text()));
        QSqlQuery onServer(targetDb);
        QVERIFY2(onServer.exec(newRow(table) + QStringLiteral(" RETURNING ") + t.key),
                 qPrintable(onServer.lastError().text()));
        QVERIFY(onServer.next());
        // The server's RETURNING value must match SQLite's last insert id, so each counter was
        // carried over and was not taken from the highest row.
        QCOMPARE(onServer.value(0).toLongLong(), onFile.lastInsertId().toLongLong());
    }
    // The counters that run ahead of the rows: a deleted customer's key is
    // not handed out again, and the service contents go on at 5.
    QSqlQuery keys(targetDb);
    QVERIFY(keys.exec("SELECT max(cid) FROM t_c") && keys.next());
    // The counter stood at 3 (customer 3 was deleted), so the new row got 4 and not 3.
    QCOMPARE(keys.value(0).toInt(), 4);
    QVERIFY(keys.exec("SELECT max(nid) FROM tm_n") && keys.next());
    // The template holds three service contents and its counter is at 4, so the new row got 5.
    QCOMPARE(keys.value(0).toInt(), 5);
}

// The move fills a server that already has the template but no work, and the template's rows
// become the file's.
void TestServerMove::aTemplateWithoutWorkIsFilled() {
    // A desk connected before the move: the server made its template.
    OfficeFile file;
    const ServerSettings server = TestServer::freshDatabase();
    QVERIFY(giveTemplate(server));
    const ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(templateRowsAreTheFiles(file, server));
}

// withTemplate tells whether the template is created before sql runs. Each row leaves the server
// with work data, a table of another program, a missing template table or another schema version.
void TestServerMove::aServerWithDataIsLeftAsItIs_data() {
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QString>("sql");
    QTest::newRow("a customer") << true
                                << "INSERT INTO t_c (cname1, cname2) VALUES ('先客', '先に居た人')";
    QTest::newRow("a closed day") << true
                                  << "INSERT INTO t_closeddate (ddate) VALUES ('2026-01-02')";
    QTest::newRow("a pause") << true << "INSERT INTO t_pause (cid, pfrom) VALUES (7, '2026-01-02')";
    QTest::newRow("another program's table")
        << false << "CREATE TABLE invoices (id integer PRIMARY KEY, total integer)";
    QTest::newRow("another program's table beside the template")
        << true << "CREATE TABLE invoices (id integer PRIMARY KEY, total integer)";
    QTest::newRow("part of the template") << true << "DROP TABLE t_pause";
    // A version number other than the one expected makes the server's database count as not empty.
    QTest::newRow("another version") << true << "UPDATE kepo_schema SET version = 2";
}

// Every case must be refused with the same two phrases, and every table on the server must keep
// its rows.
void TestServerMove::aServerWithDataIsLeftAsItIs() {
    QFETCH(bool, withTemplate);
    QFETCH(QString, sql);
    OfficeFile file;
    const ServerSettings server = TestServer::freshDatabase();
    if (withTemplate)
        QVERIFY(giveTemplate(server));
    QVERIFY(runOnServer(server, sql));
    const QStringList before = serverState(server);

    const ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("空ではありません")),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral("変更していません")));
    QCOMPARE(serverState(server), before);
}

// The move to a server that cannot be reached says which setting is wrong,
// as the connection dialog does.
void TestServerMove::aServerThatCannotBeReachedNamesWhatToFix() {
    // The database name is made one that does not exist on the server, so the message has to name
    // that database.
    OfficeFile file;
    ServerSettings server = TestServer::freshDatabase();
    server.database += QStringLiteral("_none");
    const ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(
                 QStringLiteral("サーバーにデータベース「%1」がありません。").arg(server.database)),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral("ファイルも変更していません")));
}

void TestServerMove::changedTemplateRowsAreReplacedOnlyOnTheUsersWord_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("listed");
    QTest::newRow("a car renamed") << "UPDATE tm_car SET carname1 = 'みどり号' WHERE carid = 3"
                                   << "・車両 番号3 の車両名略称が変えてあります";
    QTest::newRow("the office row") << "UPDATE t_j SET jname = '本店'"
                                    << "・事業所情報 番号1 の事業所名が変えてあります";
    QTest::newRow("the calendar switch") << "UPDATE t_jcal SET jholiday = 1"
                                         << "・休業日の設定 番号1 の祝日は休業日とするが変えてあります";
    QTest::newRow("a service content removed") << "DELETE FROM tm_n WHERE nid = 3"
                                               << "・サービス内容 番号3 が削除してあります";
}

// A template row changed on the server is not replaced until the user agrees to exactly the listed
// changes.
void TestServerMove::changedTemplateRowsAreReplacedOnlyOnTheUsersWord() {
    QFETCH(QString, change);
    QFETCH(QString, listed);
    OfficeFile file;
    const ServerSettings server = TestServer::freshDatabase();
    QVERIFY(giveTemplate(server));
    QVERIFY(runOnServer(server, change));
    const QStringList before = serverState(server);
    ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY(!result.ok);
    // Only the one change is listed, worded as the test row expects.
    QCOMPARE(result.replaced, QStringList{listed});
    QVERIFY2(result.message.contains(listed) && result.message.contains("置き換えてよろしいですか"),
             qPrintable(result.message));
    QCOMPARE(serverState(server), before);
    // Another list than the one the user saw is not consent.
    result = moveFileToServer(file.path, server, {QStringLiteral("・車両 番号9 の車両名が変えてあります")});
    QVERIFY(!result.ok);
    QCOMPARE(serverState(server), before);
    // Passing the exact list lets the move go through, and the server's template rows become the
    // file's.
    result = moveFileToServer(file.path, server, QStringList{listed});
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(templateRowsAreTheFiles(file, server));
}

// rows is spliced after the earlier schema is loaded. An empty refused means the connection is
// expected to bring the database up; otherwise refused is part of the message that lists each row
// the new rules reject.
void TestServerMove::anEarlierServerDatabaseIsBroughtUp_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("refused"); // empty: brought up
    const QString customer = "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');";
    QTest::newRow("rows the new rules keep")
        << customer + "INSERT INTO t_s (sdate, cid, ss1, ss2, sss) VALUES ('2026-12-01', 1, 23, 55, 1440);"
        << "";
    QTest::newRow("an hour another tool wrote")
        << customer + "INSERT INTO t_s (sdate, cid, ss1) VALUES ('2026-12-01', 1, 25);"
                      "INSERT INTO t_w (cid, wss) VALUES (1, -45);"
        << "・予定 番号1: 「開始時」には 0 から 23 までの整数を入れてください。\n"
           "・週間予定 番号1: 「サービス提供時間」には 1 から 1440 までの整数を入れてください。";
}

// The earlier schema is loaded from a resource, rows are added, and opening a Connection is what
// brings the database up to kSchemaVersion.
void TestServerMove::anEarlierServerDatabaseIsBroughtUp() {
    QFETCH(QString, rows);
    QFETCH(QString, refused);
    const ServerSettings server = TestServer::freshDatabase();
    QFile previous(":/schema-server-v3.sql");
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QVERIFY(runOnServer(server, QString::fromUtf8(previous.readAll())));
    QVERIFY(runOnServer(server, rows));
    const QStringList before = serverState(server);
    Connection c;
    c.setServer(server);
    if (!refused.isEmpty()) {
        // The refusal is reported as Failure::Refused, and the earlier database is left exactly as
        // it was.
        QVERIFY(!c.open());
        QCOMPARE(c.lastFailure(), Connection::Failure::Refused);
        QVERIFY2(c.lastError().contains(refused) && c.lastError().contains("変更していません"),
                 qPrintable(c.lastError()));
        QCOMPARE(serverState(server), before);
        return;
    }
    QVERIFY2(c.open(), qPrintable(c.lastError()));
    QSqlQuery q(c.database());
    QVERIFY(q.exec("SELECT version FROM kepo_schema") && q.next());
    QCOMPARE(q.value(0).toInt(), kSchemaVersion);
    // The rules of the new version hold there now.
    QVERIFY(!q.exec("UPDATE t_s SET ss1 = 24"));
    QVERIFY(describeRefusedRow(q.lastError()).contains("「開始時」には 0 から 23 までの整数"));
    // The visit's hour of 23, which fits the new range, stays.
    QVERIFY(q.exec("SELECT count(*) FROM t_s WHERE ss1 = 23") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // The customers' level of care is "not entered"; the crew tables are there, empty.
    QVERIFY(q.exec("SELECT count(*) FROM t_c WHERE ccare = 0 AND cdoctor = 0") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // The crew and staff tables are created by bringing the database up, but they get no rows.
    for (const char *t : {"t_staff", "t_leave", "tm_carcrew", "t_crew"}) {
        QVERIFY2(q.exec(QString("SELECT count(*) FROM %1").arg(t)) && q.next(), t);
        QCOMPARE(q.value(0).toInt(), 0);
    }
    // The visit is 未入力 and carries no expansion's mark; the service
    // contents are 全身浴; a cancellation needs its reason.
    QVERIFY(q.exec("SELECT count(*) FROM t_s WHERE sstate = 0 AND sbath = 0 AND steam = 0 AND "
                   "swid IS NULL AND swdate IS NULL AND shand IS NULL") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.exec("SELECT count(*) FROM tm_n WHERE nkind <> 0") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // A cancellation without a reason is refused. With a reason and actual times from 540 to 600
    // minutes it is accepted.
    QVERIFY(!q.exec("UPDATE t_s SET sstate = 2"));
    QVERIFY2(describeRefusedRow(q.lastError()).contains("「中止理由」を入力してください。"),
             qPrintable(describeRefusedRow(q.lastError())));
    QVERIFY2(q.exec("UPDATE t_s SET sstate = 2, scancel = 1, srfrom = 540, srto = 600"),
             qPrintable(q.lastError().text()));
    // The customer's card is empty, without a position; the office has no
    // position and the travel factors' defaults; the card's rules hold.
    QVERIFY(q.exec("SELECT count(*) FROM t_c WHERE czip IS NULL AND cadd1 IS NULL AND "
                   "ccaution IS NULL AND ccmfax IS NULL AND clat IS NULL AND clng IS NULL") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.exec("SELECT jroad, jspeed, jlat IS NULL AND jlng IS NULL FROM t_j") && q.next());
    // The office gets the travel factor defaults 1.3 and 25.
    QCOMPARE(q.value(0).toDouble(), 1.3);
    QCOMPARE(q.value(1).toInt(), 25);
    QVERIFY(q.value(2).toBool());
    // Each update breaks one rule of the card or of the office's travel factors, paired with the
    // sentence it must produce.
    const QList<std::pair<const char *, QString>> cardRefusals = {
        {"UPDATE t_c SET czip = '100-00001'", "「郵便番号」は 123-4567 の形で入れてください。"},
        {"UPDATE t_c SET clng = 139.7", "「緯度」と「経度」は、両方とも入れるか両方とも空にしてください。"},
        {"UPDATE t_j SET jroad = 0.5", "「道のりの係数」には 1 から 3 までの数を入れてください。"},
    };
    for (const auto &[sql, sentence] : cardRefusals) {
        QVERIFY2(!q.exec(sql), sql);
        QVERIFY2(describeRefusedRow(q.lastError()).contains(sentence),
                 qPrintable(describeRefusedRow(q.lastError())));
    }
    // Values that follow every rule are accepted after the rules above.
    QVERIFY2(q.exec("UPDATE t_c SET czip = '100-0001', ccaution = '階段に注意', clat = 35.68, "
                    "clng = 139.76"),
             qPrintable(q.lastError().text()));
    // A second desk finds it brought up already.
    Connection second;
    // A second connection opens without bringing the database up again.
    second.setServer(server);
    QVERIFY2(second.open(), qPrintable(second.lastError()));
}

// kind chooses what is put at the path, and says is part of the message each kind must produce.
void TestServerMove::aFileThatIsNotAWholeDatabaseOfOursIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("another program's database") << "other"
                                                << "このプログラムのデータベースではありません";
    QTest::newRow("not a database") << "text"
                                    << "このプログラムのデータベースではありません";
    QTest::newRow("damaged") << "damaged"
                             << "壊れています";
    QTest::newRow("an earlier version") << "version2"
                                        << "前の版";
    QTest::newRow("missing") << "missing"
                             << "見つかりません";
    QTest::newRow("a trigger another tool added") << "trigger"
                                                  << "トリガー「z」（表 t_c）";
}

void TestServerMove::aFileThatIsNotAWholeDatabaseOfOursIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tovesta.mdb"));
    std::unique_ptr<OfficeFile> office;
    // A SQLite file with a table of its own and none of this program's tables.
    if (kind == "other") {
        FileSession other(path);
        QSqlQuery q(other.db);
        QVERIFY(q.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
        QVERIFY(q.exec("INSERT INTO notes (body) VALUES ('memo')"));
    } else if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("顧客一覧\n山田,鈴木\n");
    } else if (kind == "damaged") {
        office = std::make_unique<OfficeFile>();
        path = office->path;
        QVERIFY(damaged::breakPageHolding(path, QByteArray("臨時休業")));
    } else if (kind == "version2") {
        QVERIFY(damaged::writeVersion2Database(path));
    } else if (kind == "trigger") {
        office = std::make_unique<OfficeFile>();
        path = office->path;
        QVERIFY(damaged::runOn(path, "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; END"));
    }
    // Taken on every kind, including a missing file, so the test can show the move wrote nothing
    // there.
    const QByteArray before = damaged::digest(path);
    const ServerSettings server = TestServer::freshDatabase();

    const ServerMoveResult result = moveFileToServer(path, server);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
    // foreign is filled only in the trigger case.
    QCOMPARE(result.foreign.isEmpty(), kind != "trigger");
    // No table is created on the server, so the move refuses before writing anything.
    QCOMPARE(serverState(server), QStringList());
    QCOMPARE(damaged::digest(path), before);
}

// sql adds one row to the file that the server cannot take, and says is the table or column the
// message must name.
void TestServerMove::aFailureHalfWayLeavesTheServerEmpty_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("says");
    // Year 0 is a day to the file and none to the server: the closed days,
    // the last table, are refused after every other table went over.
    QTest::newRow("a day the server has no date for")
        << "INSERT INTO t_closeddate (ddate) VALUES ('0000-01-01')"
        << "t_closeddate";
    // A server's text holds no NUL: cut short, it would arrive changed.
    QTest::newRow("a NUL character in a visit's note")
        << "INSERT INTO t_s (sdate, cid, setc2) VALUES ('2026-12-20', 1, 'a' || "
           "char(0) || 'b')"
        << "setc2";
}

void TestServerMove::aFailureHalfWayLeavesTheServerEmpty() {
    QFETCH(QString, sql);
    QFETCH(QString, says);
    // The extra row is appended to the office rows, so the file holds everything else as well as
    // the one row the server cannot take.
    OfficeFile file(QStringLiteral(";") + sql);
    const QByteArray before = damaged::digest(file.path);
    const ServerSettings server = TestServer::freshDatabase();

    const ServerMoveResult result = moveFileToServer(file.path, server);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral("変更していません")));
    // Even the tables that went over before the failure are gone, so the whole move was undone on
    // the server.
    QCOMPARE(serverState(server), QStringList());
    QCOMPARE(damaged::digest(file.path), before);
}

KEPO_TEST_GUILESS_MAIN(TestServerMove)
#include "tst_servermove.moc"
