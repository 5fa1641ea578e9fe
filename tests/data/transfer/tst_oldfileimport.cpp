// The tables of the office's earlier database, as mdb-export writes them,
// brought into a new database with their keys and counters.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/transfer/OldFileImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kepo;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // Returns true only when the file opens and every byte is written; opening WriteOnly truncates
    // an existing file, so a later call replaces the earlier contents.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The six files as mdb-export writes them: header of column names, text
// and dates between quotes, numbers and yes/no bare, rows ending in LF, an
// empty unquoted field for null. `date(y, m, d)` gives a date in the shape
// under test; `yes`/`no` the yes/no words of that export.
struct OldFiles {
    // Called for each date in t_s.csv and returns the quoted field, so one set of rows can be
    // written in either date shape.
    std::function<QByteArray(int, int, int)> date;
    // Spliced bare into t_c.csv's cflag and t_w.csv's seven wno columns; the import is expected to
    // read them as 1 and 0.
    QByteArray yes, no;

    // The map key is the table name and becomes the file name in write(). The car file has rows 1
    // to 11, because the import refuses a car file without exactly those numbers. Other rows test
    // CSV rules: tm_n row 2 holds a quoted comma and doubled quotes, the office address spans an
    // LF inside quotes, and an empty unquoted field (ckana of customer 17) differs from an empty
    // quoted one (cetc1).
    QMap<QString, QByteArray> files() const {
        QByteArray cars = "carid,carname1,carname2,caretc1,caretc2\n";
        for (int i = 1; i <= 10; ++i)
            cars += QStringLiteral("%1,\"2号車%1\",\"訪問入浴車%1\",,\n").arg(i).toUtf8();
        cars += "11,\"未割り当て\",\"未割り当て\",\"未割り当\",\n";
        return {
            {"tm_car", cars},
            {"tm_n", "nid,nname1,nname2,netc,netcn1,netcn2,netcd1,netcd2,netcc1,netcc2\n"
                     "1,\"入浴\",\"訪問入浴\",,0,0,0,0,,\n"
                     "2,\"清拭\",\"清拭\",\"説明, \"\"引用\"\"\",0,0,1.5,0,,\n"
                     "3,\"部分浴\",\"部分浴\",,0,0,0,0,,\n"},
            {"t_j", "jid,jname,jadd,jtel,jfax,jtime\n"
                    "1,\"ひまわり訪問入浴\",\"東京都\n新宿区\",\"03-1234-5678\",\"\",60\n"},
            {"t_c", "cid,cname1,cname2,ckana,cetc1,cflag,cetc2\n"
                    "3,\"山田\",\"山田太郎\",\"ヤマダタロウ\",," +
                        no +
                        ",\"玄関は裏\"\n"
                        "17,\"佐藤\",\"佐藤花子\",,\"\"," +
                        yes + ",\n"},
            {"t_w", "wid,cid,carid,wno1,wno2,wno3,wno4,wno5,wno6,wno7,nid,ws1,ws2,wss,wetc1,wetc2\n"
                    "12,3,2," +
                        no + "," + yes + "," + no + "," + no + "," + yes + "," + no + "," + no +
                        ",1,9,30,45,,\n"
                        "40,17,11," +
                        yes + "," + no + "," + no + "," + no + "," + no + "," + no + "," + yes +
                        ",3,13,0,60,\"短\",\"長い備考\"\n"},
            {"t_s", "sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2\n"
                    "1001," +
                        date(2016, 1, 31) +
                        ",3,2,1,9,30,45,,\n"
                        "1005," +
                        date(2016, 2, 29) +
                        ",17,11,3,13,0,60,\"短\",\"備考\"\n"
                        "1999," +
                        date(1999, 12, 31) +
                        ",3,1,1,8,0,45,,\n"
                        "2230," +
                        date(2027, 12, 1) + ",3,1,1,8,0,45,,\n"},
        };
    }

