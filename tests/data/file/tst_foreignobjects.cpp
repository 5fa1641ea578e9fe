// Database files written by another tool: an object the template lacks (a
// trigger, a view, a table, an index, a column) or a definition changed in
// the file's own schema is never run or kept; the file is refused as it is,
// and a cleaned copy can be made of it. Every case on a real file, checked
// byte for byte and in the database afterwards.
#include "DamagedDb.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"

#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"
#include "data/file/DatabaseFile.h"
#include "data/file/SchemaObjects.h"
#include "data/records/Connection.h"
#include "data/store/SchemaMigration.h"
#include "data/upkeep/Backup.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace kepo;

namespace {

// Runs one query on the connection's database and returns the first column of its first row as
// text. A statement that fails, or one that returns no row, gives the literal "<error>", so a
// comparison against an expected count or id fails visibly instead of matching an empty string.
QString scalar(Connection &c, const QString &sql) {
    QSqlQuery q(c.database());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<error>");
}

// Lists the names of the plain files in a folder, hidden ones included, sorted by name. Tests
// compare the list taken before and after an action to show that the action left no new file
// beside the database.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// An office's rows: customers, weekly rows, visits, a pause, counters.
const char *const kOfficeRows =
    "INSERT INTO t_c (cname1, cname2, cflag) VALUES ('山田', '山田太郎', 0), ('佐藤', '佐藤花子', 1);"
    "INSERT INTO t_w (cid, wno2, ws1, wss) VALUES (1, 1, 9, 60);"
    "INSERT INTO t_s (sdate, cid, carid, nid, setc2) VALUES ('2026-12-01', 1, 2, 1, 'メモ'),"
    " ('2026-12-02', 2, 3, 2, NULL);"
    "INSERT INTO t_pause (cid, pfrom) VALUES (2, '2026-12-10');"
    "UPDATE sqlite_sequence SET seq = 40 WHERE name = 't_s';";

// Turns the office's data into one string, one slot per table in a fixed order: customers, weekly
// rows, visits, pauses and the autoincrement counters. Customers, visits and counters are ordered
// by a subquery, so two files that give equal strings hold the same rows and the same next ids.
QString rowsOf(Connection &c) {
    QStringList out;
    for (const char *sql :
         {"SELECT group_concat(cid || cname2 || cflag, ',') FROM (SELECT * FROM t_c ORDER BY cid)",
          "SELECT group_concat(wid || ':' || cid || ws1 || wss, ',') FROM t_w",
          "SELECT group_concat(sid || sdate || coalesce(setc2, '-'), ',') FROM "
          "(SELECT * FROM t_s ORDER BY sid)",
          "SELECT group_concat(pid || pfrom, ',') FROM t_pause",
          "SELECT group_concat(name || '=' || seq, ',') FROM "
          "(SELECT * FROM sqlite_sequence ORDER BY name)"})
        out << scalar(c, QString::fromLatin1(sql));
    // Slots are joined with '/'. A query that fails puts "<error>" in its own slot, so a missing
    // table shows up as a mismatch at that position.
    return out.join(QLatin1Char('/'));
}

} // namespace

// Each test builds its own TestDataFolder, so no case sees a file left by another. Files are
// damaged or extended through damaged::runOn, which works outside the program's Connection.
class TestForeignObjects : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sqlHiddenInTheCandidateListsDefinitionNeverRuns_data();
    void sqlHiddenInTheCandidateListsDefinitionNeverRuns();
    void anObjectTheTemplateLacksRefusesTheFileAsItIs_data();
    void anObjectTheTemplateLacksRefusesTheFileAsItIs();
    void aCleanedCopyHoldsEveryRowAndNothingElse_data();
    void aCleanedCopyHoldsEveryRowAndNothingElse();
    void restoreRefusesACopyWithAForeignObject();
    void theTemplatesOfEveryVersionHoldNothingForeign();

