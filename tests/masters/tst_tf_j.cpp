/*
 * Drives the office-settings dialog TF_j through its UI against a fresh TestDb and checks what
 * reaches table t_j and the datasets built from it. One data-driven case shows that the chosen
 * service length reaches new rows of FD_w and FD_Plan, but only after the main menu's
 * set_DefaultSvTime runs. Another shows that keystroke filtering in the name field does not apply
 * to pasted text. A third checks each edit's length limit and input hint against the stored
 * column.
 */
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "masters/TF_j.h"
#include "ui/MessageBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using kepo::DM;

namespace {

// Joins the five office columns with '|' so one comparison covers the whole single row of t_j.
QString officeRow(TestDb &db) {
    return db
        .scalar(QStringLiteral("select jname || '|' || jadd || '|' || jtel || '|' || jfax || "
                               "'|' || jtime from t_j"))
        .toString();
}

// The office row as TestDb seeds it, with jtime 45; a cancelled dialog must leave exactly this.
const QString kTemplateRow = QStringLiteral("事業所名|事業所住所|00-0000-0000|00-0000-0000|45");

} // namespace

class TestTFj : public QObject {
    Q_OBJECT
private slots:
    void durationReachesNewRows_data();
    void durationReachesNewRows();
    void typedKeysDroppedFromNameButNotPasted();
    void editLimits_data();
    void editLimits();
};

void TestTFj::durationReachesNewRows_data() {
    // true clicks B_OK and false clicks B_Cancel; the expected minutes are 60 and 45 respectively.
    QTest::addColumn<bool>("confirm"); // 登録 or キャンセル
    QTest::addColumn<int>("expectedMinutes");
    QTest::newRow("registered") << true << 60;
    QTest::newRow("cancelled") << false << 45;
}

void TestTFj::durationReachesNewRows() {
    QFETCH(bool, confirm);
    QFETCH(int, expectedMinutes);
    TestDb db;
    // The only customer, so a new FD_w row is expected to take this cid.
    const int cid = db.addCustomer(QStringLiteral("田中"), QStringLiteral("田中一郎"));
    kepo::TF_NyuMain menu;
    menu.useStore(db.dm()->FDConnection1.server()); // the store the test's database is on
    // The menu's start-up timer must finish before the dialog opens, or its initialisation could
    // run during the test.
    QTRY_VERIFY(!menu.Timer_Initialize->isActive());
    // Fixes the default at 45, the same value the template row and the cancelled case expect.
    QCOMPARE(kepo::DefaultServiceMinutes, 45);

    kepo::TF_j w;
    driveModal(w, [&] {
        w.CB_jtime->setFocus();
        // The combo starts at 45 and one Down key moves it to the next entry, 60.
        QTest::keyClick(w.CB_jtime, Qt::Key_Down); // 45 -> 60
        QCOMPARE(w.CB_jtime->currentText(), QStringLiteral("60"));
        // Also changes the address, so the cancelled case shows that no field was written, not
        // only jtime.
        typeText(w.DBE_jadd, QStringLiteral("一丁目"));
        QTest::mouseClick(confirm ? w.B_OK : w.B_Cancel, Qt::LeftButton);
    });
    // New rows only take the dialog's minutes after this call refreshes the default.
    menu.set_DefaultSvTime(); // what the main menu runs after every closing

    QCOMPARE(w.result(), int(confirm ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(db.scalar(QStringLiteral("select jtime from t_j")).toInt(), expectedMinutes);
    if (!confirm)
        QCOMPARE(officeRow(db), kTemplateRow);

    QVERIFY(DM->FD_cust->open());
    QVERIFY(DM->FD_w->open());
    QVERIFY(DM->FD_w->append());
    // append() fills cid from the open customer dataset, so FD_cust must be opened first.
    QCOMPARE(DM->FD_w->asInt(QStringLiteral("cid")), cid);
    QCOMPARE(DM->FD_w->asInt(QStringLiteral("wss")), expectedMinutes);
    // Cancelling the appended rows keeps the check from writing anything.
    DM->FD_w->cancel();
    DM->FD_w->close();
    DM->FD_cust->close();
    QVERIFY(DM->FD_Plan->open());
    QVERIFY(DM->FD_Plan->append());
    QCOMPARE(DM->FD_Plan->asInt(QStringLiteral("sss")), expectedMinutes);
    DM->FD_Plan->cancel();
    DM->FD_Plan->close();
}

void TestTFj::typedKeysDroppedFromNameButNotPasted() {
    TestDb db;
    kepo::TF_j w;
    driveModal(w, [&] {
        clearByKeys(w.DBE_jname);
        QTest::keyClicks(w.DBE_jname, QStringLiteral("A,B'C\"D%E?F\\G-H.I"));
        QCOMPARE(w.DBE_jname->text(), QStringLiteral("ABCDEFG-H.I"));
        // The same characters arrive by Ctrl+V, and none of them are filtered.
        QGuiApplication::clipboard()->setText(QStringLiteral(",'\"%?\\"));
        QTest::keyClick(w.DBE_jname, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    // Bound values reach the store whatever they contain.
    QCOMPARE(db.scalar(QStringLiteral("select jname from t_j")).toString(),
             QStringLiteral("ABCDEFG-H.I,'\"%?\\"));
}

void TestTFj::editLimits_data() {
    // The edit's object name, its maximum length, and whether it prefers Latin input.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("latinInput");
    QTest::newRow("name") << "DBE_jname" << 40 << false;
    QTest::newRow("address") << "DBE_jadd" << 80 << false;
    QTest::newRow("telephone") << "DBE_jtel" << 20 << true;
    QTest::newRow("fax") << "DBE_jfax" << 20 << true;
}

void TestTFj::editLimits() {
    QFETCH(QString, edit);
    QFETCH(int, limit);
    QFETCH(bool, latinInput);
    TestDb db;
    kepo::TF_j w;
    // Looks the edit up by object name, so each row of the table tests a different field.
    auto *e = w.findChild<QLineEdit *>(edit);
    QVERIFY(e);
    QCOMPARE(bool(e->inputMethodHints() & Qt::ImhPreferLatin), latinInput);
    // Types five more characters than the limit allows, for example 25 nines into DBE_jtel, where
    // only 20 may remain.
    const QString typed = QString(limit + 5, QChar(u'9'));
    driveModal(w, [&] {
        clearByKeys(e);
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text().size(), limit);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    // An over-length value would show up as a store error in this list.
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    // mid(4) removes the "DBE_" prefix to get the column name, for example "DBE_jtel" becomes
    // jtel.
    QCOMPARE(db.scalar(QStringLiteral("select %1 from t_j").arg(edit.mid(4))).toString(),
             typed.left(limit));
}

KEPO_TEST_MAIN(TestTFj)
#include "tst_tf_j.moc"
