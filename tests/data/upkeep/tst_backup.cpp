// Backup copies taken while the database is in use, and putting one back.
#include "DamagedDb.h"
#include "FaultyDisk.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "data/file/DataLocation.h"
#include "data/file/DatabaseFile.h"
#include "data/records/Connection.h"
#include "data/store/SchemaMigration.h"
#include "data/upkeep/AutoBackup.h"
#include "data/upkeep/Backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <iostream>
#include <unistd.h>

using namespace kepo;

namespace {

// A fixed moment, so that every copy name is known in advance: 2026-12-13 15:30:05 gives the stamp
// 20261213_153005.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(15, 30, 5));

// One text of a file's database through a connection of its own.
QString valueIn(const QString &file, const char *sql) {
    // The file is opened read-only on its own handle, apart from the program's Connection, so only
    // what is in the file itself is read.
    sqlite3 *db = nullptr;
    QString value;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            QStringList rows;
            // Each row's first column is collected and the rows are joined with commas, so a
            // one-row query gives one plain value.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            value = rows.join(u',');
        } else {
            // When the statement cannot be prepared, SQLite's message becomes the value, so the
            // comparison that follows fails and shows why.
            value = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    // Runs on every path because SQLite can hand back a handle even when opening fails; a null
    // handle is ignored.
    sqlite3_close(db);
    return value;
}

QStringList filesIn(const QString &folder) {
    // Hidden files are included so that leftovers are seen, and names are sorted so that lists
    // compare in a fixed order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The database without free pages, so that a larger copy must grow it.
bool compactToSize() {
    return damaged::runOn(DbFileName, "VACUUM");
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void copyTakenDuringAnotherWriteHoldsTheCommittedState_data();
    void copyTakenDuringAnotherWriteHoldsTheCommittedState();
    void copiesAreNamedWithDateAndTime();
    void backupIntoNoFolderLeavesNothing();
    void restorePutsTheCopyBackAndKeepsTheCurrentOne();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreBringsAnOlderCopyUp_data();
    void restoreBringsAnOlderCopyUp();
    void restoreOfAnOlderCopyWhoseRowsBreakTheNewRules();
    void restoreOnAFullDiskLeavesTheFileWholeOnItsOwn();
    void backupThatDoesNotReadBackIsNeverNamed_data();
    void backupThatDoesNotReadBackIsNeverNamed();
    void killedHalfWayLeavesNoPartialFileAtTheNextStart_data();
    void killedHalfWayLeavesNoPartialFileAtTheNextStart();

    void keepingRule_data();
    void keepingRule();
    void automaticCopyOncePerDayOneDeskAtATime();
    void changesAreCountedOverReopenings();
};

// Chooses whether the other writer's change stays in its memory or reaches the file, and whether
// it then commits or rolls back.
void TestBackup::copyTakenDuringAnotherWriteHoldsTheCommittedState_data() {
    QTest::addColumn<bool>("spilled");
    QTest::addColumn<QString>("end");
    QTest::newRow("the writer's rows still in its memory, then committed") << false << "COMMIT";
    // Its cache too small for the rows: uncommitted pages are in the file
    // itself (the journal holds the old ones) until it rolls back.
    QTest::newRow("uncommitted pages in the file, then rolled back") << true << "ROLLBACK";
}

// A backup taken while another connection holds an open write transaction must hold only the last
// committed state, whether that write later commits or rolls back.
void TestBackup::copyTakenDuringAnotherWriteHoldsTheCommittedState() {
    QFETCH(bool, spilled);
    QFETCH(QString, end);
    TestDb db;
    QTemporaryDir backups;
    db.addCustomer("青木", "青木一郎");
    db.addVisit(QDate(2026, 12, 1), 1);
    // Two thousand rows with twenty-digit notes fill enough pages that a cache of two pages cannot
    // hold the change.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO t_c (cname1, cname2, cetc2) SELECT '済', '登録済み', printf('%020d', i) "
            "FROM n");
    // Fingerprint of the file in its committed state, before the other writer starts.
    const QByteArray committed = damaged::digest(DbFileName);
    QVERIFY(db.dm()->FDConnection1.isOpen()); // the program is running on the file
    // Another program is in the middle of a write: begun, rows changed, not committed.
    sqlite3 *other = nullptr;
    // A raw SQLite connection on the same file, standing in for a second program.
    QCOMPARE(sqlite3_open(QFile::encodeName(DbFileName).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other,
                          spilled ? "PRAGMA cache_size = 2; BEGIN IMMEDIATE; "
                                    "UPDATE t_c SET cname2 = '書きかけ'; DELETE FROM t_s;"
                                  : "BEGIN IMMEDIATE; UPDATE t_c SET cname2 = '書きかけ'; "
                                    "DELETE FROM t_s;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Its cache too small for the change, the writer has put changed pages
    // into the file itself; it ends while the copy waits for its lock.
    QCOMPARE(damaged::digest(DbFileName) != committed, spilled);
    // Only when pages have spilled does the writer end on a timer, 50 ms on, while backupDatabase
    // is under way.
    if (spilled)
        QTimer::singleShot(
            50, [&] { sqlite3_exec(other, qPrintable(end), nullptr, nullptr, nullptr); });
    QString written, error;
    const bool ok = backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &written, &error);
    // Otherwise the writer commits after the copy is finished, so the copy predates that commit
    // and must not hold the change.
    if (!spilled)
        QCOMPARE(sqlite3_exec(other, qPrintable(end), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(written, backups.filePath("tovesta_20261213_153005.mdb"));
    QCOMPARE(filesIn(backups.path()), QStringList{"tovesta_20261213_153005.mdb"});
    QCOMPARE(valueIn(written, "PRAGMA integrity_check"), "ok");
    // The copy has the committed customer name, all 2000 rows, none of the writer's names and the
    // visit the writer deleted.
    QCOMPARE(valueIn(written, "SELECT cname2 FROM t_c WHERE cid = 1"), "青木一郎");
    QCOMPARE(valueIn(written, "SELECT count(*) FROM t_c WHERE cname2 = '登録済み'"), "2000");
    QCOMPARE(valueIn(written, "SELECT count(*) FROM t_c WHERE cname2 = '書きかけ'"), "0");
    QCOMPARE(valueIn(written, "SELECT count(*) FROM t_s"), "1");
    // The program's application id travels with the copy.
    QCOMPARE(valueIn(written, "PRAGMA application_id"), QString::number(0x4B45504F));
    // On the live file the rolled-back write leaves no row changed; the committed one renamed all
    // 2001 customers, the 2000 and the first.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c WHERE cname2 = '書きかけ'").toInt(),
             spilled ? 0 : 2001);
}

// Two copies at the same second: the second gets the suffix _2 and the first is not overwritten.
void TestBackup::copiesAreNamedWithDateAndTime() {
    TestDb db;
    QTemporaryDir backups;
    QString first, second, error;
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &first, &error));
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &second, &error));
    QCOMPARE(filesIn(backups.path()),
             (QStringList{"tovesta_20261213_153005.mdb", "tovesta_20261213_153005_2.mdb"}));
    QCOMPARE(QFileInfo(second).fileName(), "tovesta_20261213_153005_2.mdb");
}