    // Stops at the first file that cannot be written and returns false, which leaves some files
    // missing from the folder; the tests check the result with QVERIFY.
    bool write(const QString &folder) const {
        const auto all = files();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (!writeFile(folder + "/" + it.key() + ".csv", it.value()))
                return false;
        return true;
    }
};

// Writes month/day/two-digit year in quotes, for example (2016, 1, 31) gives "01/31/16 00:00:00".
// The century is dropped, so 1999 and 2027 arrive as 99 and 27, and the test expects them back as
// 1999-12-31 and 2027-12-01.
QByteArray cLocaleDate(int y, int m, int d) {
    return QStringLiteral("\"%1/%2/%3 00:00:00\"")
        .arg(m, 2, 10, QChar('0'))
        .arg(d, 2, 10, QChar('0'))
        .arg(y % 100, 2, 10, QChar('0'))
        .toUtf8();
}

// For example (2016, 2, 29) gives "2016-02-29" with the quotes included, because the field is
// spliced into the row as written.
QByteArray isoDate(int y, int m, int d) {
    return QStringLiteral("\"%1-%2-%3\"")
        .arg(y)
        .arg(m, 2, 10, QChar('0'))
        .arg(d, 2, 10, QChar('0'))
        .toUtf8();
}

// Collects the first column of every row. A null becomes the word NULL, so a null and an empty
// text compare differently.
QStringList column(TestDb &db, const QString &sql) {
    QSqlQuery q = db.exec(sql);
    QStringList values;
    while (q.next())
        values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return values;
}

} // namespace

class TestOldFileImport : public QObject {
    Q_OBJECT
private slots:
    void tablesComeInWithTheirKeysAndCounters_data();
    void tablesComeInWithTheirKeysAndCounters();
    void whatDoesNotFitIsNamedAndNothingIsWritten_data();
    void whatDoesNotFitIsNamedAndNothingIsWritten();
    void refusedIntoADatabaseInUse_data();
    void refusedIntoADatabaseInUse();
};

// The number in each row indexes the files array in the test: 0 is month/day dates with 1/0, 1 is
// ISO dates with TRUE/FALSE, and 2 is month/day dates with -1/0.
void TestOldFileImport::tablesComeInWithTheirKeysAndCounters_data() {
    QTest::addColumn<int>("shape");
    QTest::newRow("C locale dates, yes/no 1/0") << 0;
    QTest::newRow("-T %Y-%m-%d, yes/no TRUE/FALSE") << 1;
    QTest::newRow("C locale dates, yes/no -1/0") << 2;
}

