// The program on a server that lets it down as an office's server does: the
// connection drops while a window is open, the user may only read. Each
// time the user is told in Japanese what happened and what to do, nothing
// is half written, and once the server is back the next action works
// without starting the program again.
#include "ModalSteps.h"
#include "TestDataFolder.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TestServer.h"
#include "TypeText.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "masters/TF_cust.h"
#include "plan/TF_PlanCar.h"
#include "plan/TMyPanel.h"
#include "ui/MessageBox.h"
#include "weekly/Expansion.h"
#include "weekly/TF_WeekToPlan.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace kepo;

namespace {

const QDate kDay(2016, 2, 1);

// One statement as the server's superuser on `database` (the server's own
// when empty); fails the test on error.
void asAdmin(const QString &database, const QString &sql, const QVariantList &values = {}) {
    ServerSession admin(TestServer::admin(database));
    QVERIFY2(admin.isOpen(), qPrintable(admin.lastError()));
    QSqlQuery q(admin.database());
    if (values.isEmpty()) { // a statement of the server's own (roles, grants) takes no values
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        return;
    }
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// How many connections of the program (not the test's own) `database` has.
int programConnections(const QString &database) {
    ServerSession admin(TestServer::admin(database));
    QSqlQuery q(admin.database());
    q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                             "WHERE datname = ? AND application_name = 'kepo'"));
    q.addBindValue(database);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Ends the program's connections to `database` on the server, as a server
// that restarts or a network that drops does; other databases of the
// server, and their tests, go on undisturbed.
void cutTheConnection(const QString &database) {
    QVERIFY(programConnections(database) > 0);
    asAdmin(database,
            QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = ? AND application_name = 'kepo'"),
            {database});
    QTRY_COMPARE(programConnections(database), 0);
}

// The visits of the day as stored, read beside the program's connection.
QString dayOnServer(const ServerSettings &server) {
    ServerSession s(server);
    QSqlQuery q(s.database());
    q.prepare(QStringLiteral("SELECT string_agg(cid || ' ' || carid || ' ' || ss1 || ':' || ss2, "
                             "', ' ORDER BY cid) FROM t_s WHERE sdate = ?"));
    q.addBindValue(kDay.toString(Qt::ISODate));
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("(not read)");
}

TMyPanel *panelOf(TF_PlanCar *board, int cid) {
    for (TMyPanel *p : board->visitPanels())
        if (p->cid == cid)
            return p;
    return nullptr;
}

// Moves a visit 5 minutes later from the keyboard.
void moveLater(TF_PlanCar *board, int cid) {
    TMyPanel *panel = panelOf(board, cid);
    QVERIFY(panel);
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Right);
}

} // namespace

class TestServerFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { MessageBox::takeShownTexts(); }
    void boardRegistersOnceTheConnectionIsBack();
    void customerTypedWhileTheConnectionDroppedStaysOnScreen();
    void monthExpansionCutHalfWayWritesNothing();
    void expansionWindowReadsItsCandidatesAnew();
    void readOnlyUserReadsAndIsToldWhyNothingIsRegistered_data();
    void readOnlyUserReadsAndIsToldWhyNothingIsRegistered();
};

void TestServerFaults::initTestCase() {
    installErrorDisplay();
    QString why;
    QVERIFY2(TestServer::available(&why), qPrintable(why));
}