// The target is an existing plain file rather than a folder; the backup fails with the no-folder
// message and writes nothing beside it.
void TestBackup::backupIntoNoFolderLeavesNothing() {
    TestDb db;
    QTemporaryDir dir;
    QFile file(dir.filePath("書類"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString written, error;
    QVERIFY(!backupDatabase(db.dm()->FDConnection1, dir.filePath("書類"), kWhen, &written, &error));
    QVERIFY2(error.contains("フォルダーがありません"), qPrintable(error));
    QCOMPARE(filesIn(dir.path()), QStringList{"書類"});
}

// Restores a copy over a database that has changed since and checks that the state before the
// restore is kept in a file of its own.
void TestBackup::restorePutsTheCopyBackAndKeepsTheCurrentOne() {
    TestDb db;
    QTemporaryDir backups;
    db.addCustomer("青木", "青木一郎");
    QString copy, error;
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &copy, &error));
    db.addCustomer("後で", "後で登録");
    db.dm()->closeAll();

    QString kept;
    // One hour on from kWhen, so the kept file is stamped 20261213_163005.
    const QDateTime later = kWhen.addSecs(3600);
    QVERIFY2(restoreDatabase(db.dm()->FDConnection1, copy, later, &kept, &error),
             qPrintable(error));
    QVERIFY(!db.dm()->FDConnection1.isOpen());
    // The kept file lies in the database's folder, not in the backup folder.
    QCOMPARE(kept, QFileInfo(DbFileName).absolutePath() + "/tovesta_復元前_20261213_163005.mdb");
    // The kept file holds both customers, the state just before the restore.
    QCOMPARE(valueIn(kept, "SELECT cname2 FROM t_c ORDER BY cid"), "青木一郎,後で登録");
    QCOMPARE(db.scalar("SELECT group_concat(cname2) FROM t_c").toString(), "青木一郎");
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), "ok");
    // The next id follows the restored copy, which holds one customer, so it is 2.
    QCOMPARE(db.addCustomer("次", "次の顧客"), 2);
    QCOMPARE(valueIn(copy, "SELECT count(*) FROM t_c"), "1"); // the copy is left as it was
}

