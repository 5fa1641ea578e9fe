// The data module's datasets: orders, defaults of new rows, the service
// content rule, refused posts, masking and the report fields.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"

#include <QtTest>

using kepo::Dataset;

// Each test makes its own TestDb. db.dm() is the data module whose datasets are tried, and
// db.errors and db.warnings hold the messages the program reported while the test ran.
class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void customerOrder();
    void weeklyRowDefaultsFollowCustomer();
    void visitDefaults();
    void serviceContentRule();
    void refusedPostKeepsInput();
    void detailPostsBeforeMasterMoves();
    void masking_data();
    void masking();
    void reportFields();
    void weeklyReportFlags();
    void boldDays();
    void reopensAfterClose();
};

// Walks the dataset from its first row to eof, reading one field as text. The cursor is left past
// the last row, so a caller that reads the current row afterwards must move it first.
static QStringList column(Dataset *d, const char *field) {
    QStringList out;
    for (d->first(); !d->eof(); d->next())
        out << d->asString(field);
    return out;
}

void TestDataModule::customerOrder() {
    TestDb db;
    db.addCustomer("c1", "flagged", "ア", true);
    db.addCustomer("c2", "kana-i", "イ");
    db.addCustomer("c3", "no-kana");
    db.addCustomer("c4", "kana-a", "ア");
    db.addCustomer("c5", "kana-a2", "ア");
    db.addCustomer("c6", "kana-hira", "あい"); // hiragana and katakana sort together in ja
    QVERIFY(db.dm()->FD_cust->open());
    // The expected order puts the customer without kana first, then orders by kana: ア, ア, あい, イ.
    // The two ア customers keep kana-a before kana-a2. The customer flagged true sorts last even
    // though its kana is ア.
    QCOMPARE(column(db.dm()->FD_cust, "cname2"),
             QStringList({"no-kana", "kana-a", "kana-a2", "kana-hira", "kana-i", "flagged"}));
}

// A weekly row appended while a customer is current takes that customer's cid. Every other field
// comes from the dataset's defaults: car 1, service 1, start 8:00, minutes from
// DefaultServiceMinutes, and no weekday ticked. The rows shown then follow whichever customer is
// current.
void TestDataModule::weeklyRowDefaultsFollowCustomer() {
    TestDb db;
    for (int i = 1; i <= 7; ++i)
        db.addCustomer(QString("c%1").arg(i), QString("顧客%1").arg(i), QString("カ%1").arg(i));
    // DefaultServiceMinutes is a program-wide value. This test sets it to 60 and does not put it
    // back.
    kepo::DefaultServiceMinutes = 60;
    auto *dm = db.dm();
    dm->FD_w->setDefault("wss", kepo::DefaultServiceMinutes);
    QVERIFY(dm->FD_cust->open());
    QVERIFY(dm->FD_w->open());
    dm->FD_cust->last(); // customer 7 sorts last by kana
    QCOMPARE(dm->FD_cust->asInt("cid"), 7);
    QVERIFY(dm->FD_w->append());
    QCOMPARE(dm->FD_w->asInt("cid"), 7);
    QCOMPARE(dm->FD_w->asInt("carid"), 1);
    QCOMPARE(dm->FD_w->asInt("nid"), 1);
    QCOMPARE(dm->FD_w->asInt("ws1"), 8);
    QCOMPARE(dm->FD_w->asInt("ws2"), 0);
    QCOMPARE(dm->FD_w->asInt("wss"), 60);
    for (int d = 1; d <= 7; ++d)
        QCOMPARE(dm->FD_w->value(QString("wno%1").arg(d)), QVariant(false));
    dm->FD_w->setValue("wno2", true);
    QVERIFY(dm->FD_w->post());
    // wno2 was set true. Concatenation stores it as 1, so the row reads "7,60,1".
    QCOMPARE(db.scalar("select cid || ',' || wss || ',' || wno2 from t_w").toString(),
             QString("7,60,1"));
    // Moving to another customer shows only that customer's rows.
    dm->FD_cust->first();
    // The first customer has no weekly rows, and the last has the one just posted, so the detail
    // dataset is filtered by the current customer.
    QCOMPARE(dm->FD_w->recordCount(), 0);
    dm->FD_cust->last();
    QCOMPARE(dm->FD_w->recordCount(), 1);
}