// The connection drops while the day board is open: registering says that
// the connection was lost and that the day is unchanged, the board keeps the
// user's move; while the server still takes no connection, registering
// again says so, once; once the server answers, registering saves it.
void TestServerFaults::boardRegistersOnceTheConnectionIsBack() {
    TestDb db(TestDb::Store::Server);
    const int c1 = db.addCustomer("山田", "山田太郎");
    const int c2 = db.addCustomer("佐藤", "佐藤花子");
    db.addVisit(kDay, c1, 1, 1, 9, 0, 45);
    db.addVisit(kDay, c2, 2, 1, 13, 0, 45);
    const ServerSettings server = db.dm()->FDConnection1.server();
    const QString before = dayOnServer(server);
    QCOMPARE(before, QStringLiteral("1 1 9:0, 2 2 13:0"));

    TF_PlanCar board;
    bool saved = false;
    QStringList told;
    const QStringList windows = inModals(
        [&] { saved = board.planDay(kDay, {}); },
        {[&](QWidget *) {
             cutTheConnection(server.database);
             moveLater(&board, c1);
             MessageBox::queueAnswer(QMessageBox::Ok); // register?
             MessageBox::queueAnswer(QMessageBox::Ok); // not registered
             QTest::mouseClick(board.B_Ok, Qt::LeftButton);
         },
         [&](QWidget *) {
             told = MessageBox::takeShownTexts();
             // Nothing of the day was written, and the move is still on the board.
             QCOMPARE(dayOnServer(server), before);
             QCOMPARE(panelOf(&board, c1)->ss2, 5);
             asAdmin(
                 QString(),
                 QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(server.database));
             MessageBox::queueAnswer(QMessageBox::Ok); // register?
             MessageBox::queueAnswer(QMessageBox::Ok); // not registered
             QTest::mouseClick(board.B_Ok, Qt::LeftButton);
         },
         [&](QWidget *) {
             told += MessageBox::takeShownTexts();
             asAdmin(
                 QString(),
                 QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(server.database));
             MessageBox::queueAnswer(QMessageBox::Ok);
             QTest::mouseClick(board.B_Ok, Qt::LeftButton);
         }});
    QCOMPARE(windows, (QStringList{"F_PlanCar", "F_PlanCar", "F_PlanCar"}));
    QCOMPARE(told.size(), 4);
    QVERIFY2(told.at(3).startsWith(QStringLiteral("予定を登録できませんでした。2016/02/01の予定は"
                                                  "変更されていません。\nデータベースのサーバー"
                                                  "に接続できませんでした。")),
             qPrintable(told.at(3)));
    QVERIFY2(told.at(3).contains(QStringLiteral("接続を受け付けていません")),
             qPrintable(told.at(3)));
    QCOMPARE(db.errors, QStringList()); // told once, by the board: nothing besides
    QVERIFY2(told.at(1).startsWith(QStringLiteral("予定を登録できませんでした。2016/02/01の予定は"
                                                  "変更されていません。\nデータベースのサーバー"
                                                  "との接続が切れました")),
             qPrintable(told.at(1)));
    QVERIFY2(told.at(1).contains(QStringLiteral("次の操作のときにサーバーにつなぎ直します")),
             qPrintable(told.at(1)));
    // Registered on the connection made anew, without starting again.
    QVERIFY(saved);
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"変更を登録します。宜しいですか？"});
    QCOMPARE(dayOnServer(server), QStringLiteral("1 1 9:5, 2 2 13:0"));
    QCOMPARE(programConnections(server.database), 1);
}

// A new customer typed while the connection dropped: closing the window
// says the connection was lost and that the input is still on the screen;
// closing again registers it on a new connection.
void TestServerFaults::customerTypedWhileTheConnectionDroppedStaysOnScreen() {
    TestDb db(TestDb::Store::Server);
    QVERIFY(db.dm()->FDConnection1.open()); // the template is made
    const ServerSettings server = db.dm()->FDConnection1.server();
    auto customers = [&] {
        ServerSession s(server);
        QSqlQuery q(s.database());
        q.exec(QStringLiteral("SELECT count(*), coalesce(max(cname2), '') FROM t_c"));
        return q.next() ? q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()
                        : QStringLiteral("(not read)");
    };
    const QString before = customers();
    TF_cust w;
    bool keptOpen = false;
    QString kept;
    const bool ran = inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
            typeText(w.DBE_cname1, QStringLiteral("新規"));
            typeText(w.DBE_cname2, QStringLiteral("新規太郎"));
            cutTheConnection(server.database);
            QTest::mouseClick(w.B_Close, Qt::LeftButton);
            keptOpen = w.isVisible();
            kept = w.DBE_cname2->text();
            QTest::mouseClick(w.B_Close, Qt::LeftButton);
        });
    QVERIFY(ran);
    QVERIFY(keptOpen);
    QCOMPARE(kept, QStringLiteral("新規太郎"));
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(
        db.errors.first().contains(QStringLiteral("データベースのサーバーとの接続が切れました")),
        qPrintable(db.errors.first()));
    QVERIFY2(db.errors.first().contains(QStringLiteral("入力した内容は画面に残っています")),
             qPrintable(db.errors.first()));
    QCOMPARE(before, QStringLiteral("0 "));
    QCOMPARE(customers(), QStringLiteral("1 新規太郎"));
}