// Pairs each kind of unusable source with a fragment its refusal message must contain.
void TestBackup::restoreRefuses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a text file") << "text"
                                 << "このプログラムのデータベースではありません";
    QTest::newRow("another program's database") << "foreign"
                                                << "このプログラムのデータベースではありません";
    QTest::newRow("a damaged copy") << "damaged"
                                    << "壊れています";
    QTest::newRow("a copy of a newer program") << "newer"
                                               << "新しい版";
    QTest::newRow("the database itself") << "itself"
                                         << "いま使っているデータベースファイルそのもの";
    QTest::newRow("a hard link to the database") << "hardlink"
                                                 << "いま使っているデータベースファイルそのもの";
    QTest::newRow("open in another copy of the program") << "elsewhere"
                                                         << "このプログラムが開いています";
    QTest::newRow("missing") << "missing"
                             << "選んだファイルが見つかりません";
}

// Builds a source from a fresh copy, spoils it in the way kind names, and checks that
// restoreDatabase refuses without touching the database, its folder or the kept path.
void TestBackup::restoreRefuses() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    TestDb db;
    QTemporaryDir backups;
    db.addCustomer("青木", "青木一郎");
    QString source, error;
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &source, &error));
    // The live data now differs from the copy, so a restore that went through would show in the
    // last check.
    db.exec("UPDATE t_c SET cname2 = '今の名前'");
    Connection other;
    if (kind == "text") {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("顧客番号,顧客名\r\n1,青木\r\n");
    } else if (kind == "foreign") {
        QVERIFY(damaged::runOn(source, "PRAGMA application_id = 7"));
    } else if (kind == "damaged") {
        // A marker row is written so that breakPageHolding can find and spoil the page that holds
        // it.
        QVERIFY(damaged::runOn(source, "INSERT INTO t_c (cname1, cname2, cetc2) VALUES "
                                       "('印', '印の行', 'MARKER-PAGE')"));
        QVERIFY(damaged::breakPageHolding(source, "MARKER-PAGE"));
    } else if (kind == "newer") {
        // A schema version far beyond what this program knows.
        QVERIFY(damaged::runOn(source, "PRAGMA user_version = 99"));
    } else if (kind == "itself") {
        source = DbFileName;
    } else if (kind == "hardlink") {
        // A hard link reaches the database through another path, so the same file must be
        // recognised by more than its name.
        QVERIFY(QFile::remove(source));
        QVERIFY(::link(QFile::encodeName(DbFileName).constData(),
                       QFile::encodeName(source).constData()) == 0);
    } else if (kind == "elsewhere") {
        // A second Connection on the database, as another running copy of the program would hold.
        other.setFileName(DbFileName);
        QVERIFY(other.ensureOpen());
    } else {
        QVERIFY(QFile::remove(source));
    }
    // Closed before the fingerprint so that it is taken of the settled file.
    db.dm()->closeAll();
    const QByteArray before = damaged::digest(DbFileName);
    const QStringList filesBefore = filesIn(QFileInfo(DbFileName).absolutePath());
    QString kept;
    QVERIFY(!restoreDatabase(db.dm()->FDConnection1, source, kWhen, &kept, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(error.contains("復元していません"), qPrintable(error));
    other.close();
    db.dm()->closeAll();
    QCOMPARE(damaged::digest(DbFileName), before);
    QCOMPARE(filesIn(QFileInfo(DbFileName).absolutePath()), filesBefore);
    QVERIFY(kept.isEmpty());
    QCOMPARE(db.scalar("SELECT cname2 FROM t_c").toString(), "今の名前");
}

// Copies written with the first and second schema versions, both older than kSchemaVersion.
void TestBackup::restoreBringsAnOlderCopyUp_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("a copy of the first version") << 1;
    QTest::newRow("a copy of the second version") << 2;
}

