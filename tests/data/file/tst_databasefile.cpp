// The database file and its faults: damaged, cut off, foreign, a folder in
// its place, read-only, linked, locked, of an earlier version; creating it,
// compacting it, clearing what an interrupted run left.
#include "DamagedDb.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"

#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"
#include "data/file/DatabaseFile.h"
#include "data/records/Connection.h"
#include "data/store/SchemaMigration.h"
#include "data/store/StoreErrors.h"
#include "data/upkeep/Compaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <sys/stat.h>

using namespace kepo;

namespace {

// A template database in a fresh data folder, with an office's rows.
struct Folder {
    TestDataFolder folder;
    Folder(int visits = 0) {
        QVERIFY(folder.layOut());
        if (visits > 0)
            QVERIFY(damaged::runOn(
                DbFileName,
                QStringLiteral("INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < %1) INSERT INTO t_s (sdate, cid, carid, nid, setc2) "
                               "SELECT '2024-02-01', 1, 1 + i % 11, 1, 'ZQ' || printf('%04d', i) "
                               "FROM n;")
                    .arg(visits)));
    }
};

quint64 inodeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QString scalar(Connection &c, const QString &sql) {
    QSqlQuery q(c.database());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<error>");
}

// Every row of every table and every counter, as text.
QStringList allRows(const QSqlDatabase &db) {
    QStringList out;
    for (const char *t :
         {"t_c", "t_w", "t_s", "tm_n", "tm_car", "t_j", "t_createplan", "sqlite_sequence"}) {
        QSqlQuery q(db);
        // The file's own tables (a connection of the program has its own t_createplan).
        if (!q.exec(QString("select * from main.%1 order by 1").arg(t)))
            out << QString(t) + ": <error>";
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << QString(t) + ": " + cells.join('|');
        }
    }
    return out;
}

// A customer's or the office's row of a migrated file without what version
// 8 added: an empty card and no position; the travel factors at their
// defaults (1.3 and 25 km/h).
QString withoutVersion8Columns(const QString &line) {
    static const QString emptyCard(17, QLatin1Char('|'));
    if (line.startsWith("t_c: "))
        return line.endsWith(emptyCard) ? line.chopped(17) : line + " <card filled>";
    if (line.startsWith("t_j: "))
        return line.endsWith("|||1.3|25") ? line.chopped(9) : line + " <position or factors>";
    return line;
}

// A row of a migrated file without what version 7 and later added: on a
// visit the result (未入力, full bath, nurse and care workers, no times,
// reason or notes) and no expansion's mark; on a service content the kind
// 全身浴.
QString withoutVersion7Columns(const QString &row) {
    const QString line = withoutVersion8Columns(row);
    if (line.startsWith("t_s: "))
        return line.endsWith("|0|0|0||||||||") ? line.chopped(14) : line + " <result entered>";
    if (line.startsWith("tm_n: "))
        return line.endsWith("|0") ? line.chopped(2) : line + " <kind not a full bath>";
    return line;
}

// The rows of a migrated file without the columns later versions added:
// the weekly rows' week rule (the last three columns), which must say
// "every week" on every weekly row, the cars' "使用しない" mark, which
// must be off, and the customers' level of care and physician's word, which
// must be "not entered" and "no".
QStringList withoutEveryWeekRule(const QStringList &rows) {
    QStringList out;
    for (const QString &row : rows) {
        const QString line = withoutVersion7Columns(row);
        if (line.startsWith("tm_car: ")) {
            out << (line.endsWith("|0") ? line.chopped(2) : line + " <car marked unused>");
            continue;
        }
        if (line.startsWith("t_c: ")) {
            out << (line.endsWith("|0|0|") ? line.chopped(5) : line + " <care entered>");
            continue;
        }
        if (!line.startsWith("t_w: ")) {
            out << line;
            continue;
        }
        const QStringList cells = line.split('|');
        out << (cells.mid(cells.size() - 3).join('|') == "0||0"
                    ? cells.mid(0, cells.size() - 3).join('|')
                    : line + " <week rule is not every week>");
    }
    return out;
}

