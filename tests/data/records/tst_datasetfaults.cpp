// Datasets on a file that fails under them: a page that cannot be read
// part-way through the rows, a row another copy deleted, a statement the
// store refuses, a file another program holds.
#include "DamagedDb.h"
#include "RefusingTrigger.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"

#include <QTimer>
#include <QtTest>

using namespace kepo;

// init shortens the wait on a busy file to 400 ms for each test. cleanup sets it back to 10000,
// since the setting is program-wide and would otherwise outlast the test.
class TestDatasetFaults : public QObject {
    Q_OBJECT
private slots:
    void init() { Connection::setBusyWait(400); }
    void cleanup() { Connection::setBusyWait(10000); }
    void partialReadIsAnError();
    void failedReadKeepsTheLastWholeRead();
    void updateOfDeletedRow_data();
    void updateOfDeletedRow();
    void deleteOfDeletedRow();
    void refusedStatements_data();
    void refusedStatements();
    void lockedFileWaitsThenTells();
    void lockReleasedDuringTheWait();
};

namespace {

// 1,315 visits on one day, each with its number in the note.
void fillDay(TestDb &db) {
    const int cid = db.addCustomer("山田", "山田太郎");
    // The note is built from 10000 + i cast to text, taking four characters from the second. For
    // example, i = 7 gives "10007", then "0007", then "ZQ0007", and i = 1315 gives "ZQ1315". Cars
    // cycle 1 + i % 11, that is 1 to 11.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1315) "
            "INSERT INTO t_s (sdate, cid, carid, nid, setc2) "
            "SELECT '2024-02-01', ?, 1 + i % 11, 1, 'ZQ' || substr(CAST(10000 + i AS TEXT), 2, 4) FROM n",
            {cid});
}

} // namespace

// A broken page holding row ZQ0700 makes the read fail part-way through. The open must fail
// outright: the dataset is not open, has no rows, and reports one error that names the unreadable,
// broken file by its native path.
void TestDatasetFaults::partialReadIsAnError() {
    TestDb db;
    fillDay(db);
    QVERIFY(damaged::breakPageHolding(DbFileName, "ZQ0700"));
    Dataset *plan = db.dm()->FDQ_Plan;
    plan->setParam("sdate", QDate(2024, 2, 1));
    QVERIFY(!plan->open());
    QVERIFY(!plan->isOpen());
    QCOMPARE(plan->recordCount(), 0);
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains("読み込めなかった"), qPrintable(db.errors.first()));
    QVERIFY(db.errors.first().contains("壊れている"));
    QVERIFY(db.errors.first().contains(QDir::toNativeSeparators(DbFileName)));
}

// After a full read, the page is broken and refresh fails with one error. The dataset still shows
// the earlier 1315 rows. Its last row, index 1314 counting from zero, still holds ZQ1315.
void TestDatasetFaults::failedReadKeepsTheLastWholeRead() {
    TestDb db;
    fillDay(db);
    Dataset *plan = db.dm()->FDQ_Plan;
    plan->setParam("sdate", QDate(2024, 2, 1));
    QVERIFY(plan->open());
    QCOMPARE(plan->recordCount(), 1315);
    QVERIFY(damaged::breakPageHolding(DbFileName, "ZQ0700"));
    QVERIFY(!plan->refresh());
    QCOMPARE(db.errors.size(), 1);
    // What is shown is the whole earlier read, never a part of the new one.
    QCOMPARE(plan->recordCount(), 1315);
    QCOMPARE(plan->valueAt(1314, "setc2").toString(), QString("ZQ1315"));
}

void TestDatasetFaults::updateOfDeletedRow_data() {
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("deleteSql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("table");
    QTest::newRow("customer") << "FD_cust"
                              << "DELETE FROM t_c"
                              << "cetc2"
                              << "顧客情報";
    QTest::newRow("car") << "FD_car"
                         << "DELETE FROM tm_car WHERE carid = 1"
                         << "carname2"
                         << "車両";
    QTest::newRow("service content") << "FD_n"
                                     << "DELETE FROM tm_n WHERE nid = 1"
                                     << "netc"
                                     << "サービス内容";
    QTest::newRow("office") << "FD_jigyo"
                            << "DELETE FROM t_j"
                            << "jadd"
                            << "事業所情報";
}

// Another connection deletes the row that the dataset is on. Posting an edit to it fails with one
// error, which says the row is already deleted, names the table's label, and says the input is
// still on screen. The dataset stays in Edit with the typed value.
void TestDatasetFaults::updateOfDeletedRow() {
    QFETCH(QString, dataset);
    QFETCH(QString, deleteSql);
    QFETCH(QString, field);
    QFETCH(QString, table);
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    // The dataset is looked up by its object name. A name that matches nothing fails the QVERIFY
    // before open is called.
    auto *ds = db.dm()->findChild<Dataset *>(dataset);
    QVERIFY(ds && ds->open());
    QVERIFY(ds->first());
    // Another copy of the program deletes the row.
    QVERIFY(damaged::runOn(DbFileName, deleteSql));
    QVERIFY(ds->setValue(field, "メモ"));
    QVERIFY(!ds->post());
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains("既に削除されています"), qPrintable(db.errors.first()));
    QVERIFY(db.errors.first().contains(table));
    QVERIFY(db.errors.first().contains("入力した内容は画面に残っています"));
    QCOMPARE(ds->state(), Dataset::Edit);
    QCOMPARE(ds->asString(field), QString("メモ"));
}