void TestBackup::restoreBringsAnOlderCopyUp() {
    QFETCH(int, version);
    TestDb db;
    QTemporaryDir backups;
    const QString source = backups.filePath("tovesta_20200101_090000.mdb");
    QVERIFY(version == 1 ? damaged::writeVersion1Database(source)
                         : damaged::writeVersion2Database(source));
    // Rows go into the old copy before the restore, so the upgraded database must carry them over.
    QVERIFY(damaged::runOn(
        source, "INSERT INTO t_c (cname1, cname2) VALUES ('昔', '昔の顧客');"
                "INSERT INTO t_s (sdate, cid, ss1, sss) VALUES ('2020-01-06', 1, 9, 60);"));
    const QByteArray sourceBefore = damaged::digest(source);
    db.addCustomer("今", "今の顧客");
    db.dm()->closeAll();
    QString kept, error;
    QVERIFY2(restoreDatabase(db.dm()->FDConnection1, source, kWhen, &kept, &error),
             qPrintable(error));
    // The source copy is upgraded on the side; its own bytes stay the same.
    QCOMPARE(damaged::digest(source), sourceBefore); // the copy chosen is only read
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), kSchemaVersion);
    QCOMPARE(db.scalar("SELECT group_concat(cname2) FROM t_c").toString(), "昔の顧客");
    // The query names t_w.wrule and t_pause, which the upgrade must have added; t_w is empty here,
    // so the first value is t_pause's row count of 0.
    QCOMPARE(db.scalar("SELECT wrule FROM t_w UNION ALL SELECT count(*) FROM t_pause").toInt(), 0);
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), "ok");
    QCOMPARE(valueIn(kept, "SELECT cname2 FROM t_c"), "今の顧客");
    // No working copy is left behind.
    QCOMPARE(filesIn(QFileInfo(DbFileName).absolutePath()),
             (QStringList{"tovesta.mdb", QFileInfo(kept).fileName()}));
}

