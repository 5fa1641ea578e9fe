// Start-up and the main menu's care of the database file: first start,
// second start, files that are not ours, a folder that cannot be written,
// compaction.
#include "DamagedDb.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/file/DatabaseFile.h"
#include "data/file/InUseMarks.h"
#include "data/records/Connection.h"
#include "data/records/TDM.h"
#include "ui/MessageBox.h"
#include "ui/Theme.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace kepo;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the path cannot be opened for
// reading. For a folder or a socket in the database's place, both digests come out empty, so
// comparing them shows only that the path still cannot be read, not that bytes were kept.
QByteArray digest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Starts the program's main window and data module as the program does and
// lets the start-up timer run.
struct Started {
    // Members are built in declaration order, so the window exists before the data module, and
    // destroyed in reverse. Leaving a test's scope therefore tears down the module first, then the
    // window, which is what the exit checks rely on.
    TF_NyuMain main;
    TDM dm;
    Started() {
        // The wait sits in the constructor body, so the timer is allowed to fire only once both
        // members exist. QTest::qWaitFor gives up after its default five seconds, and a timer
        // still active then ends the whole test run.
        auto *timer = main.findChild<QTimer *>(QStringLiteral("Timer_Initialize"));
        if (!QTest::qWaitFor([timer] { return !timer->isActive(); }))
            qFatal("the start-up timer never ran");
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test function, so every test's message boxes go through the same error
    // display.
    void initTestCase() { installErrorDisplay(); }
    // Runs after every test function and throws away the recorded message texts, so a test never
    // sees texts left over by the one before it.
    void cleanup() { MessageBox::takeShownTexts(); }
    void firstStart();
    void secondStartLeavesFileUntouched();
    void foreignFileIsLeftAlone_data();
    void foreignFileIsLeftAlone();
    void unwritableDataFolder();
    void compactionShrinksAndWorksOn();
    void failedCompactionIsTold();
    void refusedAtStart_data();
    void refusedAtStart();
    void lockedAtStartKeepsDefaultDuration();
    void leftoversAreRemovedAtStart();
    void aForeignTriggerIsRefusedAndACleanedCopyTakesItsPlace_data();
    void aForeignTriggerIsRefusedAndACleanedCopyTakesItsPlace();
    void readOnlyFileIsToldAtStart();
    void exitDeletesChartPictures();
    void startDeletesLeftOverChartPictures();
    void standardButtonsSpeakJapanese();
};

// Starts from an empty test folder, so everything checked here (data folder, jpg folder, database
// file) was made by start-up itself.
void TestStartup::firstStart() {
    TestDataFolder folder;
    {
        Started s;
        const QString data = folder.root() + "/kepo/vezadud";
        QCOMPARE(DataFolder, data);
        QVERIFY(QFileInfo(data + "/jpg").isDir());
        QVERIFY(QFileInfo::exists(data + "/tovesta.mdb"));
        QCOMPARE(checkDatabaseFile(DbFileName), DbFileState::Ok);
        QCOMPARE(s.main.L_DBPath->text(), QDir::toNativeSeparators(data + "/tovesta.mdb"));
        // The size label is the byte count followed by a three-character suffix, which later tests
        // strip with chopped(3).
        QCOMPARE(s.main.L_DBSize->text(), QString::number(QFileInfo(DbFileName).size()) + "バイト");
        // 45 is the duration a freshly made database gives, and the two dataset defaults must pick
        // up the same value.
        QCOMPARE(DefaultServiceMinutes, 45);
        QCOMPARE(DM->FD_w->defaultValue("wss").toInt(), 45);
        QCOMPARE(DM->FD_Plan->defaultValue("sss").toInt(), 45);
        QVERIFY(MessageBox::takeShownTexts().isEmpty());
        // No temporary file is left beside the database.
        // (Only this running copy's mark, which its exit removes.)
        QCOMPARE(QDir(data).entryList(QDir::Files),
                 (QStringList{"tovesta.mdb", "tovesta.mdb.inuse-" + thisCopyId()}));
    }
}

void TestStartup::secondStartLeavesFileUntouched() {
    TestDataFolder folder;
    // A laid-out database exists before start. The stored duration is changed to 60 so the test
    // can tell a value read from the file from the built-in 45.
    QVERIFY(folder.layOut());
    {
        TDM dm;
        dm.FDConnection1.setFileName(DbFileName);
        QVERIFY(dm.FDConnection1.ensureOpen());
        QSqlQuery(dm.FDConnection1.database()).exec("update t_j set jtime = 60");
    }
    // The digest and the modification time are taken after the inner scope has closed the
    // connection, so later writes by start-up would show as a difference.
    const QByteArray before = digest(DbFileName);
    const QDateTime modified = QFileInfo(DbFileName).lastModified();
    {
        Started s;
        QCOMPARE(DefaultServiceMinutes, 60);
        QCOMPARE(DM->FD_Plan->defaultValue("sss").toInt(), 60);
    }
    // Both the same bytes and the same modification time are required. A rewrite with identical
    // content would still fail the second check.
    QCOMPARE(digest(DbFileName), before);
    QCOMPARE(QFileInfo(DbFileName).lastModified(), modified);
}

void TestStartup::foreignFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("content");
    // The explicit length of 40 keeps the text, the two control bytes and the terminating zero
    // byte.
    QTest::newRow("garbage") << QByteArray("this is a spreadsheet, not a database\x01\x02", 40);
    QTest::newRow("empty file") << QByteArray();
    // "sqlite" is only a marker for the test body, which writes a real SQLite file holding an
    // unrelated table instead of these bytes.
    QTest::newRow("another program's sqlite") << QByteArray("sqlite");
}

