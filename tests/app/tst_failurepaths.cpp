// Paths an office meets when the store says no: a refused delete, a weekly
// row refused while the customer changes, a month's expansion or a day's
// save whose transaction cannot begin or cannot commit, printing without a
// default printer, and messages reaching a real box through the program's
// error display. Each fault is a real file held by a second connection or a
// trigger that refuses.
#include "ModalSteps.h"
#include "RefusingTrigger.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "app/ErrorDisplay.h"
#include "data/base/ProgramValues.h"
#include "masters/TF_Naiyo.h"
#include "masters/TF_cust.h"
#include "plan/day/BoardSaveDay.h"
#include "reports/PrintQueue.h"
#include "reports/Printing.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "weekly/Expansion.h"
#include "weekly/TF_Week.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlError>
#include <QToolButton>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {

// Every visit as "sid date cid hh:mm", in key order.
QStringList visits(TestDb &db) {
    QSqlQuery q = db.exec(QStringLiteral("select sid, sdate, cid, ss1, ss2 from t_s order by sid"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4:%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString().rightJustified(2, u'0'),
                        q.value(4).toString().rightJustified(2, u'0'));
    return out;
}

// A second connection to the same file, as another program on the office's
// network would open it.
class OtherConnection {
public:
    OtherConnection() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(kepo::DbFileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            qFatal("the second connection does not open");
    }
    ~OtherConnection() {
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    // Reads inside a transaction it keeps open: the file stays shared, so
    // no other connection can commit a write until release().
    bool holdReadLock() {
        QSqlQuery q(QSqlDatabase::database(kName));
        return q.exec(QStringLiteral("BEGIN")) &&
               q.exec(QStringLiteral("SELECT count(*) FROM t_s")) && q.next();
    }
    void release() { QSqlQuery(QSqlDatabase::database(kName)).exec(QStringLiteral("ROLLBACK")); }

private:
    static inline const QString kName = QStringLiteral("other");
};

void clickButton(QWidget *in, const char *name) {
    auto *b = in->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestFailurePaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void transactionRefused_data();
    void transactionRefused();
    void refusedDeleteKeepsTheCustomer();
    void refusedWeeklyRowKeepsTheCustomer();
    void printingWithoutDefaultPrinter();
    void warningReachesARealBox();
};

void TestFailurePaths::init() {
    kepo::DefaultServiceMinutes = 45;
    takeShownTexts();
}

void TestFailurePaths::transactionRefused_data() {
    QTest::addColumn<QString>("work");  // "expansion" of April 2024, or a "day" saved
    QTest::addColumn<QString>("fault"); // the transaction cannot "begin" or "commit"
    QTest::newRow("expansion, begin") << "expansion"
                                      << "begin";
    QTest::newRow("expansion, commit") << "expansion"
                                       << "commit";
    QTest::newRow("day save, begin") << "day"
                                     << "begin";
    QTest::newRow("day save, commit") << "day"
                                      << "commit";
}

// The work is refused as a whole, says so, and the file keeps every visit
// as it was; once the file is free, the same work succeeds on the same
// connection (the failed attempt left no transaction behind).
void TestFailurePaths::transactionRefused() {
    QFETCH(QString, work);
    QFETCH(QString, fault);
    TestDb db;
    const int cid = db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田太郎"));
    db.exec(QStringLiteral("insert into t_w (cid, wno4, ws1, ws2, wss, nid, carid) "
                           "values (?, 1, 9, 0, 45, 1, 1)"),
            {cid}); // Wednesdays
    // April's visit an earlier expansion made: the expansion replaces it.
    db.exec(QStringLiteral("update t_s set swid = (select max(wid) from t_w), swdate = sdate, "
                           "shand = 0 where sid = ?"),
            {db.addVisit(QDate(2024, 4, 10), cid, 2, 1, 13, 0)});
    db.addVisit(QDate(2024, 5, 1), cid, 2, 1, 13, 0);
    const QStringList before = visits(db);
    QSqlDatabase conn = db.dm()->FDConnection1.database();

    QString error;
    auto run = [&] {
        if (work == QLatin1String("expansion"))
            return kepo::expandMonth(2024, 4);
        kepo::Visit v;
        v.cid = cid;
        v.carid = 3;
        v.nid = 1;
        v.ss1 = 15;
        v.sss = 45;
        return kepo::saveDay(conn, QDate(2024, 4, 10), {v}, &error);
    };

    OtherConnection other;
    QSqlQuery own(conn);
    if (fault == QLatin1String("begin"))
        QVERIFY(own.exec(QStringLiteral("BEGIN"))); // a transaction is already running
    else
        QVERIFY(other.holdReadLock());

    QVERIFY(!run());
    if (work == QLatin1String("expansion")) {
        QCOMPARE(db.errors.size(), 1);
        QVERIFY2(db.errors.first().contains(
                     QStringLiteral("月間予定の展開を中止しました。この月の予定は元のままです。")),
                 qPrintable(db.errors.first()));
    } else {
        QVERIFY(!error.isEmpty());
        QVERIFY(db.errors.isEmpty()); // the board tells the user itself
    }

    if (fault == QLatin1String("begin"))
        QVERIFY(own.exec(QStringLiteral("ROLLBACK")));
    else
        other.release();
    QCOMPARE(visits(db), before);

    db.errors.clear();
    QVERIFY(run());
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    QVERIFY(visits(db) != before);
}

// A delete the store refuses is told in a real error box; the customer
// stays in the list and in the file.
void TestFailurePaths::refusedDeleteKeepsTheCustomer() {
    TestDb db;
    kepo::installErrorDisplay();
    db.addCustomer(QStringLiteral("相田"), QStringLiteral("相田一郎"), QStringLiteral("アイダ"));
    refuseWrites(db, QStringLiteral("BEFORE DELETE ON t_c"), {},
                 QStringLiteral("customer is kept"));
    kepo::TF_cust w;
    QStringList shown;
    inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            w.DBGrid1->setFocus();
            queueAnswer(QMessageBox::Ok); // レコードを削除しますか？
            queueAnswer(QMessageBox::Ok); // the error
            QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            shown = takeShownTexts();
            QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
            QCOMPARE(w.DBE_cname2->text(), QStringLiteral("相田一郎"));
            QTest::mouseClick(w.B_Close, Qt::LeftButton);
        });
    QCOMPARE(shown.size(), 2);
    // The question for a customer goes on to say what stays behind.
    QVERIFY2(shown.first().startsWith(QStringLiteral("レコードを削除しますか？")),
             qPrintable(shown.first()));
    QVERIFY2(shown.last().contains(QStringLiteral("customer is kept")), qPrintable(shown.last()));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_c")).toInt(), 1);
}

