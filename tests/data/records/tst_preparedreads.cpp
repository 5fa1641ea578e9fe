// A dataset keeps its read statement prepared from one opening to the
// next. It must read what is stored now: after another change of the
// rows, after the table itself changed (a server refuses a kept plan whose
// columns changed), and after the connection was opened again.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/records/TDM.h"

#include <QtTest>

class TestPreparedReads : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIsStoredNow();
};

void TestPreparedReads::readsWhatIsStoredNow() {
    TestDb db;
    db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田太郎"));
    kepo::Dataset *customers = db.dm()->FD_cust; // select * from t_c
    auto read = [customers](const char *field) {
        customers->close();
        if (!customers->open())
            return QStringLiteral("<not read>");
        return customers->asString(QLatin1String(field));
    };
    QCOMPARE(read("cname1"), QStringLiteral("山田"));
    db.exec(QStringLiteral("update t_c set cname1 = '山本'"));
    QCOMPARE(read("cname1"), QStringLiteral("山本"));

    // The connection closes and opens again.
    db.dm()->closeAll();
    QVERIFY(db.dm()->FDConnection1.ensureOpen());
    db.exec(QStringLiteral("update t_c set cname1 = '山川'"));
    QCOMPARE(read("cname1"), QStringLiteral("山川"));

    // The table gains a column: a statement kept from before no longer fits.
    db.exec(QStringLiteral("alter table t_c add column cextra text"));
    db.exec(QStringLiteral("update t_c set cextra = '赤'"));
    QCOMPARE(read("cextra"), QStringLiteral("赤"));
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
}

KEPO_TEST_GUILESS_MAIN(TestPreparedReads)
#include "tst_preparedreads.moc"