// A new visit starts on today's date with car 11, service 1 and start 9:00. Its minutes come from
// setDefault. A cid is set before post, and the date is then stored as ISO text.
void TestDataModule::visitDefaults() {
    TestDb db;
    auto *plan = db.dm()->FD_Plan;
    plan->setDefault("sss", 60);
    QVERIFY(plan->open());
    QVERIFY(plan->append());
    QCOMPARE(plan->asDate("sdate"), QDate::currentDate());
    QCOMPARE(plan->asInt("carid"), 11);
    QCOMPARE(plan->asInt("nid"), 1);
    QCOMPARE(plan->asInt("ss1"), 9);
    QCOMPARE(plan->asInt("ss2"), 0);
    QCOMPARE(plan->asInt("sss"), 60);
    plan->setValue("cid", db.addCustomer("a", "b"));
    QVERIFY(plan->post());
    QCOMPARE(db.scalar("select sdate from t_s").toString(),
             QDate::currentDate().toString(Qt::ISODate));
}

// Posting a service content with an empty name is refused with exactly one warning, the program's
// own message constant, and no error. The dataset stays in Edit. Cancel brings back the stored
// name, and the table row is never touched.
void TestDataModule::serviceContentRule() {
    TestDb db;
    auto *n = db.dm()->FD_n;
    QVERIFY(n->open());
    n->setValue("nname1", "");
    QVERIFY(!n->post());
    QCOMPARE(db.warnings, QStringList{kepo::kServiceNameEmptyMessage});
    QVERIFY(db.errors.isEmpty());
    QCOMPARE(n->state(), Dataset::Edit);
    n->cancel();
    QCOMPARE(n->asString("nname1"), QString("入浴"));
    QCOMPARE(db.scalar("select nname1 from tm_n where nid = 1").toString(), QString("入浴"));
}

// An existing customer's note of 21 characters, one over the limit of 20 that the message names,
// is refused. There is one error, the input stays on screen in Edit, and nothing is written.
// Cancel brings back the stored null.
void TestDataModule::refusedPostKeepsInput() {
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    auto *c = db.dm()->FD_cust;
    QVERIFY(c->open());
    const QString tooLong(21, QChar(u'あ'));
    c->setValue("cetc2", tooLong);
    QVERIFY(!c->post());
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains("「備考」に入力できるのは20文字までです"),
             qPrintable(db.errors.first()));
    QCOMPARE(c->state(), Dataset::Edit);
    QCOMPARE(c->asString("cetc2"), tooLong);
    QVERIFY(db.scalar("select cetc2 from t_c").isNull());
    c->cancel();
    QVERIFY(c->value("cetc2").isNull());

    // A new customer without names is refused by the store, nothing written.
    QVERIFY(c->append());
    c->setValue("ckana", "ヤマ");
    QVERIFY(!c->post());
    QCOMPARE(c->state(), Dataset::Insert);
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 1);
}

// Moving the master dataset first settles a pending detail row. An edited row is posted, an
// untouched new row is dropped, and a refresh of the master counts as a move.
void TestDataModule::detailPostsBeforeMasterMoves() {
    TestDb db;
    db.addCustomer("a", "顧客A", "ア");
    db.addCustomer("b", "顧客B", "イ");
    auto *dm = db.dm();
    QVERIFY(dm->FD_cust->open() && dm->FD_w->open());
    QVERIFY(dm->FD_w->append());
    dm->FD_w->setValue("wno3", true);
    QVERIFY(dm->FD_cust->next());
    // Customer 1 sorts first by kana ア and is current after open, so the posted weekly row reads
    // "1,1".
    QCOMPARE(db.scalar("select cid || ',' || wno3 from t_w").toString(), QString("1,1"));
    // An untouched new row is dropped, not saved.
    QVERIFY(dm->FD_w->append());
    QVERIFY(dm->FD_cust->first());
    QCOMPARE(db.scalar("select count(*) from t_w").toInt(), 1);
    // Reading the customers again saves a pending weekly change first.
    QVERIFY(dm->FD_w->append());
    dm->FD_w->setValue("wno5", true);
    QVERIFY(dm->FD_cust->refresh());
    QCOMPARE(db.scalar("select count(*) from t_w where wno5 = 1").toInt(), 1);
}

// Every second character is replaced by ●. For example, "abc" keeps positions 1 and 3 and becomes
// "a●c". A single character and the empty string come back unchanged.
void TestDataModule::masking_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("four") << "山田太郎"
                          << "山●太●";
    QTest::newRow("one") << "山"
                         << "山";
    QTest::newRow("abc") << "abc"
                         << "a●c";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDataModule::masking() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(kepo::kuromaru(in), out);
}

