// The program's "today" is one clock that a test can set: the windows'
// first days and ranges and the backup taken at start all follow it.
#include "StartedProgram.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_CsvExport.h"
#include "data/base/Clock.h"
#include "data/upkeep/AutoBackup.h"
#include "data/upkeep/BackupKeeping.h"
#include "plan/TF_YoteiMenu.h"

#include <QDateEdit>
#include <QtTest>

using namespace kepo;

class TestToday : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void cleanup() { setCurrentDateTime({}); }
    void windowsAndBackupsFollowTheProgramsClock();
    void clockRunsAgainWhenLetGo();
};

void TestToday::windowsAndBackupsFollowTheProgramsClock() {
    // A day no computer running this test has as its own.
    setCurrentDateTime(QDateTime(QDate(2031, 5, 20), QTime(9, 15, 30)));
    StartedProgram started;
    QVERIFY(started.ready());
    Program &program = started.program;

    QCOMPARE(program.F_YoteiMenu->chosenDate(), QDate(2031, 5, 20));
    QCOMPARE(program.F_YoteiMenu->printFrom(), QDate(2031, 5, 1));
    QCOMPARE(program.F_YoteiMenu->printTo(), QDate(2031, 5, 31));
    QCOMPARE(program.F_CsvExport->DT_From->date(), QDate(2031, 5, 1));
    QCOMPARE(program.F_CsvExport->DT_To->date(), QDate(2031, 5, 31));

    // The day's first start took the day's backup, named by that clock.
    const QList<BackupCopy> copies =
        backupCopies(autoBackupFolder(DbFileName, loadAutoBackupSettings()), DbFileName);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().taken, QDateTime(QDate(2031, 5, 20), QTime(9, 15, 30)));
}

void TestToday::clockRunsAgainWhenLetGo() {
    setCurrentDateTime(QDateTime(QDate(2031, 5, 20), QTime(9, 15, 30)));
    QCOMPARE(currentDate(), QDate(2031, 5, 20));
    setCurrentDateTime({});
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = currentDateTime();
    QVERIFY(now >= before && now <= QDateTime::currentDateTime());
}

KEPO_TEST_MAIN(TestToday)
#include "tst_today.moc"