void TestOldFileImport::tablesComeInWithTheirKeysAndCounters() {
    QFETCH(int, shape);
    const OldFiles files[] = {
        {cLocaleDate, "1", "0"}, {isoDate, "TRUE", "FALSE"}, {cLocaleDate, "-1", "0"}};
    TestDb db;
    QTemporaryDir dir;
    QVERIFY(files[shape].write(dir.path()));
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    db.exec("SELECT 1");
    // A check that runs before the import. It must find all six files fitting and must leave the
    // database untouched, as the next comparison shows with car 1 still carrying the template's
    // name.
    const OldFileImport check = checkOldFiles(sql, dir.path());
    QVERIFY2(check.ok(), qPrintable(check.problemText()));
    QCOMPARE(check.counts.size(), 6);
    QCOMPARE(db.scalar("SELECT carname1 FROM tm_car WHERE carid = 1").toString(), "入浴車両１");

    // The same folder is imported on the same connection, and the check's success is expected to
    // carry over to the import.
    const OldFileImport result = importOldFiles(sql, dir.path());
    QVERIFY2(result.ok(), qPrintable(result.problemText()));
    // Customer 17 ends with an empty cetc1 and not NULL, because its field was a quoted empty
    // string while ckana was an unquoted empty field.
    QCOMPARE(
        column(db,
               "SELECT cid || ' ' || cname2 || ' ' || cflag || ' ' || "
               "coalesce(ckana, 'NULL') || ' ' || coalesce(cetc1, 'NULL') FROM t_c ORDER BY cid"),
        (QStringList{"3 山田太郎 0 ヤマダタロウ NULL", "17 佐藤花子 1 NULL "}));
    QCOMPARE(column(db,
                    "SELECT wid || ':' || cid || ':' || carid || ':' || wno1 || wno2 || wno3 || "
                    "wno4 || wno5 || wno6 || wno7 || ':' || nid || ':' || ws1 || ':' || ws2 || "
                    "':' || wss || ':' || coalesce(wetc2, 'NULL') FROM t_w ORDER BY wid"),
             (QStringList{"12:3:2:0100100:1:9:30:45:NULL", "40:17:11:1000001:3:13:0:60:長い備考"}));
    // The dates come back as ISO text whatever shape they had in the file, so all three shapes
    // give the same rows.
    QCOMPARE(
        column(db, "SELECT sid || ' ' || sdate || ' ' || cid || ' ' || nid FROM t_s ORDER BY sid"),
        (QStringList{"1001 2016-01-31 3 1", "1005 2016-02-29 17 3", "1999 1999-12-31 3 1",
                     "2230 2027-12-01 3 1"}));
    QCOMPARE(column(db, "SELECT nid || ' ' || nname1 || ' ' || coalesce(netc, 'NULL') || ' ' || "
                        "netcd1 FROM tm_n ORDER BY nid"),
             (QStringList{"1 入浴 NULL 0.0", "2 清拭 説明, \"引用\" 1.5", "3 部分浴 NULL 0.0"}));
    // The import replaces the template's car names with the file's, both for car 1 and for the
    // unassigned car 11.
    QCOMPARE(column(db, "SELECT carname1 FROM tm_car WHERE carid IN (1, 11) ORDER BY carid"),
             (QStringList{"2号車1", "未割り当て"}));
    QCOMPARE(column(db, "SELECT jname || '|' || jadd || '|' || jfax || '|' || jtime FROM t_j"),
             (QStringList{"ひまわり訪問入浴|東京都 新宿区||60"})); // one line, as the window holds it
    // Each counter stands after the table's highest key.
    QCOMPARE(column(db, "SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name"),
             (QStringList{"t_c=17", "t_j=1", "t_s=2230", "t_w=40", "tm_car=11", "tm_n=3"}));
    // The counters now stand at t_c=17 and t_s=2230, so the next customer gets 18 and the next
    // visit 2231.
    QCOMPARE(db.addCustomer("次", "次の顧客"), 18);
    QCOMPARE(db.addVisit(QDate(2027, 12, 2), 18), 2231);
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), "ok");
}