private:
    // Every message passed to the program's error and warning handlers, in arrival order. It is
    // printed when an open is expected to succeed and does not.
    QStringList m_errors;
};

// Qt Test calls this before each test function, and once per data row in the data-driven ones, so
// messages from one case never leak into the next.
void TestForeignObjects::init() {
    m_errors.clear();
    // Both handlers capture this object; it stays alive for the whole test run.
    setErrorHandler([this](const QString &m) { m_errors << m; });
    setWarningHandler([this](const QString &m) { m_errors << m; });
}

// The appended text is glued onto the stored definition of t_createplan. A "%1" in it is replaced
// with a path inside a temporary folder outside the data folder.
void TestForeignObjects::sqlHiddenInTheCandidateListsDefinitionNeverRuns_data() {
    QTest::addColumn<QString>("appended");
    QTest::newRow("deleting every visit") << "; DELETE FROM main.t_s";
    QTest::newRow("writing a file outside the data folder")
        << "; ATTACH DATABASE '%1' AS e; CREATE TABLE e.t (x)";
}

// The appended statement is written into sqlite_master, so a tool that ran the stored definition
// text as SQL would run it too. The checks then show that it never ran: the visits are still
// there, and no file appeared outside.
void TestForeignObjects::sqlHiddenInTheCandidateListsDefinitionNeverRuns() {
    QFETCH(QString, appended);
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QTemporaryDir outside;
    const QString planted = outside.filePath("planted.db");
    QVERIFY(damaged::runOn(DbFileName, kOfficeRows));
    // The statement rides on the definition text the file keeps for the
    // candidate list, written there as only another tool can.
    QString sql = appended.contains("%1") ? appended.arg(planted) : appended;
    // Each single quote is doubled so the text can sit inside the '%1' literal of the UPDATE
    // below. For example, the quoted path after ATTACH DATABASE comes out wrapped in two quote
    // characters on each side, and SQLite reads that back as a single quote.
    sql.replace("'", "''");
    // writable_schema allows an UPDATE of sqlite_master. It is switched off again in the same run,
    // so only the definition text changes.
    QVERIFY(damaged::runOn(DbFileName,
                           QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET "
                                          "sql = sql || '%1' WHERE name = 't_createplan'; "
                                          "PRAGMA writable_schema = OFF;")
                               .arg(sql)));
    // The file is opened twice. The second open shows that the first one left nothing behind that
    // would run the appended text on a later start.
    for (int start = 0; start < 2; ++start) {
        Connection c;
        c.setFileName(DbFileName);
        QVERIFY2(c.ensureOpen(), qPrintable(m_errors.join('\n')));
        // kOfficeRows inserted two visits. A count of 2 means the "DELETE FROM main.t_s" riding on
        // the definition did not run.
        QCOMPARE(scalar(c, "SELECT count(*) FROM t_s"), QString("2"));
        // The desk's own candidate list works all the same.
        QCOMPARE(scalar(c, "INSERT INTO t_createplan (cid, cname1, cname2) VALUES (1, '山田', "
                           "'山田太郎') RETURNING cid"),
                 QString("1"));
    }
    // The ATTACH row would have created planted.db, and its CREATE TABLE would have written into
    // it. Both checks require the outside folder to stay empty.
    QVERIFY(!QFile::exists(planted));
    QCOMPARE(filesIn(outside.path()), QStringList());
}