// A version-2 copy holds a start hour of 25, which the current rules refuse; the restore must list
// that row and stop before changing anything.
void TestBackup::restoreOfAnOlderCopyWhoseRowsBreakTheNewRules() {
    TestDb db;
    QTemporaryDir backups;
    const QString source = backups.filePath("old.mdb");
    QVERIFY(damaged::writeVersion2Database(source));
    // Hour 25, written by another tool into a file the rules of its time allowed.
    QVERIFY(damaged::runOn(source,
                           "INSERT INTO t_c (cname1, cname2) VALUES ('昔', '昔の顧客');"
                           "INSERT INTO t_s (sdate, cid, ss1) VALUES ('2020-01-06', 1, 25);"));
    db.addCustomer("今", "今の顧客");
    db.dm()->closeAll();
    const QByteArray before = damaged::digest(DbFileName);
    QString kept, error;
    QVERIFY(!restoreDatabase(db.dm()->FDConnection1, source, kWhen, &kept, &error));
    QVERIFY2(error.contains("次の行を直す必要があります") &&
                 error.contains("予定 番号1: 「開始時」には 0 から 23 までの整数") &&
                 error.contains("復元していません"),
             qPrintable(error));
    QCOMPARE(damaged::digest(DbFileName), before);
    // A refused restore writes no kept file either.
    QCOMPARE(filesIn(QFileInfo(DbFileName).absolutePath()), QStringList{"tovesta.mdb"});
}

// A restore that runs out of disk space while growing the database must leave the file alone, with
// no journal needed, exactly as it was.
void TestBackup::restoreOnAFullDiskLeavesTheFileWholeOnItsOwn() {
    TestDb db;
    QTemporaryDir backups;
    db.addCustomer("今", "今の顧客");
    // A copy much larger than the database: restoring it has to grow the file.
    QString source, error;
    // Three thousand rows make the copy much larger than the database will be after the deletion
    // below.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO t_c (cname1, cname2, cetc2) SELECT '済', '登録済み', printf('%020d', i) "
            "FROM n");
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &source, &error));
    db.exec("DELETE FROM t_c WHERE cid > 1");
    db.dm()->closeAll();
    // VACUUM removes free pages, so the larger copy cannot fit inside the file's current size.
    QVERIFY(compactToSize());
    const qint64 size = QFileInfo(DbFileName).size();
    const QByteArray before = damaged::digest(DbFileName);
    FaultyDisk disk;
    QVERIFY(disk.installed());
    disk.fillUpAfter("/tovesta.mdb", size + 4096); // the disk holds one page more
    QString kept;
    QVERIFY(!restoreDatabase(db.dm()->FDConnection1, source, kWhen, &kept, &error));
    // Proves that the disk fault was actually hit, not merely installed.
    QVERIFY(disk.faults() > 0);
    // Healed before the checks so that the reads and the copy below are not affected.
    disk.heal();
    QVERIFY2(error.contains("ディスクの空きが足りない") && error.contains("元のままです"),
             qPrintable(error));
    // The file alone, without any journal beside it, is the database as it was.
    QVERIFY(!QFileInfo::exists(DbFileName + "-journal"));
    QCOMPARE(damaged::digest(DbFileName), before);
    QTemporaryDir elsewhere;
    const QString alone = elsewhere.filePath("alone.mdb");
    // Copied to another folder so that it is opened without any journal beside it.
    QVERIFY(QFile::copy(DbFileName, alone));
    QCOMPARE(valueIn(alone, "PRAGMA integrity_check"), "ok");
    QCOMPARE(valueIn(alone, "SELECT group_concat(cname2) FROM t_c"), "今の顧客");
}

// Each fault strikes the copy while it is written under its .mdb.part name; each row gives the
// message fragment that must follow.
void TestBackup::backupThatDoesNotReadBackIsNeverNamed_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("a copy whose pages come back changed") << "corrupt"
                                                          << "元と同じになっていませんでした";
    QTest::newRow("a full disk") << "full"
                                 << "コピー先のディスクの空きが足りません";
    QTest::newRow("a folder nothing can be written to") << "readonly"
                                                        << "このフォルダーには書き込めません";
}