QStringList tableDefinitions(Connection &c) {
    QSqlQuery q(c.database());
    q.exec("select type || ' ' || name || ': ' || sql from sqlite_master where name not like "
           "'sqlite_%' order by type, name");
    QStringList out;
    // Spacing (a column added by ALTER TABLE is spaced as SQLite writes it),
    // and the quotes SQLite puts around a renamed table's name, aside.
    static const QRegularExpression spacing(QStringLiteral("\\s+"));
    while (q.next())
        out << q.value(0).toString().remove(spacing).remove('"');
    return out;
}

// The rows of a database file as a file of an earlier version holds them,
// read before the program opens (and migrates) it.
QStringList rowsOfFile(const QString &file, const QString &connection) {
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        if (db.open())
            rows = allRows(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// The statements the migrated file must refuse, each with the sentence it
// is told in; what went otherwise, a line each.
QStringList refusalFaults(Connection &c, const QList<std::pair<const char *, QString>> &refusals) {
    QStringList faults;
    QSqlQuery q(c.database());
    for (const auto &[sql, sentence] : refusals) {
        if (q.exec(sql))
            faults << QStringLiteral("accepted: %1").arg(sql);
        else if (describeConstraint(q.lastError().databaseText()) != sentence)
            faults << QStringLiteral("%1 told: %2")
                          .arg(sql, describeConstraint(q.lastError().databaseText()));
    }
    return faults;
}

// The tables of a new file made from the template.
QStringList templateTableDefinitions() {
    TestDataFolder fresh;
    if (!fresh.layOut())
        return {};
    Connection t("template");
    t.setFileName(DbFileName);
    return t.ensureOpen() ? tableDefinitions(t) : QStringList();
}

} // namespace

class TestDatabaseFile : public QObject {
    Q_OBJECT
    QStringList errors, warnings;
private slots:
    void init() {
        errors.clear();
        warnings.clear();
        setErrorHandler([this](const QString &m) { errors << m; });
        setWarningHandler([this](const QString &m) { warnings << m; });
        Connection::setBusyWait(300);
    }
    void cleanup() {
        setErrorHandler({});
        setWarningHandler({});
        Connection::setBusyWait(10000);
    }
    void damagedFileIsRefused_data();
    void damagedFileIsRefused();
    void refusedFiles_data();
    void refusedFiles();
    void creationFailures_data();
    void creationFailures();
    void leftoversAreRemoved();
    void writeProtection_data();
    void writeProtection();
    void compactionKeepsWhatTheFileIs_data();
    void compactionKeepsWhatTheFileIs();
    void compactionRefuses_data();
    void compactionRefuses();
    void migrationFromFirstVersion();
    void migrationKeepsFileWhenRowsBreakRules();
    void migrationFromSecondVersion();
    void migrationFromPreviousVersion();
    void migrationFromVersion6();
    void migrationFromVersion7();
    void readOnlyOldFileIsToldAsOld();
};

void TestDatabaseFile::damagedFileIsRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut in half") << "half";
    QTest::newRow("header only") << "header";
    QTest::newRow("a table missing") << "DROP TABLE t_j";
    QTest::newRow("a column missing") << "ALTER TABLE t_c DROP COLUMN ckana";
    QTest::newRow("a damaged page") << "page";
}

void TestDatabaseFile::damagedFileIsRefused() {
    QFETCH(QString, damage);
    Folder f(1315);
    if (damage == "half")
        QVERIFY(damaged::truncateFile(DbFileName, QFileInfo(DbFileName).size() / 2));
    else if (damage == "header")
        QVERIFY(damaged::truncateFile(DbFileName, 100));
    else if (damage == "page")
        QVERIFY(damaged::breakPageHolding(DbFileName, "ZQ0700"));
    else
        QVERIFY(damaged::runOn(DbFileName, damage));
    const QByteArray before = damaged::digest(DbFileName);

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY(!c.ensureOpen());
    QCOMPARE(c.lastFailure(), Connection::Failure::Refused);
    QCOMPARE(errors.size(), 1);
    const QString m = errors.first();
    QVERIFY2(m.contains("データベースファイルが壊れています"), qPrintable(m));
    QVERIFY(m.contains(QDir::toNativeSeparators(DbFileName)));
    QVERIFY(m.contains("バックアップ"));
    QVERIFY(m.contains(QDir::toNativeSeparators(DataFolder) + "\n"));
    QCOMPARE(damaged::digest(DbFileName), before);
    QVERIFY(!QFileInfo::exists(DbFileName + "-journal"));
}