void TestStartup::foreignFileIsLeftAlone() {
    QFETCH(QByteArray, content);
    TestDataFolder folder;
    const QString dir = folder.root() + "/kepo/vezadud";
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + "/tovesta.mdb";
    if (content == "sqlite") {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery(other).exec("create table invoices (id integer primary key, total real)");
        other.close();
        // The handle is cleared before removeDatabase, because Qt warns and keeps the connection
        // when a QSqlDatabase copy is still alive.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QByteArray before = digest(file);
    const qint64 size = QFileInfo(file).size();

    // One answer is queued for the single refusal expected at start.
    MessageBox::queueAnswer(QMessageBox::Ok);
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("このプログラムのデータベースではありません"),
                 qPrintable(shown.first()));
        QVERIFY(shown.first().contains(QDir::toNativeSeparators(file)));
        // Zero means no duration was read from the foreign file.
        QCOMPARE(DefaultServiceMinutes, 0);
        // Every later database action says the same, and still touches nothing.
        MessageBox::queueAnswer(QMessageBox::Ok);
        // A later dataset open also fails and shows exactly one more message, answered by the Ok
        // queued just above.
        QVERIFY(!DM->FD_cust->open());
        QCOMPARE(MessageBox::takeShownTexts().size(), 1);
    }
    QCOMPARE(digest(file), before);
    QCOMPARE(QFileInfo(file).size(), size);
}

void TestStartup::unwritableDataFolder() {
    TestDataFolder folder;
    // "kepo" exists as a file: the data folder cannot be made under it.
    QFile blocker(folder.root() + "/kepo");
    // A one-byte file named like the parent folder makes creating the data folder underneath it
    // fail.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    // Two answers are queued because start-up shows the folder message and then one more at the
    // first database access. Only the first text is checked.
    MessageBox::queueAnswer(QMessageBox::Ok); // the folder
    MessageBox::queueAnswer(QMessageBox::Ok); // the first database access
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().contains("データフォルダを作成できません"),
                 qPrintable(shown.first()));
        QVERIFY(shown.first().contains(QDir::toNativeSeparators(DataFolder)));
    }
    // The blocking file must still be one byte long, so start-up neither removed nor rewrote it.
    QCOMPARE(QFileInfo(folder.root() + "/kepo").size(), 1);
}