// A weekly row the store refuses while another customer is chosen: the
// customer stays current, the row keeps what was typed, and the refusal is
// told.
void TestFailurePaths::refusedWeeklyRowKeepsTheCustomer() {
    TestDb db;
    const int a =
        db.addCustomer(QStringLiteral("甲"), QStringLiteral("甲山"), QStringLiteral("ア"));
    db.addCustomer(QStringLiteral("乙"), QStringLiteral("乙川"), QStringLiteral("イ"));
    db.exec(QStringLiteral("insert into t_w (cid, ws1, ws2, wss, nid, carid) "
                           "values (?, 9, 0, 45, 1, 1)"),
            {a});
    refuseWrites(db, QStringLiteral("BEFORE UPDATE ON t_w"), {},
                 QStringLiteral("weekly row refused"));
    kepo::TF_Week w;
    inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            auto *note = w.panels()->panel(0)->findChild<QLineEdit *>(QStringLiteral("E_wetc1"));
            typeText(note, QStringLiteral("午後"));
            const int column = w.customerGrid()->horizontalHeader()->logicalIndex(0);
            QTest::mouseClick(
                w.customerGrid()->viewport(), Qt::LeftButton, {},
                w.customerGrid()->visualRect(w.customerGrid()->model()->index(1, column)).center());
            QCOMPARE(db.errors.size(), 1);
            QVERIFY2(db.errors.first().contains(QStringLiteral("weekly row refused")),
                     qPrintable(db.errors.first()));
            QCOMPARE(db.dm()->FD_cust->asInt(QStringLiteral("cid")), a);
            QTRY_COMPARE(w.customerGrid()->currentIndex().row(), 0);
            QCOMPARE(db.dm()->FD_w->state(), kepo::Dataset::Edit);
            QCOMPARE(note->text(), QStringLiteral("午後"));
            clickButton(&w, "B_Cancel");
            clickButton(&w, "B_Close");
        });
    QVERIFY(db.scalar(QStringLiteral("select wetc1 from t_w")).isNull());
}

// The preview's print button, where no printer is the default one.
void TestFailurePaths::printingWithoutDefaultPrinter() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    TestDb db;
    kepo::installErrorDisplay();
    db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田太郎"));
    QStringList shown;
    bool stillOpen = false;
    inModal([] { kepo::showCustomerList(nullptr); },
            [&](QWidget *preview) {
                queueAnswer(QMessageBox::Ok);
                clickButton(preview, "b_print");
                shown = takeShownTexts();
                stillOpen = preview->isVisible();
            });
    // Where no print server answers, that is the cause the user is told.
    QCOMPARE(shown.size(), 1);
    if (kepo::printServerAnswers())
        QCOMPARE(shown[0], QStringLiteral("通常使うプリンタが設定されていません。"));
    else
        QVERIFY2(shown[0].startsWith(QStringLiteral("印刷サーバーに接続できません。")),
                 qPrintable(shown[0]));
    QVERIFY(stillOpen);
}

// With the program's error display installed, a validation message of the
// data layer comes up as a real box, not only to a recorder.
void TestFailurePaths::warningReachesARealBox() {
    TestDb db;
    kepo::installErrorDisplay();
    kepo::TF_Naiyo w;
    QStringList shown;
    inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            w.DBE_nname1->setFocus();
            QTest::keyClick(w.DBE_nname1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w.DBE_nname1, Qt::Key_Delete);
            const int column = w.DBGrid1->horizontalHeader()->logicalIndex(0);
            queueAnswer(QMessageBox::Ok);
            QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                              w.DBGrid1->visualRect(w.DBGrid1->model()->index(1, column)).center());
            shown = takeShownTexts();
            QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
            QTest::mouseClick(w.B_Close, Qt::LeftButton);
        });
    QCOMPARE(shown, QStringList{kepo::kServiceNameEmptyMessage});
    QVERIFY(db.warnings.isEmpty()); // the box showed it, the recorder did not
}

KEPO_TEST_MAIN(TestFailurePaths)
#include "tst_failurepaths.moc"