void TestDatabaseFile::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder in its place") << "folder"
                                           << "同じ名前のフォルダがあります";
    QTest::newRow("a file that cannot be read") << "socket"
                                                << "読み込めません";
    QTest::newRow("another program's database with a pending journal")
        << "foreign"
        << "このプログラムのデータベースではありません";
}

void TestDatabaseFile::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    TestDataFolder folder;
    const QString dir = folder.root() + "/kepo/vezadud";
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + "/tovesta.mdb";
    std::unique_ptr<damaged::SocketFile> socket;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(file + "/inside"));
    } else if (kind == "socket") {
        socket = std::make_unique<damaged::SocketFile>(file);
        QVERIFY(socket->made());
    } else {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery(other).exec("create table invoices (id integer primary key, note text)");
        QSqlQuery(other).exec("insert into invoices (note) select hex(randomblob(500)) from "
                              "(with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 2000) select i from n)");
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
        QFile journal(file + "-journal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray before = damaged::digest(file);
    const QByteArray journalBefore = damaged::digest(file + "-journal");

    Connection c;
    c.setFileName(file);
    QVERIFY(!c.ensureOpen());
    QCOMPARE(c.lastFailure(), Connection::Failure::Refused);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(said), qPrintable(errors.first()));
    QVERIFY(errors.first().contains(QDir::toNativeSeparators(file)));
    QCOMPARE(damaged::digest(file), before);
    QCOMPARE(damaged::digest(file + "-journal"), journalBefore);
    if (kind == "folder")
        QCOMPARE(fileSizeOf(file), -1);
}

void TestDatabaseFile::creationFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a file already there") << "exists"
                                          << "既に存在します";
    QTest::newRow("the folder is missing") << "no folder"
                                           << "フォルダにファイルを作成できません";
}