// Report fields are formatted text. The date is yyyy/MM/dd with the weekday in brackets, 9 and 5
// become the zero-padded "09時05分", and minutes carry 分. A missing note is an empty string rather
// than null. cname1k is masked only while isKuro is set, and cname1 always stays plain.
void TestDataModule::reportFields() {
    TestDb db;
    const int cid = db.addCustomer("山田太郎", "山田太郎");
    db.addVisit(QDate(2016, 2, 1), cid, 1, 1, 9, 5, 45);
    db.addVisit(QDate(2016, 2, 2), cid, 1, 1, 10, 0, 120, "abc");
    auto *r = db.dm()->FDQ_Plan_Report;
    // Note the mixed case of the parameter names: "SDATE" and "edate".
    r->setParam("SDATE", QDate(2016, 2, 1));
    r->setParam("edate", QDate(2016, 2, 2));
    QVERIFY(r->open());
    QCOMPARE(r->recordCount(), 2);
    QCOMPARE(r->asString("sdate"), QString("2016/02/01"));
    QCOMPARE(r->asString("wd"), QString("2016/02/01(月)"));
    QCOMPARE(r->asString("w"), QString("(月)"));
    QCOMPARE(r->asString("tm"), QString("09時05分"));
    QCOMPARE(r->asString("ts"), QString("45分"));
    QCOMPARE(r->asString("setc1"), QString(""));
    QVERIFY(!r->value("setc1").isNull());
    QCOMPARE(r->asString("caretc1"), QString(""));
    QCOMPARE(r->asString("cname1k"), QString("山田太郎"));
    r->next();
    QCOMPARE(r->asString("ts"), QString("120分"));
    QCOMPARE(r->asString("setc1"), QString("abc"));
    r->close();

    db.dm()->isKuro = true;
    QVERIFY(r->open());
    QCOMPARE(r->asString("cname1k"), QString("山●太●"));
    QCOMPARE(r->asString("cname1"), QString("山田太郎"));
    r->close();
    db.dm()->isKuro = false;
}

// The customer report leaves out the flagged customer. The weekly report follows the current
// customer: a ticked day shows ○ and an unticked day shows an empty string. Customer a's 8 and 30
// become "08時30分". After next(), customer b's row shows Sunday ticked and the name of car 2.
void TestDataModule::weeklyReportFlags() {
    TestDb db;
    const int a = db.addCustomer("a", "顧客A");
    const int b = db.addCustomer("b", "顧客B");
    db.addCustomer("c", "顧客C", {}, true);
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wno2) values (?, 1, 1, 8, 30, 1)", {a});
    db.exec("insert into t_w (cid, carid, nid, wno7) values (?, 2, 2, 1)", {b});
    auto *c = db.dm()->FDQ_cust_Report;
    auto *w = db.dm()->FDQ_week_Report;
    QVERIFY(c->open() && w->open());
    QCOMPARE(c->recordCount(), 2); // the flagged customer is left out
    QCOMPARE(w->recordCount(), 1);
    QCOMPARE(w->asString("ws"), QString("08時30分"));
    QCOMPARE(w->asString("w2"), QString("○"));
    for (const char *f : {"w1", "w3", "w4", "w5", "w6", "w7"})
        QCOMPARE(w->asString(f), QString(""));
    c->next();
    QCOMPARE(w->asString("w7"), QString("○"));
    QCOMPARE(w->asString("carname1"), QString("入浴車両２"));
}

// Only days inside the 1st to 29th of February come back: 3 and 12, each once, in order, as
// unpadded numbers. The second visit on the 12th and the visits on January 31 and March 1 leave no
// entry.
void TestDataModule::boldDays() {
    TestDb db;
    const int cid = db.addCustomer("a", "b");
    db.addVisit(QDate(2024, 2, 12), cid);
    db.addVisit(QDate(2024, 2, 3), cid);
    db.addVisit(QDate(2024, 2, 12), cid);
    db.addVisit(QDate(2024, 3, 1), cid);
    db.addVisit(QDate(2024, 1, 31), cid);
    auto *q = db.dm()->FDQ_PlanExistDay;
    q->setParam("sd", QDate(2024, 2, 1));
    q->setParam("ed", QDate(2024, 2, 29));
    QVERIFY(q->open());
    QCOMPARE(column(q, "sd"), QStringList({"3", "12"}));
}

// closeAll closes the connection itself. Opening another dataset afterwards opens it again and
// reads the three service contents without any error.
void TestDataModule::reopensAfterClose() {
    TestDb db;
    QVERIFY(db.dm()->FD_car->open());
    QCOMPARE(db.dm()->FD_car->recordCount(), 11);
    db.dm()->closeAll();
    QVERIFY(!db.dm()->FDConnection1.isOpen());
    QVERIFY(db.dm()->FD_n->open());
    QCOMPARE(db.dm()->FD_n->recordCount(), 3);
    QVERIFY(db.errors.isEmpty());
}

KEPO_TEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