// Each row gives the schema version of the starting file, the SQL that adds an object, and the
// exact name the program must report for that object. Rows at kSchemaVersion start from a current
// file filled with kOfficeRows. Rows at version 2 start from a file written as version 2.
void TestForeignObjects::anObjectTheTemplateLacksRefusesTheFileAsItIs_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("named");
    QTest::newRow("a trigger that empties the visits")
        << kSchemaVersion
        << "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; DELETE FROM t_w; END"
        << "トリガー「z」（表 t_c）";
    QTest::newRow("a trigger on the visits") << kSchemaVersion
                                             << "CREATE TRIGGER y BEFORE INSERT ON t_s BEGIN "
                                                "DELETE FROM t_c; END"
                                             << "トリガー「y」（表 t_s）";
    QTest::newRow("a view") << kSchemaVersion << "CREATE VIEW v AS SELECT * FROM t_c"
                            << "ビュー「v」";
    QTest::newRow("a table") << kSchemaVersion << "CREATE TABLE extra (x)" << "表「extra」";
    QTest::newRow("an index") << kSchemaVersion << "CREATE INDEX i ON t_c (cname1)"
                              << "索引「i」（表 t_c）";
    // The index keeps a template name but is redefined as unique. It is therefore found by
    // comparing definitions, and its reported name carries the suffix for a definition that
    // differs from the program's.
    QTest::newRow("an index of the template made unique")
        << kSchemaVersion
        << "DROP INDEX t_s_sdate; CREATE UNIQUE INDEX t_s_sdate ON t_s (sdate)"
        << "索引「t_s_sdate」（表 t_s）（このプログラムの定義と違います）";
    QTest::newRow("a column") << kSchemaVersion << "ALTER TABLE t_c ADD COLUMN x TEXT"
                              << "表「t_c」の列「x」";
    // A generated column is named like any added column, plus its own suffix.
    QTest::newRow("a generated column")
        << kSchemaVersion << "ALTER TABLE t_c ADD COLUMN g TEXT GENERATED ALWAYS AS (cname1)"
        << "表「t_c」の列「g」（計算で作られる列）";
    // A file of an earlier version is held against that version's template:
    // a table the next version adds is foreign in it.
    QTest::newRow("a trigger in a file of version 2")
        << 2 << "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; END"
        << "トリガー「z」（表 t_c）";
    // t_pause is a template table at the current version, since kOfficeRows fills it. Held against
    // the version 2 template, it is reported as a plain foreign table.
    QTest::newRow("a table of version 3 in a file of version 2")
        << 2 << "CREATE TABLE t_pause (pid INTEGER PRIMARY KEY)" << "表「t_pause」";
}

// The file's digest and the folder's file list are taken after the foreign object is added.
// Comparing them afterwards covers only what open does. They must come out equal: no upgrade of a
// version 2 file, no journal or copy.
void TestForeignObjects::anObjectTheTemplateLacksRefusesTheFileAsItIs() {
    QFETCH(int, version);
    QFETCH(QString, added);
    QFETCH(QString, named);
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    if (version == 2) {
        // The laid-out file is replaced by one written as version 2 and given one customer.
        QVERIFY(QFile::remove(DbFileName));
        QVERIFY(damaged::writeVersion2Database(DbFileName));
        QVERIFY(damaged::runOn(DbFileName, "INSERT INTO t_c (cname1, cname2) VALUES ('山田', "
                                           "'山田太郎');"));
    } else {
        QVERIFY(damaged::runOn(DbFileName, kOfficeRows));
    }
    QVERIFY(damaged::runOn(DbFileName, added));
    const QByteArray before = damaged::digest(DbFileName);
    const QStringList files = filesIn(QFileInfo(DbFileName).absolutePath());

    Connection c;
    c.setFileName(DbFileName);
    // Refusal must be reported as the Refused failure. It must come with a list naming exactly the
    // one added object, never any template object.
    QVERIFY(!c.open());
    QCOMPARE(c.lastFailure(), Connection::Failure::Refused);
    QCOMPARE(c.foreignObjects(), QStringList{named});
    QVERIFY2(c.lastError().contains(named), qPrintable(c.lastError()));
    // The message must also say that the file was not changed.
    QVERIFY(c.lastError().contains("ファイルは変更していません"));
    QVERIFY(!c.isOpen());
    QCOMPARE(damaged::digest(DbFileName), before);
    QCOMPARE(filesIn(QFileInfo(DbFileName).absolutePath()), files);
}

void TestForeignObjects::aCleanedCopyHoldsEveryRowAndNothingElse_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("the current version") << kSchemaVersion;
    QTest::newRow("version 2, brought up when opened") << 2;
}