void TestDatabaseFile::creationFailures() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QString path = dir.path() + "/tovesta.mdb";
    if (kind == "exists") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    } else {
        path = dir.path() + "/missing/tovesta.mdb";
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString error;
    QVERIFY(!createDatabaseFile(path, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    // Nothing was made or replaced, and no temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (kind == "exists")
        QCOMPARE(damaged::digest(path),
                 QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
}

void TestDatabaseFile::leftoversAreRemoved() {
    Folder f;
    QTemporaryDir backups;
    // What an interrupted compaction of an earlier version, a half-made new
    // file and half-written copies (backup, kept copy, a restore's working
    // copy, a cleaned copy) leave: only names the program writes go.
    const QStringList leftovers = {"tovesta.mdb.compact",
                                   "tovesta.mdb.compact-journal",
                                   "tovesta.mdb.Ab12Cd.new",
                                   "tovesta.mdb.Ab12Cd.new-journal",
                                   "tovesta_復元前_20261213_153005.mdb.part",
                                   "tovesta_復元前_20261213_153005_2.mdb.part-journal",
                                   "tovesta_復元中_20261213_153005.mdb.part",
                                   "tovesta_整理済み_20261214_101500.mdb.part"};
    const QStringList kept = {"tovesta.mdb-journal",
                              "notes.txt",
                              "tovesta_復元前_20261213_153005.mdb",
                              "report.part",
                              "other_20261213_153005.mdb.part",
                              "tovesta_最新_20261213_153005.mdb.part"};
    for (const QString &name : leftovers + kept) {
        QFile file(DataFolder + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QStringList backupLeftovers = {"tovesta_20261213_153005.mdb.part",
                                         "tovesta_20261213_153005_3.mdb.part-journal"};
    const QStringList backupKept = {"tovesta_20261213_153005.mdb", "tovesta_20261212_090000.mdb"};
    for (const QString &name : backupLeftovers + backupKept) {
        QFile file(backups.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList removed = removeLeftovers(DbFileName, {backups.path(), "/no/such/folder"});
    removed.sort();
    QStringList expected;
    for (const QString &name : leftovers)
        expected << QDir::toNativeSeparators(DataFolder + "/" + name);
    for (const QString &name : backupLeftovers)
        expected << QDir::toNativeSeparators(backups.filePath(name));
    expected.sort();
    QCOMPARE(removed, expected);
    // The database's own journal (a write to undo), finished copies and
    // other files stay.
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(DataFolder + "/" + name), qPrintable(name));
    for (const QString &name : backupKept)
        QVERIFY(QFileInfo::exists(backups.filePath(name)));
    QVERIFY(QFileInfo::exists(DbFileName));
}

void TestDatabaseFile::writeProtection_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("said");
    QTest::newRow("file read-only") << "file"
                                    << "が読み取り専用です";
    QTest::newRow("folder read-only") << "folder"
                                      << "に書き込めません";
    QTest::newRow("link to a read-only file") << "link"
                                              << "が読み取り専用です";
}

void TestDatabaseFile::writeProtection() {
    QFETCH(QString, what);
    QFETCH(QString, said);
    Folder f;
    QString opened = DbFileName;
    QTemporaryDir elsewhere;
    if (what == "file") {
        QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::ReadGroup));
    } else if (what == "folder") {
        QVERIFY(QFile::setPermissions(DataFolder, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        opened = elsewhere.path() + "/link.mdb";
        QVERIFY(QFile::link(DbFileName, opened));
        QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner));
    }
    const QByteArray before = damaged::digest(DbFileName);
    {
        Connection c;
        c.setFileName(opened);
        QVERIFY(c.ensureOpen());
        QVERIFY2(c.readOnlyReason().contains(said), qPrintable(c.readOnlyReason()));
        QSqlQuery q(c.database());
        QVERIFY(q.exec("select count(*) from tm_car") && q.next());
        QCOMPARE(q.value(0).toInt(), 11);
        QVERIFY(!q.exec("update t_j set jtime = 60"));
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(8)); // SQLITE_READONLY
    }
    QFile::setPermissions(DataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(damaged::digest(DbFileName), before);
}

void TestDatabaseFile::compactionKeepsWhatTheFileIs_data() {
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("the file") << false;
    QTest::newRow("a link to the file") << true;
}

void TestDatabaseFile::compactionKeepsWhatTheFileIs() {
    QFETCH(bool, throughLink);
    Folder f(20000);
    QVERIFY(damaged::runOn(DbFileName, "DELETE FROM t_s WHERE sid > 10"));
    QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    QTemporaryDir elsewhere;
    const QString opened = throughLink ? elsewhere.path() + "/link.mdb" : DbFileName;
    if (throughLink)
        QVERIFY(QFile::link(DbFileName, opened));
    const quint64 inode = inodeOf(DbFileName);
    const auto permissions = QFile::permissions(DbFileName);
    const qint64 before = QFileInfo(DbFileName).size();

    Connection c;
    c.setFileName(opened);
    QString error;
    QVERIFY2(compactDatabase(c, &error), qPrintable(error));
    QVERIFY(QFileInfo(DbFileName).size() < before / 4);
    QCOMPARE(inodeOf(DbFileName), inode);
    QCOMPARE(QFile::permissions(DbFileName), permissions);
    if (throughLink)
        QCOMPARE(QFileInfo(opened).symLinkTarget(), DbFileName);
    QCOMPARE(scalar(c, "select count(*) from t_s"), QString("10"));
    QCOMPARE(scalar(c, "pragma application_id"), QString("1262833743"));
    QCOMPARE(scalar(c, "select seq from sqlite_sequence where name = 'tm_n'"), QString("4"));
    QVERIFY(errors.isEmpty());
}

void TestDatabaseFile::compactionRefuses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("another program's database") << "foreign"
                                                << "このプログラムのデータベースではありません";
    QTest::newRow("damaged") << "damaged"
                             << "壊れています";
    QTest::newRow("read-only") << "readonly"
                               << "読み取り専用";
    QTest::newRow("open in another copy") << "elsewhere"
                                          << "このプログラムが開いています";
    QTest::newRow("locked by another program") << "locked"
                                               << "使用中";
}

void TestDatabaseFile::compactionRefuses() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    Folder f(3000);
    QVERIFY(damaged::runOn(DbFileName, "DELETE FROM t_s WHERE sid > 10"));
    Connection other;
    std::unique_ptr<FileHolder> holder;
    if (kind == "foreign") {
        QVERIFY(damaged::runOn(DbFileName, "PRAGMA application_id = 7"));
        QFile journal(DbFileName + "-journal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(4096, '\x5a'));
    } else if (kind == "damaged") {
        QVERIFY(damaged::runOn(DbFileName, "DROP TABLE t_createplan"));
    } else if (kind == "readonly") {
        QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::ReadGroup));
    } else if (kind == "elsewhere") {
        other.setFileName(DbFileName);
        QVERIFY(other.ensureOpen());
    } else {
        holder = std::make_unique<FileHolder>(DbFileName, false);
        QVERIFY(holder->holds());
    }
    const QByteArray before = damaged::digest(DbFileName);
    const QByteArray journalBefore = damaged::digest(DbFileName + "-journal");
    const auto permissions = QFile::permissions(DbFileName);

    Connection c;
    c.setFileName(DbFileName);
    QString error;
    QVERIFY(!compactDatabase(c, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(error.contains("変更していません") || error.contains("元のまま"), qPrintable(error));
    holder.reset();
    other.close();
    QCOMPARE(damaged::digest(DbFileName), before);
    QCOMPARE(damaged::digest(DbFileName + "-journal"), journalBefore);
    QCOMPARE(QFile::permissions(DbFileName), permissions);
}

void TestDatabaseFile::migrationFromFirstVersion() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion1Database(DbFileName));
    // An office's rows; deleted rows leave the counters ahead of the keys.
    QVERIFY(damaged::runOn(
        DbFileName,
        "INSERT INTO t_c (cname1, cname2, ckana) VALUES ('山田', '山田太郎', 'ヤマダ'), "
        "('佐藤', '佐藤花子', 'サトウ'), ('鈴木', '鈴木一郎', NULL);"
        "DELETE FROM t_c WHERE cid = 3;"
        "INSERT INTO t_w (cid, wno2, wss) VALUES (1, 1, 60);"
        "INSERT INTO t_s (sdate, cid, carid, setc2) VALUES ('2016-02-29', 1, 3, 'うるう日'), "
        "('2024-12-31', 2, 11, NULL);"
        "INSERT INTO t_createplan (cid, cname1, cname2) VALUES (1, '山田', '山田太郎');"
        "UPDATE t_j SET jtime = 50;"));
    QStringList rowsBefore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(DbFileName);
        QVERIFY(db.open());
        rowsBefore = allRows(db);
        QVERIFY(rowsBefore.size() > 20);
        QCOMPARE(QSqlQuery("pragma user_version", db).next(), true);
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY2(c.ensureOpen(), qPrintable(errors.join('\n')));
    QVERIFY(warnings.isEmpty());
    QCOMPARE(scalar(c, "pragma user_version"), QString::number(kSchemaVersion));
    QCOMPARE(scalar(c, "pragma application_id"), QString("1262833743"));
    QCOMPARE(withoutEveryWeekRule(allRows(c.database())), rowsBefore);
    // The counters stand where they stood: the next customer is 4, the next
    // service content 5.
    QSqlQuery q(c.database());
    QVERIFY(q.exec("insert into t_c (cname1, cname2) values ('田中', '田中')"));
    QCOMPARE(q.lastInsertId().toInt(), 4);
    QVERIFY(q.exec("insert into tm_n (nname1) values ('x')"));
    QCOMPARE(q.lastInsertId().toInt(), 5);
    // The new rules hold.
    QVERIFY(!q.exec("insert into t_s (sdate, cid) values ('2016-02-30', 1)"));
    QVERIFY(!q.exec("update t_w set wss = 'abc'"));
    // The migrated file has the template's tables, columns, rules and indexes.
    QCOMPARE(tableDefinitions(c), templateTableDefinitions());
}