// Deleting a row another connection already removed reports success with one message saying it was
// already deleted. The dataset drops the row, going from 11 rows to 10. The second delete hits a
// real row and adds no message, leaving 11 - 1 - 1 = 9 cars in the table.
void TestDatasetFaults::deleteOfDeletedRow() {
    TestDb db;
    Dataset *cars = db.dm()->FD_car;
    QVERIFY(cars->open());
    QCOMPARE(cars->recordCount(), 11);
    QVERIFY(damaged::runOn(DbFileName, "DELETE FROM tm_car WHERE carid = 1"));
    QVERIFY(cars->first());
    QVERIFY(cars->deleteRecord());
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains("既に削除されていました"), qPrintable(db.errors.first()));
    QCOMPARE(cars->recordCount(), 10);
    // A delete that hits its row says nothing.
    QVERIFY(cars->deleteRecord());
    QCOMPARE(db.errors.size(), 1);
    QCOMPARE(db.scalar("select count(*) from tm_car").toInt(), 9);
}

// Each row gives the trigger clause that refuseWrites installs and the action that should hit it.
// The "exec" row runs a plain delete through FDq. The "read" row installs no trigger and queries a
// table that does not exist.
void TestDatasetFaults::refusedStatements_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("action");
    QTest::newRow("update refused") << "BEFORE UPDATE ON t_c"
                                    << "post";
    QTest::newRow("insert refused") << "BEFORE INSERT ON t_c"
                                    << "append";
    QTest::newRow("delete refused") << "BEFORE DELETE ON t_c"
                                    << "delete";
    QTest::newRow("statement refused") << "BEFORE DELETE ON t_c"
                                       << "exec";
    QTest::newRow("read of a missing table") << ""
                                             << "read";
}

void TestDatasetFaults::refusedStatements() {
    QFETCH(QString, trigger);
    QFETCH(QString, action);
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    // The refusing trigger's message is "refused here". The single error reported must carry that
    // text, or carry the table name in the read case.
    if (!trigger.isEmpty())
        refuseWrites(db, trigger, {}, "refused here");
    Dataset *cust = db.dm()->FD_cust;
    QVERIFY(cust->open());
    bool ok = true;
    if (action == "post") {
        cust->setValue("cetc2", "メモ");
        ok = cust->post();
        QCOMPARE(cust->state(), Dataset::Edit);
        QCOMPARE(cust->asString("cetc2"), QString("メモ"));
    } else if (action == "append") {
        QVERIFY(cust->append());
        cust->setValue("cname1", "佐藤");
        cust->setValue("cname2", "佐藤花子");
        ok = cust->post();
        QCOMPARE(cust->state(), Dataset::Insert);
        QCOMPARE(cust->asString("cname2"), QString("佐藤花子"));
    } else if (action == "delete") {
        ok = cust->deleteRecord();
        // A refused delete keeps the row in the dataset.
        QCOMPARE(cust->recordCount(), 1);
    } else if (action == "exec") {
        db.dm()->FDq->setSql("delete from t_c");
        ok = db.dm()->FDq->execSql();
    } else {
        db.dm()->FDq->setSql("select * from t_nowhere");
        ok = db.dm()->FDq->open();
    }
    QVERIFY(!ok);
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains(trigger.isEmpty() ? "t_nowhere" : "refused here"),
             qPrintable(db.errors.first()));
    // Whatever the action, t_c still holds its one customer.
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 1);
}

// While another holder keeps the file, the post waits at least the 400 ms set in init and then
// fails. The message must say the file is in use, give its path, say the input is kept, and carry
// SQLite's "database is locked". The dataset stays in Edit.
void TestDatasetFaults::lockedFileWaitsThenTells() {
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    Dataset *cust = db.dm()->FD_cust;
    QVERIFY(cust->open());
    FileHolder other(DbFileName, false);
    QVERIFY(other.holds());
    // The window keeps painting while the post waits: timers run.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    cust->setValue("cetc2", "メモ");
    QVERIFY(!cust->post());
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 400 && waited < 5000, qPrintable(QString::number(waited)));
    // At 20 ms a tick, a 400 ms wait allows about 20 ticks. At least 5 shows that the event loop
    // ran during the wait.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QCOMPARE(db.errors.size(), 1);
    const QString m = db.errors.first();
    QVERIFY2(m.contains("使用中のため"), qPrintable(m));
    QVERIFY(m.contains(QDir::toNativeSeparators(DbFileName)));
    QVERIFY(m.contains("入力した内容は画面に残っています"));
    QVERIFY(m.contains("database is locked")); // SQLite's words underneath
    QCOMPARE(cust->state(), Dataset::Edit);
}

// The wait is raised to 5000 ms, and the holder lets go after 150 ms through a single-shot timer.
// The timer can fire only if events are processed while the post waits. When it does, the post
// succeeds with no error and the note is written.
void TestDatasetFaults::lockReleasedDuringTheWait() {
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    Connection::setBusyWait(5000);
    Dataset *cust = db.dm()->FD_cust;
    QVERIFY(cust->open());
    FileHolder other(DbFileName, true);
    QVERIFY(other.holds());
    QTimer::singleShot(150, [&other] { other.release(); });
    cust->setValue("cetc2", "メモ");
    QVERIFY2(cust->post(), qPrintable(db.errors.join('\n')));
    QVERIFY(db.errors.isEmpty());
    QCOMPARE(db.scalar("select cetc2 from t_c").toString(), QString("メモ"));
}

KEPO_TEST_GUILESS_MAIN(TestDatasetFaults)
#include "tst_datasetfaults.moc"