// The message column is matched as a part of the problem text, not as the whole text.
void TestOldFileImport::whatDoesNotFitIsNamedAndNothingIsWritten_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("contents"); // empty: the file is missing
    QTest::addColumn<QString>("message");
    // February 30 does not exist, so the date is refused even though its shape fits.
    QTest::newRow("a date that does not exist")
        << "t_s"
        << QByteArray("sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2\n"
                      "1,\"02/30/16 00:00:00\",3,1,1,9,0,45,,\n")
        << "t_s.csv 2行目：「日付」の「02/30/16 00:00:00」は日付";
    QTest::newRow("a name too long")
        << "t_c"
        << QByteArray("cid,cname1,cname2,ckana,cetc1,cflag,cetc2\n"
                      "3,\"山田\",\"山田太郎\",,,0,\n4,\"長すぎる名\",\"x\",,,0,\n")
        << "t_c.csv 3行目：";
    QTest::newRow("yes/no of another kind")
        << "t_c"
        << QByteArray("cid,cname1,cname2,ckana,cetc1,cflag,cetc2\n3,\"山田\",\"山田\",,,yes,\n")
        << "t_c.csv 2行目：「削除フラグ」の「yes」は 1 か 0 ではありません";
    QTest::newRow("a weekly row of no customer")
        << "t_w" << QByteArray("wid,cid\n5,3\n6,99\n")
        << "t_w.csv 3行目：顧客番号 99 の顧客が t_c.csv にありません";
    QTest::newRow("a weekly row without its customer")
        << "t_w" << QByteArray("wid,cid\n5,\n") << "t_w.csv 2行目：「顧客番号」を入力してください";
    QTest::newRow("an hour the day does not have")
        << "t_s" << QByteArray("sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2\n"
                               "1,\"2016-01-31\",3,1,1,99,0,45,,\n")
        << "t_s.csv 2行目：「開始時」には 0 から 23 までの整数";
    QTest::newRow("a negative duration")
        << "t_s" << QByteArray("sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2\n"
                               "1,\"2016-01-31\",3,1,1,9,0,-45,,\n")
        << "t_s.csv 2行目：「サービス提供時間」には 1 から 1440 までの整数";
    // The largest 32-bit signed number is refused as a visit key, because the counter would have
    // nothing left to hand out after it.
    QTest::newRow("the largest visit number")
        << "t_s" << QByteArray("sid,sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2\n"
                               "2147483647,\"2016-01-31\",3,1,1,9,0,45,,\n")
        << "t_s.csv 2行目：「予定番号」2147483647 は番号の上限です";
    QTest::newRow("a key twice") << "t_w" << QByteArray("wid,cid\n5,3\n5,17\n")
                                 << "t_w.csv 3行目：同じ番号の行が、この行より前にもあります";
    QTest::newRow("a column the table does not have")
        << "t_c" << QByteArray("cid,cname1,cname2,cphone\n3,\"a\",\"b\",\"03\"\n")
        << "t_c.csv：1行目の列「cphone」はt_cの列ではありません";
    QTest::newRow("cut inside a quoted field")
        << "t_c" << QByteArray("cid,cname1,cname2\n3,\"山田\",\"山田")
        << "t_c.csv：2行目でCSVの形が崩れています";
    // Two cars are enough to fail, since the import wants exactly cars 1 to 11.
    QTest::newRow("ten cars") << "tm_car" << QByteArray("carid,carname1\n1,\"a\"\n2,\"b\"\n")
                              << "tm_car.csv：車両は番号1から11までの11台が要ります";
    QTest::newRow("a missing file") << "t_j" << QByteArray() << "t_j.csv：フォルダーにありません";
    // These bytes are not valid UTF-8, and the problem names the line where reading fails.
    QTest::newRow("Shift_JIS instead of UTF-8")
        << "t_c" << QByteArray("cid,cname1,cname2\n3,\"\x8E\x52\x93\x63\",\"x\"\n")
        << "t_c.csv：2行目に、UTF-8（BOM付き）として読めない文字";
}

void TestOldFileImport::whatDoesNotFitIsNamedAndNothingIsWritten() {
    QFETCH(QString, table);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    TestDb db;
    QTemporaryDir dir;
    // A full valid set is written first, and then only one file is replaced or removed, so each
    // row tests one fault.
    QVERIFY((OldFiles{isoDate, "1", "0"}).write(dir.path()));
    const QString path = dir.filePath(table + ".csv");
    // An empty contents value means the file is removed instead of written.
    QVERIFY(contents.isEmpty() ? QFile::remove(path) : writeFile(path, contents));
    // The counters are saved before the import so that after the refusal they can be shown
    // unchanged, not just the rows.
    const QStringList before =
        column(db, "SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name");
    // Only importOldFiles is called here. It has to find the problem itself, without an earlier
    // check.
    const OldFileImport result = importOldFiles(db.dm()->FDConnection1.database(), dir.path());
    QVERIFY(!result.ok());
    QVERIFY2(result.problemText().contains(message), qPrintable(result.problemText()));
    // Nothing written: the template's masters and counters, no rows.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c").toInt() +
                 db.scalar("SELECT count(*) FROM t_w").toInt() +
                 db.scalar("SELECT count(*) FROM t_s").toInt(),
             0);
    // The template's car and office rows are still there, so the import wrote none of its tables
    // before it refused.
    QCOMPARE(db.scalar("SELECT carname1 FROM tm_car WHERE carid = 1").toString(), "入浴車両１");
    QCOMPARE(db.scalar("SELECT jname FROM t_j").toString(), "事業所名");
    QCOMPARE(column(db, "SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name"), before);
}