void TestDatabaseFile::migrationKeepsFileWhenRowsBreakRules() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion1Database(DbFileName));
    // Rows another tool wrote: a day that does not exist, a number as text.
    QVERIFY(damaged::runOn(DbFileName,
                           "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');"
                           "INSERT INTO t_s (sdate, cid) VALUES ('2016-02-29', 1), "
                           "('2016-02-30', 1), ('2016-03-01', 1);"
                           "INSERT INTO t_w (cid, wss) VALUES (1, 'abc');"));
    const QByteArray before = damaged::digest(DbFileName);

    // The file cannot be brought to this version (it lacks the office
    // calendar's tables), so it is refused, as an old file rather than a
    // damaged one, naming the rows to correct.
    Connection c;
    c.setFileName(DbFileName);
    QVERIFY(!c.ensureOpen());
    QVERIFY(warnings.isEmpty());
    QCOMPARE(errors.size(), 1);
    const QString m = errors.first();
    QVERIFY2(m.contains("予定 番号2: 「日付」の日付が正しくありません"), qPrintable(m));
    QVERIFY2(m.contains("週間予定 番号1: 「サービス提供時間」"), qPrintable(m));
    QVERIFY(!m.contains("番号1: 「日付」"));
    QVERIFY(!m.contains("番号3"));
    QVERIFY(m.contains(QDir::toNativeSeparators(DbFileName)));
    QVERIFY2(m.contains("前の版のプログラムの形式") && !m.contains("壊れています"), qPrintable(m));
    c.close();
    QCOMPARE(damaged::digest(DbFileName), before);
    QVERIFY(!QFileInfo::exists(DbFileName + "-journal"));
}