void TestStartup::compactionShrinksAndWorksOn() {
    TestDataFolder folder;
    Started s;
    {
        QSqlQuery q(DM->FDConnection1.database());
        // One customer is inserted first, and every visit row below uses cid 1.
        QVERIFY(q.exec("insert into t_c (cname1, cname2) values ('a', 'b')"));
        // The 20000 inserts run in a single transaction to keep the test fast. Deleting all but
        // sid 1 to 10 then leaves the file large and mostly free pages.
        q.exec("begin");
        q.prepare("insert into t_s (sdate, cid, setc2) values ('2024-01-01', 1, ?)");
        for (int i = 0; i < 20000; ++i) {
            q.addBindValue(QString("note %1").arg(i));
            QVERIFY(q.exec());
        }
        q.exec("commit");
        QVERIFY(q.exec("delete from t_s where sid > 10"));
    }
    // The size label is read after Button1's click, and the next check requires it to match the
    // file's real size.
    s.main.Button1->click();
    // chopped(3) removes the byte suffix, so a label of "409600バイト" gives 409600.
    const qint64 before = s.main.L_DBSize->text().chopped(3).toLongLong();
    QCOMPARE(before, QFileInfo(DbFileName).size());

    s.main.B_Compact->click();
    const qint64 after = s.main.L_DBSize->text().chopped(3).toLongLong();
    // Compaction must shrink the file below a quarter: from 409600 bytes the label must drop under
    // 102400.
    QVERIFY2(after < before / 4, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
    QVERIFY(MessageBox::takeShownTexts().isEmpty());
    // No compaction work file may remain beside the database; only the in-use mark is allowed.
    QCOMPARE(QDir(DataFolder).entryList(QDir::Files),
             (QStringList{"tovesta.mdb", "tovesta.mdb.inuse-" + thisCopyId()}));
    // The next dataset reconnects to the compacted file.
    QVERIFY(DM->FD_Plan->open());
    // The ten rows that survived the delete are still there, and a new row can be posted to the
    // compacted file.
    QCOMPARE(DM->FD_Plan->recordCount(), 10);
    QVERIFY(DM->FD_Plan->append());
    DM->FD_Plan->setValue("cid", 1);
    QVERIFY(DM->FD_Plan->post());
    DM->FD_Plan->close();
}

void TestStartup::failedCompactionIsTold() {
    TestDataFolder folder;
    Started s;
    const QByteArray before = digest(DbFileName);
    // Another program holds the file for longer than the compaction waits.
    Connection::setBusyWait(300);
    {
        // The holder is released when this block ends, so the checks after it run with the file
        // free again.
        FileHolder other(DbFileName, false);
        QVERIFY(other.holds());
        MessageBox::queueAnswer(QMessageBox::Ok);
        s.main.B_Compact->click();
    }
    Connection::setBusyWait(10000);
    const QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    // The single message must say compaction failed, that the file was in use, and that it was
    // left as it was. The unchanged digest backs up the last part.
    QVERIFY(shown.first().contains("最適化できませんでした"));
    QVERIFY2(shown.first().contains("使用中"), qPrintable(shown.first()));
    QVERIFY(shown.first().contains("元のまま"));
    QCOMPARE(digest(DbFileName), before);
    QVERIFY(DM->FD_car->open());
    // After the failed compaction, the database still opens and gives the same 11 rows.
    QCOMPARE(DM->FD_car->recordCount(), 11);
}

// Each row pairs the way the database is spoiled with the text the single start-up message must
// contain.
void TestStartup::refusedAtStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("damaged page") << "damaged"
                                  << "データベースファイルが壊れています";
    QTest::newRow("a table missing") << "no table"
                                     << "データベースファイルが壊れています";
    QTest::newRow("a folder in its place") << "folder"
                                           << "同じ名前のフォルダがあります";
    QTest::newRow("a file that cannot be read") << "unreadable"
                                                << "読み込めません";
    QTest::newRow("data folder cannot be made") << "no folder"
                                                << "データフォルダを作成できません";
}

// A database that cannot be used is told once, the file stays as it is, and
// the menu offers nothing that needs the database.
void TestStartup::refusedAtStart() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    TestDataFolder folder;
    const QString file = folder.root() + "/kepo/vezadud/tovesta.mdb";
    // The socket is kept alive for the whole test, so the path stays unreadable until the checks
    // have finished.
    std::unique_ptr<damaged::SocketFile> socket;
    if (kind == "damaged" || kind == "no table") {
        QVERIFY(folder.layOut());
        // The marker row gives breakPageHolding a value to search for when it finds the page to
        // damage.
        QVERIFY(damaged::runOn(file, "INSERT INTO t_c (cname1, cname2, cetc2) "
                                     "VALUES ('山田', '山田太郎', 'ZQ-marker')"));
        if (kind == "damaged")
            QVERIFY(damaged::breakPageHolding(file, "ZQ-marker"));
        else
            QVERIFY(damaged::runOn(file, "DROP TABLE t_s"));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(file + "/inside"));
    } else if (kind == "unreadable") {
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        socket = std::make_unique<damaged::SocketFile>(file);
        QVERIFY(socket->made());
    } else {
        // Opening the file creates an empty file named "kepo", so the data folder cannot be made.
        // No database exists in this case, and the digest is empty.
        QFile blocker(folder.root() + "/kepo");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray before = digest(file);

    MessageBox::queueAnswer(QMessageBox::Ok);
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(said), qPrintable(shown.first()));
        // A refused file must not come with a promise that a restart makes a new file.
        QVERIFY(!shown.first().contains("再起動すると新しいファイルが作成されます"));
        QVERIFY(!s.main.databaseUsable());
        QVERIFY2(s.main.L_DBPath->text().contains("使用できません"),
                 qPrintable(s.main.L_DBPath->text()));
        for (QPushButton *b :
             {s.main.b_cust, s.main.b_cust_r, s.main.b_week, s.main.b_week_r, s.main.b_yotei,
              s.main.b_jigyo, s.main.b_naiyo, s.main.B_car, s.main.B_Compact})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        // Button1 stays enabled even while every button that needs the database is switched off.
        QVERIFY(s.main.Button1->isEnabled());
        if (kind == "folder")
            QCOMPARE(s.main.L_DBSize->text(), QString());
        // A click on a switched-off button does nothing, and says nothing.
        QTest::mouseClick(s.main.b_yotei, Qt::LeftButton);
        QVERIFY(MessageBox::takeShownTexts().isEmpty());
    }
    QCOMPARE(digest(file), before);
}