void TestBackup::backupThatDoesNotReadBackIsNeverNamed() {
    QFETCH(QString, fault);
    QFETCH(QString, said);
    TestDb db;
    QTemporaryDir backups;
    // Five hundred rows make the copy larger than the 8192 bytes the full disk allows.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO t_c (cname1, cname2) SELECT '済', '登録済み' FROM n");
    FaultyDisk disk;
    QVERIFY(disk.installed());
    QString folder = backups.path();
    if (fault == "corrupt")
        disk.corruptWrites(".mdb.part");
    else if (fault == "full")
        disk.fillUpAfter(".mdb.part", 8192);
    else
        folder = "/proc/self"; // a folder that takes no file, whoever asks
    QString written, error;
    QVERIFY(!backupDatabase(db.dm()->FDConnection1, folder, kWhen, &written, &error));
    disk.heal();
    QVERIFY2(error.contains(said), qPrintable(error));
    // A copy that failed is never given a name, and nothing is left in the backup folder.
    QVERIFY(written.isEmpty());
    QCOMPARE(filesIn(backups.path()), QStringList());
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c").toInt(), 500);
}

namespace {

// What a second copy of this test program does when it is killed half-way:
// the same backup or restore, again and again until the kill comes.
int runUntilKilled(const QString &what, const QString &folder) {
    QString error;
    // The child sets up its own data folder and connection; exit codes 2 and 3 tell which step
    // failed.
    if (!layOutDataFolder(&error))
        return 2;
    Connection c;
    c.setFileName(DbFileName);
    if (!c.ensureOpen())
        return 3;
    // The parent's waitForReadyRead waits for this line before it starts watching for partial
    // files.
    std::cout << "ready" << std::endl;
    const QString source = QDir(folder).filePath("source.mdb");
    // The loop has no way out; the child ends only when it is killed.
    for (int n = 0;; ++n) {
        QString written, kept;
        // Each round is one second later, so every backup gets a new stamp.
        const QDateTime when = kWhen.addSecs(n);
        if (what == "backup")
            backupDatabase(c, folder, when, &written, &error);
        else
            restoreDatabase(c, source, when, &kept, &error);
    }
}

} // namespace

// Kills a child in the middle of a backup or a restore and checks that the next start's cleanup
// leaves whole files only.
void TestBackup::killedHalfWayLeavesNoPartialFileAtTheNextStart_data() {
    QTest::addColumn<QString>("what");
    // A fragment of the .part file name that the kill must catch on disk.
    QTest::addColumn<QString>("partial"); // the name the kill is aimed at
    QTest::newRow("backup") << "backup"
                            << "tovesta_2026";
    QTest::newRow("the kept copy of a restore") << "restore"
                                                << "復元前";
    QTest::newRow("the working copy of a restore") << "restore"
                                                   << "復元中";
}

void TestBackup::killedHalfWayLeavesNoPartialFileAtTheNextStart() {
    QFETCH(QString, what);
    QFETCH(QString, partial);
    TestDb db;
    QTemporaryDir backups;
    // Sixty thousand rows make each copy slow enough to be caught half-written.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO t_c (cname1, cname2, cetc2) SELECT '済', '登録済み', printf('%020d', i) "
            "FROM n");
    QString copy, error;
    QVERIFY(backupDatabase(db.dm()->FDConnection1, backups.path(), kWhen, &copy, &error));
    // Renamed to source.mdb, the name from which the child's restore reads.
    QVERIFY(QFile::rename(copy, backups.filePath("source.mdb")));
    db.dm()->closeAll();
    const QString dataFolder = QFileInfo(DbFileName).absolutePath();
    // Backups are written into the backup folder; the kept and working copies of a restore go
    // beside the database.
    const QString watched = what == "backup" ? backups.path() : dataFolder;
    bool caught = false;
    // Up to 20 children are started until one is killed while its partial file is on disk.
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(kepotest::childArguments({"--until-killed", what, backups.path()}));
        child.start();
        QVERIFY(child.waitForReadyRead(30000));
        // Killed the moment the half-written copy is there.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && !caught) {
            for (const QString &name : filesIn(watched))
                if (name.contains(partial) && name.endsWith(".part"))
                    caught = true;
            if (!caught)
                QThread::usleep(200);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        bool left = false;
        for (const QString &name : filesIn(watched))
            left = left || name.endsWith(".part") || name.endsWith(".part-journal");
        // A catch counts only if a .part or .part-journal file outlived the child; when the copy
        // finished between sighting and kill, another child is tried.
        caught = caught && left;
    }
    QVERIFY2(caught, "the kill never came while a copy was half-written");
    // The next start: the half-written copies go, finished ones stay, and
    // the database is whole (an interrupted restore is rolled back).
    const QStringList removed = removeLeftovers(DbFileName, {backups.path()});
    QVERIFY(!removed.isEmpty());
    for (const QString &folder : {dataFolder, backups.path()})
        for (const QString &name : filesIn(folder))
            QVERIFY2(!name.contains(".part"), qPrintable(name));
    // Finished copies such as the source stay.
    QVERIFY(QFileInfo::exists(backups.filePath("source.mdb")));
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), "ok");
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c").toInt(), 60000);
}