// Each row puts the database in use in one way. asks tells whether the import offers to replace
// changed template rows (true) or refuses outright (false).
void TestOldFileImport::refusedIntoADatabaseInUse_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("asks"); // false: refused outright
    QTest::newRow("a customer")
        << "INSERT INTO t_c (cname1, cname2) VALUES ('既存', '既存の顧客')"
        << "顧客・週間予定・予定・休止期間がまだ一件もないデータベースにだけ" << false;
    // A pause belongs to a customer: it would fall to the imported one.
    QTest::newRow("a pause without its customer")
        << "INSERT INTO t_pause (cid, pfrom) VALUES (1, '2026-12-01')"
        << "顧客・週間予定・予定・休止期間がまだ一件もないデータベースにだけ" << false;
    // A changed template row is not work data. The import lists it for the user's consent, and the
    // expected text names the table, the key and the column.
    QTest::newRow("a car renamed") << "UPDATE tm_car SET carname1 = 'みどり号' WHERE carid = 3"
                                   << "・車両 番号3 の車両名略称が変えてあります" << true;
    QTest::newRow("the office row") << "UPDATE t_j SET jtime = 60"
                                    << "・事業所情報 番号1 の標準サービス提供時間が変えてあります"
                                    << true;
    QTest::newRow("the calendar switch") << "UPDATE t_jcal SET jholiday = 1"
                                         << "・休業日の設定 番号1 の祝日は休業日とするが変えてあります"
                                         << true;
    // The added row is expected as service content number 5, the key after the template's rows.
    QTest::newRow("a service content added")
        << "INSERT INTO tm_n (nname1) VALUES ('足浴')" << "・サービス内容 番号5 が加えてあります"
        << true;
}

void TestOldFileImport::refusedIntoADatabaseInUse() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    QFETCH(bool, asks);
    TestDb db;
    QTemporaryDir dir;
    QVERIFY((OldFiles{isoDate, "1", "0"}).write(dir.path()));
    db.exec(change);
    // A snapshot of every table the change could touch, taken before and after the import so the
    // two can be compared.
    auto state = [&] {
        return db.joined("SELECT cid FROM t_c") + "/" + db.joined("SELECT pid FROM t_pause") +
               "/" + db.joined("SELECT carname1 FROM tm_car") + "/" +
               db.joined("SELECT jname || jtime FROM t_j") + "/" +
               db.joined("SELECT jholiday FROM t_jcal") + "/" + db.joined("SELECT nname1 FROM tm_n");
    };
    const QString before = state();
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    OldFileImport result = importOldFiles(sql, dir.path());
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(said), qPrintable(result.error));
    QCOMPARE(state(), before);
    // replaced is empty exactly when the refusal is outright, and only the other case offers
    // something to consent to.
    QCOMPARE(result.replaced.isEmpty(), !asks);
    if (!asks)
        return;
    QVERIFY(result.error.contains("置き換えてよろしいですか"));
    // Once the user said yes to exactly what is replaced, it is.
    const QStringList accepted = result.replaced;
    QVERIFY(checkOldFiles(sql, dir.path(), accepted).ok());
    result = importOldFiles(sql, dir.path(), accepted);
    QVERIFY2(result.ok(), qPrintable(result.problemText()));
    // The file's car name has replaced the renamed one, and both customers from the file are in.
    QCOMPARE(db.scalar("SELECT carname1 FROM tm_car WHERE carid = 3").toString(), "2号車3");
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c").toInt(), 2);
}

KEPO_TEST_GUILESS_MAIN(TestOldFileImport)
#include "tst_oldfileimport.moc"