void TestStartup::lockedAtStartKeepsDefaultDuration() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    Connection::setBusyWait(300);
    // The file is held before start, so start-up meets a locked database and waits only the
    // shortened 300.
    FileHolder other(DbFileName, true);
    QVERIFY(other.holds());
    MessageBox::queueAnswer(QMessageBox::Ok); // the file is in use
    // Two answers are queued: one for the in-use message and one for the message naming the kept
    // duration.
    MessageBox::queueAnswer(QMessageBox::Ok); // the duration kept
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).contains("使用中"), qPrintable(shown.at(0)));
        QVERIFY2(shown.at(1).contains("45分"), qPrintable(shown.at(1)));
        QCOMPARE(DefaultServiceMinutes, 45);
        QCOMPARE(DM->FD_w->defaultValue("wss").toInt(), 45);
        QCOMPARE(DM->FD_Plan->defaultValue("sss").toInt(), 45);
        // The lock is passing: the menu stays usable and the next try works.
        QVERIFY(s.main.databaseUsable());
        // Once the lock is released, the same session can open a dataset without restarting.
        other.release();
        QVERIFY(DM->FD_car->open());
        QCOMPARE(DM->FD_car->recordCount(), 11);
    }
    Connection::setBusyWait(10000);
}

void TestStartup::leftoversAreRemovedAtStart() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    // The two leftover files are 8192 bytes each, so removing them is not just a matter of empty
    // files.
    for (const char *name : {"tovesta.mdb.compact", "tovesta.mdb.compact-journal"}) {
        QFile f(DataFolder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = digest(DbFileName);
    MessageBox::queueAnswer(QMessageBox::Ok);
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("一時ファイルを削除しました"), qPrintable(shown.first()));
        QVERIFY(shown.first().contains(QDir::toNativeSeparators(DbFileName + ".compact")));
    }
    // After exit, the in-use mark is gone as well, and only the database file remains.
    QCOMPARE(QDir(DataFolder).entryList(QDir::Files), QStringList{"tovesta.mdb"});
    QCOMPARE(digest(DbFileName), before);
}

void TestStartup::aForeignTriggerIsRefusedAndACleanedCopyTakesItsPlace_data() {
    QTest::addColumn<bool>("make");
    QTest::addColumn<bool>("use");
    // use applies only when make is true. The first row queues no answer for it.
    QTest::newRow("no copy") << false << false;
    QTest::newRow("a copy made, not used") << true << false;
    QTest::newRow("the copy takes the file's place") << true << true;
}