// A customer with a visit on every day of the week, and another
// customer's visit in February 2016 that a whole month's expansion replaces.
struct MonthToExpand {
    TestDb db{TestDb::Store::Server};
    int daily = db.addCustomer("山田", "山田太郎");
    int other = db.addCustomer("佐藤", "佐藤花子");
    MonthToExpand() {
        db.exec(QStringLiteral("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno1, wno2, "
                               "wno3, wno4, wno5, wno6, wno7) values (?, 1, 1, 9, 30, 45, 1, 1, "
                               "1, 1, 1, 1, 1)"),
                {daily});
        db.addVisit(kDay.addDays(3), other, 2, 1, 13, 0, 45);
    }
    ServerSettings server() const { return db.dm()->FDConnection1.server(); }
    // The month's visits as stored: how many, and whose.
    QString month() const {
        ServerSession s(server());
        QSqlQuery q(s.database());
        q.exec(QStringLiteral("SELECT count(*), string_agg(DISTINCT CAST(cid AS text), ',') "
                              "FROM t_s WHERE sdate BETWEEN '2016-02-01' AND '2016-02-29'"));
        return q.next() ? q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()
                        : QStringLiteral("(not read)");
    }
};

// The connection drops half-way through the writes of a month's expansion
// (the server ends it at the visits of the 15th): the month stays as it
// was, and the user is told that the connection was lost and the month is
// unchanged.
void TestServerFaults::monthExpansionCutHalfWayWritesNothing() {
    MonthToExpand m;
    const QString before = m.month();
    QCOMPARE(before, QStringLiteral("1 %1").arg(m.other));
    const QString database = m.server().database;
    asAdmin(database,
            QStringLiteral("CREATE FUNCTION cut_connection() RETURNS trigger LANGUAGE plpgsql AS "
                           "$f$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); "
                           "RETURN NEW; END $f$"));
    asAdmin(database,
            QStringLiteral("CREATE TRIGGER cut_connection BEFORE INSERT ON t_s FOR EACH ROW "
                           "WHEN (NEW.sdate = '2016-02-15') EXECUTE FUNCTION cut_connection()"));
    QVERIFY(refillCandidates());
    QVERIFY(!expandMonth(2016, 2));
    QCOMPARE(m.db.errors.size(), 1);
    const QString told = m.db.errors.first();
    QVERIFY2(told.startsWith(QStringLiteral("データベースのサーバーとの接続が切れました")),
             qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral("月間予定の展開を中止しました。この月の予定は元の"
                                          "ままです。")),
             qPrintable(told));
    QCOMPARE(m.month(), before);
}

// The connection drops while the expansion window is open: its candidates
// lived in the lost connection. Rather than expand the month for nobody
// (and so delete the month's visits), the window reads them anew and says
// so; the next run expands the month as the user sees it.
void TestServerFaults::expansionWindowReadsItsCandidatesAnew() {
    MonthToExpand m;
    const QString before = m.month();
    TF_WeekToPlan window;
    window.selectMonth(2016, 2);
    bool rebuilt = false;
    QStringList told;
    QString monthBetween;
    const bool ran = inModalWindow(
        &window, [&] { rebuilt = window.runExpansion(); },
        [&] {
            QCOMPARE(m.db.dm()->FD_createplan->recordCount(), 1);
            cutTheConnection(m.server().database);
            // The first statement finds the connection gone, and says so.
            QTest::mouseClick(window.findChild<QPushButton *>("B_WeekToPlanGo"), Qt::LeftButton);
            QCOMPARE(m.db.errors.size(), 1);
            QVERIFY2(m.db.errors.first().startsWith(
                         QStringLiteral("データベースのサーバーとの接続が切れました")),
                     qPrintable(m.db.errors.first()));
            // The next is on a new connection: the candidates are read anew.
            MessageBox::queueAnswer(QMessageBox::Ok);
            QTest::mouseClick(window.findChild<QPushButton *>("B_WeekToPlanGo"), Qt::LeftButton);
            told = MessageBox::takeShownTexts();
            monthBetween = m.month();
            QCOMPARE(m.db.dm()->FD_createplan->recordCount(), 1);
            MessageBox::queueAnswer(QMessageBox::Yes);
            QTest::mouseClick(window.findChild<QPushButton *>("B_WeekToPlanGo"), Qt::LeftButton);
        });
    QVERIFY(ran);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("データベースのサーバーにつなぎ直したため、"
                                                    "予定作成の対象者を読み直しました")),
             qPrintable(told.first()));
    QCOMPARE(monthBetween, before);
    QVERIFY(rebuilt);
    const QStringList confirmed = MessageBox::takeShownTexts();
    QCOMPARE(confirmed.size(), 1);
    QVERIFY2(confirmed.first().startsWith(QStringLiteral("作成する予定：29件")),
             qPrintable(confirmed.first()));
    // The month is the weekly row's, besides the other customer's visit
    // added by hand, which stays.
    QCOMPARE(m.month(), QStringLiteral("30 %1,%2").arg(m.daily).arg(m.other));
}