namespace {

// True only if the file opens and every byte is written.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The rows imply the rule: the newest copy of each of the seven latest days that have copies, then
// the newest of each of the four weeks before, with weeks starting on Monday.
void TestBackup::keepingRule_data() {
    QTest::addColumn<QStringList>("taken"); // yyyyMMdd_HHmmss, any order
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("a copy a day for ten days: the last seven stay")
        << QStringList{"20261123_090000", "20261124_090000", "20261125_090000", "20261126_090000",
                       "20261127_090000", "20261128_090000", "20261129_090000", "20261130_090000",
                       "20261201_090000", "20261202_090000"}
        // The 23rd to 25th share their week with the 26th, kept as a day.
        << QStringList{"20261123_090000", "20261124_090000", "20261125_090000"};
    QTest::newRow("two copies a day: the newest of each")
        << QStringList{"20261201_080000", "20261201_180000", "20261202_080000", "20261202_180000"}
        << QStringList{"20261201_080000", "20261202_080000"};
    // The seven days 1 to 7 December are kept; before them the weeks starting 23, 16, 9 and 2
    // November keep the 25th, 18th, 11th and 4th, so the 24th goes, and 28 and 21 October fall
    // past the four weeks.
    QTest::newRow("weeks before the days: the newest of four weeks")
        << QStringList{"20261201_090000", "20261202_090000", "20261203_090000", "20261204_090000",
                       "20261205_090000", "20261206_090000",
                       "20261207_090000", // seven days
                       "20261125_090000", "20261124_090000", "20261118_090000", "20261111_090000",
                       "20261104_090000", "20261028_090000", "20261021_090000"}
        << QStringList{"20261124_090000", "20261028_090000", "20261021_090000"};
    // Copies months apart are all kept, because the seven days count only days that have copies.
    QTest::newRow("gaps: the seven days are days with copies")
        << QStringList{"20260101_090000", "20260301_090000", "20260601_090000"} << QStringList{};
}

// Which copies go, checked in a folder: only this database's copies count,
// and no other file of the folder is touched.
void TestBackup::keepingRule() {
    QFETCH(QStringList, taken);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    // The database lies in a subfolder, so copies are matched by its file name alone.
    const QString database = dir.filePath("data/tovesta.mdb");
    for (const QString &t : taken)
        QVERIFY(writeBytes(dir.filePath("tovesta_" + t + ".mdb"), "copy"));
    // Decoys: the database name itself, another base name, a stamp that is too short and another
    // extension; none of them may be counted or removed.
    for (const char *other : {"tovesta.mdb", "notes_20261201_090000.mdb", "tovesta_2026.mdb",
                              "tovesta_20261201_090000.txt"})
        QVERIFY(writeBytes(dir.filePath(other), "other"));
    const QList<BackupCopy> copies = backupCopies(dir.path(), database);
    QCOMPARE(copies.size(), taken.size());
    for (qsizetype i = 1; i < copies.size(); ++i)
        QVERIFY(copies[i - 1].taken > copies[i].taken); // newest first
    QStringList gone;
    for (const BackupCopy &c : copiesPastKeeping(copies))
        gone << c.taken.toString("yyyyMMdd_HHmmss");
    // Both lists are sorted, so the order copiesPastKeeping returns does not matter.
    gone.sort();
    removed.sort();
    QCOMPARE(gone, removed);
}

// The first start of a day writes a copy, the next starts find it; a desk
// writing a copy keeps the others from writing at the same time; a folder
// that cannot be made is told in Japanese and nothing is written.
void TestBackup::automaticCopyOncePerDayOneDeskAtATime() {
    TestDb db;
    Connection &connection = db.dm()->FDConnection1;
    QTemporaryDir dir;
    const QString folder = dir.filePath("backup");
    // A first call with the last argument true writes the day's copy; the second, an hour later,
    // finds it and writes none.
    AutoBackupResult r = takeAutoBackup(connection, folder, kWhen, true);
    QCOMPARE(r.outcome, AutoBackupResult::Written);
    QCOMPARE(QFileInfo(r.path).fileName(), "tovesta_20261213_153005.mdb");
    QCOMPARE(valueIn(r.path, "select count(*) from t_j"), "1");
    r = takeAutoBackup(connection, folder, kWhen.addSecs(3600), true);
    QCOMPARE(r.outcome, AutoBackupResult::HadOne);
    // The end of a run writes whenever asked; the day keeps its newest copy.
    r = takeAutoBackup(connection, folder, kWhen.addSecs(7200), false);
    QCOMPARE(r.outcome, AutoBackupResult::Written);
    // The morning copy is removed, so the day keeps only its newest.
    QCOMPARE(r.removed.size(), 1);
    QCOMPARE(backupCopies(folder, connection.fileName()).size(), 1);
    {
        // Another desk holds the lock file inside the backup folder, so this call must report Busy
        // and write nothing.
        QLockFile otherDesk(QDir(folder).filePath("backup.lock"));
        QVERIFY(otherDesk.tryLock(0));
        r = takeAutoBackup(connection, folder, kWhen.addDays(1), true);
        QCOMPARE(r.outcome, AutoBackupResult::Busy);
    }
    QCOMPARE(backupCopies(folder, connection.fileName()).size(), 1);
    QVERIFY(writeBytes(dir.filePath("file"), "not a folder"));
    // The parent of the folder is a plain file, so the folder cannot be made.
    r = takeAutoBackup(connection, dir.filePath("file/backup"), kWhen, true);
    QCOMPARE(r.outcome, AutoBackupResult::Failed);
    QVERIFY2(r.error.contains("フォルダーを作れません"), qPrintable(r.error));
}

// A run that only read leaves nothing to back up at its end; one that
// wrote does, also after the file was closed and opened again.
void TestBackup::changesAreCountedOverReopenings() {
    TestDb db;
    Connection &connection = db.dm()->FDConnection1;
    // The TestDb connection is closed so that only the fresh connection uses the file.
    connection.close();
    Connection fresh(QStringLiteral("fresh"));
    fresh.setFileName(connection.fileName());
    QVERIFY(fresh.open());
    QVERIFY(QSqlQuery(fresh.database()).exec("select count(*) from t_c"));
    fresh.close();
    QVERIFY(fresh.open());
    // A run that only read counts no change after reopening.
    QCOMPARE(fresh.changesMade(), 0);
    QVERIFY(QSqlQuery(fresh.database()).exec("update t_j set jtime = 60"));
    fresh.close();
    QVERIFY(fresh.open());
    // One update counts as one change and is still counted after the file is closed and opened
    // again.
    QCOMPARE(fresh.changesMade(), 1);
    fresh.close();
}

static int testMain(int argc, char **argv) {
    // Started as "--until-killed what folder", which is four arguments, the program runs as the
    // child that backs up or restores until it is killed; otherwise it runs the tests.
    if (argc == 4 && QByteArray(argv[1]) == "--until-killed") {
        QCoreApplication app(argc, argv);
        return runUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
KEPO_TEST_FUNCTION(testMain)

#include "tst_backup.moc"