// A database that another tool gave a trigger is refused at start and left
// byte for byte; the user may have a cleaned copy made and work on it, the
// original kept beside it under its own name.
void TestStartup::aForeignTriggerIsRefusedAndACleanedCopyTakesItsPlace() {
    QFETCH(bool, make);
    QFETCH(bool, use);
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QVERIFY(damaged::runOn(DbFileName,
                           "INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎');"
                           "INSERT INTO t_s (sdate, cid) VALUES ('2026-12-01', 1);"
                           "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; END;"));
    const QByteArray before = digest(DbFileName);
    // The answers are queued in the order the boxes appear: the refusal, the copy question, the
    // use question, then the closing note.
    MessageBox::queueAnswer(QMessageBox::Ok);                                // the refusal
    MessageBox::queueAnswer(make ? QMessageBox::Yes : QMessageBox::No);      // make a copy?
    if (make)
        MessageBox::queueAnswer(use ? QMessageBox::Yes : QMessageBox::No);   // use it?
    if (make)
        MessageBox::queueAnswer(QMessageBox::Ok); // where it is, or where the original went
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QVERIFY2(shown.first().contains("このプログラムが作らないもの") &&
                     shown.first().contains("トリガー「z」（表 t_c）"),
                 qPrintable(shown.first()));
        QVERIFY(shown.at(1).contains("整理したコピーを作りますか"));
        // The database counts as usable only when the cleaned copy was taken into use.
        QCOMPARE(s.main.databaseUsable(), use);
        if (use) {
            // Registering a customer deletes no visit now.
            QVERIFY(DM->FDConnection1.ensureOpen());
            QSqlQuery q(DM->FDConnection1.database());
            // Inserting a customer would have fired trigger z and emptied t_s. A count of 1 shows
            // the copy runs without it.
            QVERIFY(q.exec("INSERT INTO t_c (cname1, cname2) VALUES ('次', '次の顧客')"));
            QVERIFY(q.exec("SELECT count(*) FROM t_s") && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
    }
    const QStringList files =
        QDir(DataFolder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    if (!make) {
        QCOMPARE(files, QStringList{"tovesta.mdb"});
        QCOMPARE(digest(DbFileName), before);
    } else if (!use) {
        QCOMPARE(files.size(), 2);
        QVERIFY(files.at(1).startsWith("tovesta_整理済み_"));
        QCOMPARE(digest(DbFileName), before);
    } else {
        QCOMPARE(files.size(), 2);
        QVERIFY(files.at(1).startsWith("tovesta_整理前_"));
        // When the copy takes the file's place, the untouched original is the file renamed with
        // the "整理前" prefix.
        QCOMPARE(digest(DataFolder + "/" + files.at(1)), before); // the original, untouched
    }
}

void TestStartup::readOnlyFileIsToldAtStart() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    // Only read bits are left, so the program can read the file but not write it.
    QVERIFY(QFile::setPermissions(DbFileName, QFile::ReadOwner | QFile::ReadGroup));
    MessageBox::queueAnswer(QMessageBox::Ok);
    {
        Started s;
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("読み取り専用"), qPrintable(shown.first()));
        QVERIFY(shown.first().contains(QDir::toNativeSeparators(DbFileName)));
        // 45 is read from the laid-out file, which shows that reading still works even though
        // writing is refused.
        QCOMPARE(DefaultServiceMinutes, 45); // reading works
        // Compaction is refused, and says so.
        MessageBox::queueAnswer(QMessageBox::Ok);
        s.main.B_Compact->click();
        // value(0) gives an empty string when no text was recorded, so a missing message fails the
        // check instead of crashing.
        QVERIFY(MessageBox::takeShownTexts().value(0).contains("読み取り専用"));
    }
    // The program must not have given the file its write permission back.
    QVERIFY(!(QFile::permissions(DbFileName) & QFile::WriteOwner)); // still read-only
}

void TestStartup::exitDeletesChartPictures() {
    TestDataFolder folder;
    QString jpg;
    {
        Started s;
        // The jpg folder path is copied while the program runs, because it is checked after exit.
        jpg = JpgFolder;
        for (const char *name : {"20240201.jpg", "20240202.jpg", "keep.png"}) {
            QFile f(jpg + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name ends in ".jpg" must survive, so only files with that ending are
        // deleted.
        QVERIFY(QDir().mkpath(jpg + "/sub.jpg"));
    }
    // Exit removes the two .jpg files but keeps the .png file.
    QCOMPARE(QDir(jpg).entryList(QDir::Files), QStringList{"keep.png"});
    QVERIFY(QFileInfo(jpg + "/sub.jpg").isDir());
}

void TestStartup::startDeletesLeftOverChartPictures() {
    // A run whose program was ended from outside left its pictures behind.
    TestDataFolder folder;
    // The pictures are placed in the shared jpg folder before start, as if an earlier run had not
    // been able to delete them.
    const QString jpg = folder.root() + "/kepo/vezadud/jpg";
    QVERIFY(QDir().mkpath(jpg));
    for (const char *name : {"20240201.jpg", "20240202.jpg", "keep.png"}) {
        QFile f(jpg + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Started s;
    // This copy's JpgFolder lies directly inside the shared jpg folder, and start-up has deleted
    // the old .jpg files there while keeping the .png.
    QCOMPARE(QFileInfo(JpgFolder).absolutePath(), jpg); // this copy's own folder in it
    QCOMPARE(QDir(jpg).entryList(QDir::Files), QStringList{"keep.png"});
}

void TestStartup::standardButtonsSpeakJapanese() {
    // The theme is applied to the application before the box is built, so the standard button
    // texts come from it.
    applyTheme(*qApp);
    QMessageBox box(QMessageBox::Question, "確認", "?",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("キャンセル"));
    // Ampersands are removed and only the leading characters compared, so an accelerator after the
    // word does not affect the check.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&').left(2), QString("はい"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove('&').left(3), QString("いいえ"));
    QCOMPARE(box.button(QMessageBox::Ok)->text().remove('&'), QString("OK"));
}

KEPO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
