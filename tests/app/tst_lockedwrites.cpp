// The writes of many statements on a file another program holds: they begin
// as writers, wait a bounded time while the window paints, and then either
// land whole (the other program let go) or leave everything as it was and
// say so in Japanese.
#include "DamagedDb.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "plan/day/BoardSaveDay.h"
#include "weekly/Expansion.h"

#include <QTimer>
#include <QtTest>

using namespace kepo;

class TestLockedWrites : public QObject {
    Q_OBJECT
private slots:
    void init() { Connection::setBusyWait(600); }
    void cleanup() { Connection::setBusyWait(10000); }
    void writeWaitsForTheLock_data();
    void writeWaitsForTheLock();
};

namespace {

// Two customers with a Monday and a Thursday each, candidates for the expansion.
void prepare(TestDb &db) {
    for (int i = 0; i < 2; ++i) {
        const int cid = db.addCustomer("山田", QString("山田%1").arg(i));
        db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2, wno5) "
                "values (?, 1, 1, 9, 0, 45, 1, 1)",
                {cid});
    }
    QVERIFY(refillCandidates());
    db.addVisit(QDate(2024, 2, 5), 1, 2, 1, 14, 0, 30, "前", "から");
}

int visitsOf(TestDb &db, const QString &from, const QString &to) {
    return db.scalar("select count(*) from t_s where sdate between ? and ?", {from, to}).toInt();
}

} // namespace

void TestLockedWrites::writeWaitsForTheLock_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("letGo");
    QTest::newRow("expansion, other program lets go") << "expand" << true;
    QTest::newRow("expansion, other program holds on") << "expand" << false;
    QTest::newRow("day save, other program lets go") << "day" << true;
    QTest::newRow("day save, other program holds on") << "day" << false;
}

void TestLockedWrites::writeWaitsForTheLock() {
    QFETCH(QString, write);
    QFETCH(bool, letGo);
    TestDb db;
    prepare(db);
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    const int before = visitsOf(db, "2024-02-01", "2024-02-29");
    QCOMPARE(before, 1);

    FileHolder other(DbFileName, false);
    QVERIFY(other.holds());
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    if (letGo)
        QTimer::singleShot(200, [&other] { other.release(); });

    bool ok = false;
    QString error;
    if (write == "expand") {
        // (The month is replaced whole, the visit added by hand with it.)
        ok = expandMonth(2024, 2, ExpansionScope::WholeMonth, {}, nullptr, HandWork::Replace);
        error = db.errors.value(0);
    } else {
        Visit v;
        v.cid = 2;
        v.carid = 3;
        v.nid = 1;
        v.ss1 = 10;
        v.sss = 60;
        ok = saveDay(db.dm()->FDConnection1.database(), QDate(2024, 2, 5), {v}, &error);
    }
    tick.stop();
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // the window painted meanwhile
    if (letGo) {
        QVERIFY2(ok, qPrintable(error));
        if (write == "expand")
            QCOMPARE(visitsOf(db, "2024-02-01", "2024-02-29"), 2 * (4 + 5));
        else
            QCOMPARE(db.scalar("select cid || ' ' || carid || ' ' || ss1 from t_s").toString(),
                     QString("2 3 10"));
    } else {
        QVERIFY(!ok);
        QVERIFY2(error.contains("使用中のため"), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(DbFileName)));
        other.release();
        QCOMPARE(visitsOf(db, "2024-02-01", "2024-02-29"), before);
        QCOMPARE(db.scalar("select setc1 || setc2 from t_s").toString(), QString("前から"));
    }
}

KEPO_TEST_MAIN(TestLockedWrites)
#include "tst_lockedwrites.moc"