// A file of the second version gets the office calendar: every weekly row
// keeps its values and visits every week, the new tables are there and
// empty, "祝日は休業日とする" is off and the whole month is replaced, as before.
void TestDatabaseFile::migrationFromSecondVersion() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion2Database(DbFileName));
    QVERIFY(damaged::runOn(
        DbFileName,
        "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎'), ('佐藤', '佐藤花子');"
        "INSERT INTO t_w (cid, wno2, wno5, wss, wetc2) VALUES (1, 1, 1, 60, '玄関は裏'), "
        "(2, 0, 0, 45, NULL), (1, 1, 0, 90, NULL);"
        "DELETE FROM t_w WHERE wid = 3;"
        "INSERT INTO t_s (sdate, cid, carid) VALUES ('2027-01-04', 1, 3);"));
    const QStringList rowsBefore = rowsOfFile(DbFileName, "v2");
    QVERIFY(!rowsBefore.isEmpty());

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY2(c.ensureOpen(), qPrintable(errors.join('\n')));
    QVERIFY(warnings.isEmpty());
    QCOMPARE(scalar(c, "pragma user_version"), QString::number(kSchemaVersion));
    QCOMPARE(scalar(c, "pragma application_id"), QString("1262833743"));
    QCOMPARE(withoutEveryWeekRule(allRows(c.database())), rowsBefore);
    QCOMPARE(scalar(c, "select jholiday || ',' || jkeepothers from t_jcal where jid = 1"),
             QString("0,0"));
    for (const char *t : {"t_closedrange", "t_closeddate", "t_pause"})
        QCOMPARE(scalar(c, QString("select count(*) from %1").arg(t)), QString("0"));
    // The counter of t_w stands where it stood: the next weekly row is 4.
    QSqlQuery q(c.database());
    QVERIFY(q.exec("insert into t_w (cid) values (2)"));
    QCOMPARE(q.lastInsertId().toInt(), 4);
    // The new rules hold, and are told in Japanese.
    QVERIFY(!q.exec("update t_w set wrule = 3 where wid = 1"));
    QCOMPARE(describeConstraint(q.lastError().databaseText()),
             QString("「週の指定」の値が正しくありません。"));
    QCOMPARE(tableDefinitions(c), templateTableDefinitions());
}

// A file of the previous version (its template as that version wrote it):
// the customers keep their rows with the level of care not entered, the
// staff and crew tables come empty, and the file is then the template's.
void TestDatabaseFile::migrationFromPreviousVersion() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion5Database(DbFileName));
    QVERIFY(damaged::runOn(
        DbFileName,
        "INSERT INTO t_c (cname1, cname2, cflag, cetc2) VALUES ('山田', '山田太郎', 0, '玄関'), "
        "('佐藤', '佐藤花子', 1, NULL);"
        "INSERT INTO t_s (sdate, cid, carid) VALUES ('2027-01-04', 1, 3);"
        "UPDATE tm_car SET carunused = 1 WHERE carid = 10;"));
    const QStringList rowsBefore = rowsOfFile(DbFileName, "v5");
    QVERIFY(!rowsBefore.isEmpty());

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY2(c.ensureOpen(), qPrintable(errors.join('\n')));
    QCOMPARE(scalar(c, "pragma user_version"), QString::number(kSchemaVersion));
    QStringList rowsAfter;
    for (const QString &row : allRows(c.database())) {
        const QString line = withoutVersion7Columns(row);
        rowsAfter << (line.startsWith("t_c: ") && line.endsWith("|0|0|") ? line.chopped(5) : line);
    }
    QCOMPARE(rowsAfter, rowsBefore);
    for (const char *t : {"t_staff", "t_leave", "tm_carcrew", "t_crew"})
        QCOMPARE(scalar(c, QString("select count(*) from %1").arg(t)), QString("0"));
    // The new rules hold, and are told in Japanese.
    QSqlQuery q(c.database());
    QVERIFY(!q.exec("update t_c set ccare = 9 where cid = 1"));
    QCOMPARE(describeConstraint(q.lastError().databaseText()),
             QString("「要介護度」には 0 から 7 までの整数を入れてください。"));
    QVERIFY(q.exec("insert into t_staff (stname, stjob, stdrive) values ('青木', 0, 1)"));
    QVERIFY(
        q.exec("insert into t_crew (crdate, carid, stid, crto) values ('2027-01-04', 3, 1, 720)"));
    QCOMPARE(tableDefinitions(c), templateTableDefinitions());
}