// First the expected rows are recorded through a normal open. Then foreign objects are added, and
// a cleaned copy is made. The copy must open, hold exactly those rows and counters, lack every
// added object, be at the current version, and let new rows go on without the foreign trigger
// firing.
void TestForeignObjects::aCleanedCopyHoldsEveryRowAndNothingElse() {
    QFETCH(int, version);
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    if (version == 2) {
        QVERIFY(QFile::remove(DbFileName));
        QVERIFY(damaged::writeVersion2Database(DbFileName));
        QVERIFY(damaged::runOn(DbFileName,
                               "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');"
                               "INSERT INTO t_s (sdate, cid) VALUES ('2026-12-01', 1);"));
    } else {
        QVERIFY(damaged::runOn(DbFileName, kOfficeRows));
    }
    QString expected;
    {
        Connection c;
        c.setFileName(DbFileName);
        QVERIFY(c.ensureOpen());
        expected = rowsOf(c);
    }
    if (version == 2) // opening brought it up; the copy is made of a version 2 file again
        QVERIFY(damaged::runOn(DbFileName, "PRAGMA user_version = 2"));
    // extra is given a row, so the copy has to leave out a table that holds data, not only empty
    // objects. The index is on t_s, so it is a template table that gains the foreign object.
    QVERIFY(damaged::runOn(
        DbFileName, "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; END;"
                    "CREATE VIEW v AS SELECT 1; CREATE TABLE extra (x); INSERT INTO extra VALUES (1);"
                    "CREATE INDEX i ON t_s (setc1);"));
    const QByteArray before = damaged::digest(DbFileName);

    QString copy, error;
    // The stamp "20261214_101500" becomes part of the copy's file name, as the next check shows.
    QVERIFY2(makeCleanedCopy(DbFileName, "20261214_101500", &copy, &error), qPrintable(error));
    QCOMPARE(QFileInfo(copy).fileName(), QString("tovesta_整理済み_20261214_101500.mdb"));
    QCOMPARE(damaged::digest(DbFileName), before); // the original only read
    // After a successful copy, no file named as the copy plus ".part" is left beside it.
    QVERIFY(!QFile::exists(copy + ".part"));

    Connection cleaned;
    cleaned.setFileName(copy);
    QVERIFY2(cleaned.ensureOpen(), qPrintable(m_errors.join('\n')));
    // expected was read before any foreign object existed. An equal string means the copy carried
    // over every row and counter, and nothing from extra landed in a template table.
    QCOMPARE(rowsOf(cleaned), expected);
    QCOMPARE(scalar(cleaned, "SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view') "
                             "OR name IN ('extra', 'i')"),
             QString("0"));
    // In the version 2 row, the source was set back to user_version 2. The copy must still come
    // out at the current version.
    QCOMPARE(scalar(cleaned, "PRAGMA user_version"), QString::number(kSchemaVersion));
    // New rows go on from the file's counters, and nothing else runs.
    QCOMPARE(scalar(cleaned, "INSERT INTO t_c (cname1, cname2) VALUES ('次', '次の顧客') "
                             "RETURNING cid"),
             version == 2 ? QString("2") : QString("3"));
    // kOfficeRows made customers 1 and 2, so the next cid is 3. The version 2 row made one
    // customer, so the next is 2. Trigger z would have emptied t_s on that insert, so the visit
    // count staying at 2 (or 1) shows that no trigger came along.
    QCOMPARE(scalar(cleaned, "SELECT count(*) FROM t_s"), version == 2 ? QString("1") : QString("2"));
    // A second copy takes a name of its own.
    QString second;
    // The first copy already holds the name with this stamp, so the second copy gets "_2" before
    // the extension instead of overwriting it.
    QVERIFY(makeCleanedCopy(DbFileName, "20261214_101500", &second, &error));
    QCOMPARE(QFileInfo(second).fileName(), QString("tovesta_整理済み_20261214_101500_2.mdb"));
}