void TestServerFaults::readOnlyUserReadsAndIsToldWhyNothingIsRegistered_data() {
    QTest::addColumn<QString>("grant");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("because");
    QTest::newRow("may only select") << "GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"
                                     << "この接続のユーザーにはこの処理を許していません"
                                     << "書き込みの権限がありません";
    QTest::newRow("read-only transactions")
        << "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1; "
           "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1; "
           "ALTER ROLE %1 SET default_transaction_read_only = on"
        << "この接続での書き込みを受け付けません（読み取り専用です）"
        << "読み取り専用の接続";
}

// A user the server lets only read: the program starts and says so, the day
// board shows the day, and registering says why nothing was registered.
void TestServerFaults::readOnlyUserReadsAndIsToldWhyNothingIsRegistered() {
    QFETCH(QString, grant);
    QFETCH(QString, refusal);
    QFETCH(QString, because);
    TestDb db(TestDb::Store::Server);
    const int c1 = db.addCustomer("山田", "山田太郎");
    db.addVisit(kDay, c1, 1, 1, 9, 0, 45);
    const ServerSettings owner = db.dm()->FDConnection1.server();
    const QString before = dayOnServer(owner);

    // A role of this test alone (roles are the whole server's).
    ServerSettings reader = owner;
    reader.user = owner.database + QStringLiteral("_reader");
    reader.password = QStringLiteral("reader-password");
    asAdmin(owner.database,
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(reader.user, reader.password));
    for (const QString &statement : grant.arg(reader.user).split(QStringLiteral("; ")))
        asAdmin(owner.database, statement);
    const auto dropRole = qScopeGuard([&] {
        db.dm()->FDConnection1.close();
        asAdmin(owner.database, QStringLiteral("DROP OWNED BY %1").arg(reader.user));
        asAdmin(QString(), QStringLiteral("DROP ROLE %1").arg(reader.user));
    });
    db.dm()->closeAll();
    db.dm()->FDConnection1.setServer(reader);
    QVERIFY2(db.dm()->FDConnection1.open(), qPrintable(db.dm()->FDConnection1.lastError()));
    const QString why = db.dm()->FDConnection1.readOnlyReason();
    QVERIFY2(why.contains(QStringLiteral("読み取りだけを許しています（%1）").arg(because)),
             qPrintable(why));
    QVERIFY2(why.contains(reader.user), qPrintable(why));

    TF_PlanCar board;
    bool saved = true;
    QStringList told;
    inModals([&] { saved = board.planDay(kDay, {}); },
             {[&](QWidget *) {
                  QVERIFY(panelOf(&board, c1)); // the day was read
                  moveLater(&board, c1);
                  MessageBox::queueAnswer(QMessageBox::Ok); // register?
                  MessageBox::queueAnswer(QMessageBox::Ok); // not registered
                  QTest::mouseClick(board.B_Ok, Qt::LeftButton);
              },
              [&](QWidget *) {
                  told = MessageBox::takeShownTexts();
                  MessageBox::queueAnswer(QMessageBox::Ok); // throw the change away?
                  QTest::mouseClick(board.B_Cancel, Qt::LeftButton);
              }});
    QVERIFY(!saved);
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.at(1).startsWith(QStringLiteral("予定を登録できませんでした。2016/02/01の予定は"
                                                  "変更されていません。")),
             qPrintable(told.at(1)));
    QVERIFY2(told.at(1).contains(refusal), qPrintable(told.at(1)));
    QCOMPARE(dayOnServer(owner), before);
}

KEPO_TEST_MAIN(TestServerFaults)
#include "tst_serverfaults.moc"