// A file of version 6 (its template as that version wrote it): every visit
// comes through with its key as 未入力 and without the expansion's mark,
// every service content as 全身浴; the result's rules hold and are told in
// Japanese; the file is then the template's.
void TestDatabaseFile::migrationFromVersion6() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion6Database(DbFileName));
    QVERIFY(damaged::runOn(
        DbFileName,
        "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');"
        "INSERT INTO t_w (cid, wno2) VALUES (1, 1);"
        "INSERT INTO t_s (sdate, cid, carid, setc2) VALUES ('2027-01-04', 1, 3, '玄関'), "
        "('2027-01-11', 1, 4, '');"
        "INSERT INTO tm_n (nname1) VALUES ('部分');"));
    const QStringList rowsBefore = rowsOfFile(DbFileName, "v6");
    QVERIFY(!rowsBefore.isEmpty());

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY2(c.ensureOpen(), qPrintable(errors.join('\n')));
    QCOMPARE(scalar(c, "pragma user_version"), QString::number(kSchemaVersion));
    QStringList rowsAfter;
    for (const QString &line : allRows(c.database()))
        rowsAfter << withoutVersion7Columns(line);
    QCOMPARE(rowsAfter, rowsBefore);
    QCOMPARE(scalar(c, "select count(*) from t_s where swid is null and shand is null"),
             QString("2"));

    // The new rules hold, each told in Japanese.
    const QList<std::pair<const char *, QString>> refusals = {
        {"update t_s set sstate = 2 where sid = 1", "「中止理由」を入力してください。"},
        {"update t_s set sstate = 2, scancel = 5 where sid = 1",
         "「その他の中止理由」を入力してください。"},
        {"update t_s set sstate = 3 where sid = 1",
         "「状態」には 0 から 2 までの整数を入れてください。"},
        {"update t_s set srfrom = 600, srto = 540 where sid = 1",
         "「実績終了」は「実績開始」より後にしてください。"},
        {"update tm_n set nkind = 3 where nid = 1",
         "「種類」には 0 から 2 までの整数を入れてください。"},
    };
    QCOMPARE(refusalFaults(c, refusals), QStringList());
    QSqlQuery q(c.database());
    QVERIFY(q.exec("update t_s set sstate = 2, scancel = 5, scnote = '法事', srnote = '連絡済み' "
                   "where sid = 1"));
    QVERIFY(q.exec("update t_s set sstate = 1, sbath = 1, steam = 1, srfrom = 540, srto = 585 "
                   "where sid = 2"));
    QCOMPARE(tableDefinitions(c), templateTableDefinitions());
}