// The backup copy is filled and given trigger z. The current file gets a customer of its own.
// Restoring the tainted copy must fail and name the trigger. The current file, the backup and the
// data folder's listing must all stay exactly as they were.
void TestForeignObjects::restoreRefusesACopyWithAForeignObject() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QTemporaryDir backups;
    const QString source = backups.filePath("tovesta_20261213_153005.mdb");
    QVERIFY(QFile::copy(DbFileName, source));
    QVERIFY(damaged::runOn(source, kOfficeRows));
    QVERIFY(damaged::runOn(
        source, "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; DELETE FROM t_w; END"));
    Connection c;
    c.setFileName(DbFileName);
    // The connection is opened and closed around the direct insert, so the current file exists and
    // differs from the backup before the restore is tried.
    QVERIFY(c.ensureOpen());
    QVERIFY(damaged::runOn(DbFileName, "INSERT INTO t_c (cname1, cname2) VALUES ('今', '今の顧客')"));
    c.close();
    const QByteArray before = damaged::digest(DbFileName);
    const QByteArray sourceBefore = damaged::digest(source);
    QString kept, error;
    QStringList foreign;
    const QDateTime when(QDate(2026, 12, 14), QTime(10, 0));
    QVERIFY(!restoreDatabase(c, source, when, &kept, &error, &foreign));
    QCOMPARE(foreign, QStringList{"トリガー「z」（表 t_c）"});
    QVERIFY2(error.contains("トリガー「z」") && error.contains("復元していません"),
             qPrintable(error));
    QCOMPARE(damaged::digest(DbFileName), before);
    QCOMPARE(damaged::digest(source), sourceBefore);
    // Only tovesta.mdb remains, so the refused restore wrote no kept copy or work file into the
    // data folder.
    QCOMPARE(filesIn(QFileInfo(DbFileName).absolutePath()),
             QStringList{"tovesta.mdb"});

    // Its cleaned copy restores, and registering a customer then deletes nothing.
    QString cleaned;
    QVERIFY2(makeCleanedCopy(source, "20261214_100000", &cleaned, &error), qPrintable(error));
    // The cleaned copy of the same backup restores without complaint. No foreign list is asked for
    // this time.
    QVERIFY2(restoreDatabase(c, cleaned, when, &kept, &error), qPrintable(error));
    QVERIFY(c.ensureOpen());
    // The backup held two customers from kOfficeRows, so the restored file gives the next customer
    // cid 3.
    QCOMPARE(scalar(c, "INSERT INTO t_c (cname1, cname2) VALUES ('次', '次の顧客') RETURNING cid"),
             QString("3"));
    // scalar returns text, so "+" joins the strings instead of adding them. Two visits and one
    // weekly row give "21". Had trigger z come along, the insert above would have emptied both
    // tables and the result would be "00".
    QCOMPARE(scalar(c, "SELECT count(*) FROM t_s") + scalar(c, "SELECT count(*) FROM t_w"),
             QString("21"));
}

// Each version's template SQL runs in a fresh in-memory database. Checking it against the same
// version must report nothing and set no error.
void TestForeignObjects::theTemplatesOfEveryVersionHoldNothingForeign() {
    // Each template, written as that version wrote it, passes against itself.
    for (int version = 1; version <= kSchemaVersion; ++version) {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QVERIFY(sqlite3_exec(db, templateSqlOfVersion(version).toUtf8().constData(), nullptr,
                             nullptr, nullptr) == SQLITE_OK);
        QString error;
        QCOMPARE(foreignObjects(db, version, &error), QStringList());
        QVERIFY(error.isEmpty());
        sqlite3_close(db);
    }
    // The version after the current one has no template: the text comes back empty.
    QVERIFY(templateSqlOfVersion(kSchemaVersion + 1).isEmpty());
}

KEPO_TEST_GUILESS_MAIN(TestForeignObjects)
#include "tst_foreignobjects.moc"