// A file of version 7 (its template as that version wrote it): every
// customer comes through with an empty card and no position, the office
// without a position and with the travel factors' defaults; the card's rules
// hold and are told in Japanese; the file is then the template's.
void TestDatabaseFile::migrationFromVersion7() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion7Database(DbFileName));
    QVERIFY(damaged::runOn(
        DbFileName,
        "INSERT INTO t_c (cname1, cname2, ccare, cetc2) VALUES ('山田', '山田太郎', 3, '玄関'), "
        "('佐藤', '佐藤花子', 0, NULL);"
        "INSERT INTO t_w (cid, wno2) VALUES (1, 1);"
        "INSERT INTO t_s (sdate, cid, carid, sstate, scancel) VALUES ('2027-01-04', 1, 3, 2, 1);"
        "UPDATE t_j SET jname = '青空訪問入浴', jtel = '03-1234-5678', jtime = 60;"));
    const QStringList rowsBefore = rowsOfFile(DbFileName, "v7");
    QVERIFY(!rowsBefore.isEmpty());
    QVERIFY(rowsBefore.filter(QRegularExpression("^t_[cj]: ")).size() == 3);

    Connection c;
    c.setFileName(DbFileName);
    QVERIFY2(c.ensureOpen(), qPrintable(errors.join('\n')));
    QCOMPARE(scalar(c, "pragma user_version"), QString::number(kSchemaVersion));
    QStringList rowsAfter;
    for (const QString &line : allRows(c.database()))
        rowsAfter << withoutVersion8Columns(line);
    QCOMPARE(rowsAfter, rowsBefore);
    QCOMPARE(scalar(c, "select count(*) from t_c where czip is null and clat is null and "
                       "clng is null and ccaution is null"),
             QString("2"));
    QCOMPARE(scalar(c, "select jroad || ' ' || jspeed || ' ' || typeof(jroad) from t_j"),
             QString("1.3 25 real"));

    // The new rules hold, each told in Japanese.
    const QList<std::pair<const char *, QString>> refusals = {
        {"update t_c set czip = '1000001' where cid = 1",
         "「郵便番号」は 123-4567 の形で入れてください。"},
        {"update t_c set cadd1 = "
         "'東京都千代田区千代田一丁目一番一号東京都千代田区千代田一丁目一番一号"
         "千代田区役所前' where cid = 1",
         "「住所1」に入力できるのは40文字までです。"},
        {"update t_c set clat = 35.68 where cid = 1",
         "「緯度」と「経度」は、両方とも入れるか両方とも空にしてください。"},
        {"update t_c set clat = 35.68, clng = 200 where cid = 1",
         "「経度」には -180 から 180 までの数を入れてください。"},
        {"update t_j set jlng = 139.76",
         "「事業所の緯度」と「事業所の経度」は、両方とも入れるか両方とも空にしてください。"},
        {"update t_j set jroad = 3.5", "「道のりの係数」には 1 から 3 までの数を入れてください。"},
        {"update t_j set jspeed = 100",
         "「平均速度（km/h）」には 5 から 80 までの整数を入れてください。"},
    };
    QCOMPARE(refusalFaults(c, refusals), QStringList());
    QSqlQuery q(c.database());
    QVERIFY2(q.exec("update t_c set czip = '100-0001', cadd1 = '東京都千代田区千代田1-1', "
                    "cadd2 = '二階', ctel = '03-0000-0000', cemname = '山田花子', "
                    "cemrel = '長女', cemtel = '090-0000-0000', cpark = '門の前', "
                    "cbath = '居間、玄関から', cwater = '台所の蛇口から、浴室へ排水', "
                    "ccaution = '血圧に注意', ccmoffice = '中央ケアプラン', ccmname = '鈴木', "
                    "ccmtel = '03-1111-1111', ccmfax = '03-1111-1112', clat = 35.6812, "
                    "clng = 139.7671 where cid = 1"),
             qPrintable(q.lastError().text()));
    QVERIFY2(q.exec("update t_j set jlat = 35.68, jlng = 139.76, jroad = 1.5, jspeed = 30"),
             qPrintable(q.lastError().text()));
    QCOMPARE(tableDefinitions(c), templateTableDefinitions());
}

// A read-only file of the second version cannot get the new tables: the user
// learns that it is old and cannot be written, not that it is damaged.
void TestDatabaseFile::readOnlyOldFileIsToldAsOld() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(QFile::remove(DbFileName));
    QVERIFY(damaged::writeVersion2Database(DbFileName));
    QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::ReadGroup));
    const QByteArray before = damaged::digest(DbFileName);
    Connection c;
    c.setFileName(DbFileName);
    QVERIFY(!c.ensureOpen());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("前の版のプログラムの形式で、書き込めない") &&
                 errors.first().contains("読み取り専用") &&
                 !errors.first().contains("壊れています"),
             qPrintable(errors.first()));
    QCOMPARE(damaged::digest(DbFileName), before);
    QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::WriteOwner);
}

KEPO_TEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
