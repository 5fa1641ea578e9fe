// スタッフ登録: a person entered from the keyboard with the weekdays off and
// leave; found by the reading; deleted only after a question that counts
// the crews they rode.
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/PeriodPanel.h"
#include "masters/TF_Staff.h"
#include "ui/CustomerSearch.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

// Each case opens TF_Staff against a fresh TestDb, drives it through the UI, and reads back
// t_staff, t_leave, tm_carcrew and t_crew.
class TestTFStaff : public QObject {
    Q_OBJECT
private slots:
    void aPersonFromTheKeyboard();
    void leaveIsListedAndStored();
    void foundByReading();
    void deletingAsksWithTheCrewsCounted();
};

void TestTFStaff::aPersonFromTheKeyboard() {
    TestDb db;
    kepo::TF_Staff w;
    driveModal(w, [&] {
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        typeText(w.DBE_stname, QStringLiteral("青木　花子"));
        typeText(w.DBE_stkana, QStringLiteral("あおき はなこ"));
        // Hiragana typed into the reading becomes katakana, and the space becomes U+3000.
        QCOMPARE(w.DBE_stkana->text(), QStringLiteral("アオキ\u3000ハナコ"));
        QCOMPARE(w.DBC_stjob->currentText(), QStringLiteral("介護職員"));
        w.DBC_stjob->setFocus();
        // Home selects the first job entry, which is stored as 0 in stjob.
        QTest::keyClick(w.DBC_stjob, Qt::Key_Home);
        QCOMPARE(w.DBC_stjob->currentText(), QStringLiteral("看護師"));
        QTest::keyClick(w.DBC_stdrive, Qt::Key_Space);
        QVERIFY(w.DBC_stactive->isChecked());
        QCOMPARE(w.CK_DaysOff.size(), 7);
        // One box per weekday; box 3 is the Wednesday box, going by its accessible name.
        QCOMPARE(w.CK_DaysOff[3]->accessibleName(), QStringLiteral("水曜日は休み"));
        QTest::keyClick(w.CK_DaysOff[0], Qt::Key_Space);
        // Toggled directly instead of by key, to check that a change made without a key press is
        // still saved.
        w.CK_DaysOff[3]->toggle(); // a screen reader's toggle
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // With boxes 0 and 3 checked, stdaysoff is stored as 9, that is 1 + 8, which fits one bit per
    // box (1 << index).
    QCOMPARE(
        db.joined(QStringLiteral("select stname || '|' || stkana || '|' || stjob || '|' || "
                                 "stdrive || '|' || stactive || '|' || stdaysoff from t_staff")),
        QStringLiteral("青木　花子|アオキ\u3000ハナコ|0|1|1|9"));
    // Shown again as stored.
    driveModal(w, [&] {
        QCOMPARE(w.DBC_stjob->currentText(), QStringLiteral("看護師"));
        QList<bool> off;
        for (QCheckBox *c : w.CK_DaysOff)
            off << c->isChecked();
        QCOMPARE(off, (QList<bool>{true, false, false, true, false, false, false}));
        // Clearing box 0 removes its 1, leaving 8.
        w.CK_DaysOff[0]->toggle();
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select stdaysoff from t_staff")).toInt(), 8);
}

void TestTFStaff::leaveIsListedAndStored() {
    TestDb db;
    db.exec(QStringLiteral("insert into t_staff (stname, stkana) values ('青木', 'アオキ')"));
    kepo::TF_Staff w;
    driveModal(w, [&] {
        kepo::PeriodPanel *p = w.leave;
        // The leave panel is enabled because a staff row is current, and it has a kind combo and
        // no open-ended option.
        QVERIFY(p->isEnabled());
        QVERIFY(p->kindCombo);
        QVERIFY(!p->noEnd);
        p->fromEdit->setDate(QDate(2027, 1, 12));
        p->toEdit->setDate(QDate(2027, 1, 10));
        // Discards earlier message texts so the count below covers only the refusal.
        takeShownTexts();
        // Answers the refusal's message box so the modal does not block.
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(p->addButton, Qt::LeftButton);
        QCOMPARE(takeShownTexts().size(), 1); // the end before the start is refused
        QCOMPARE(p->list->count(), 0);
        p->fromEdit->setDate(QDate(2027, 1, 10));
        p->toEdit->setDate(QDate(2027, 1, 12));
        // Kind index 1 shows as 研修 in the list and is stored as lkind 1.
        p->kindCombo->setCurrentIndex(1);
        typeText(p->noteEdit, QStringLiteral("研修会"));
        QTest::mouseClick(p->addButton, Qt::LeftButton);
        QCOMPARE(p->list->count(), 1);
        QCOMPARE(p->list->item(0)->text(), QStringLiteral("2027/01/10～2027/01/12　研修　研修会"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // Dates are stored as yyyy-MM-dd, while the list shows them as yyyy/MM/dd.
    QCOMPARE(db.joined(QStringLiteral("select lfrom || '|' || lto || '|' || lkind || '|' || lnote "
                                      "from t_leave")),
             QStringLiteral("2027-01-10|2027-01-12|1|研修会"));
}

void TestTFStaff::foundByReading() {
    TestDb db;
    db.exec(QStringLiteral("insert into t_staff (stname, stkana) values ('青木', 'アオキ'), "
                           "('伊藤', 'イトウ'), ('上田', 'ウエダ')"));
    kepo::TF_Staff w;
    driveModal(w, [&] {
        QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
        QCOMPARE(w.E_Search->edit()->accessibleName(), QStringLiteral("スタッフ検索"));
        // Hiragana input matches the katakana reading イトウ. The grid filters to that row and makes
        // it current.
        typeText(w.E_Search->edit(), QStringLiteral("いと"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        QCOMPARE(w.DBE_stname->text(), QStringLiteral("伊藤"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
}

// The question counts the days the person rode; deleting takes their
// leave and their place in a car's usual crew, and keeps the crews.
void TestTFStaff::deletingAsksWithTheCrewsCounted() {
    TestDb db;
    db.exec(QStringLiteral("insert into t_staff (stname, stkana) values ('青木', 'アオキ')"));
    db.exec(QStringLiteral("insert into t_leave (stid, lfrom, lto) values (1, '2027-01-10', "
                           "'2027-01-10')"));
    // Puts the person in car 1's usual crew as well, so the delete must also remove this row.
    db.exec(QStringLiteral("insert into tm_carcrew (carid, stid) values (1, 1)"));
    // Two crew rows on different days are what the question counts as 2日分.
    db.exec(QStringLiteral("insert into t_crew (crdate, carid, stid) values ('2027-01-11', 1, 1), "
                           "('2027-01-12', 2, 1)"));
    kepo::TF_Staff w;
    // Clears texts shown while opening the form, so the check below sees only the delete question.
    takeShownTexts();
    driveModal(w, [&] {
        queueAnswer(QMessageBox::Cancel);
        // Ctrl+Delete on the grid asks first; Cancel leaves the row in place.
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        const QStringList asked = takeShownTexts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("2日分の乗務")) &&
                     asked.first().contains(QStringLiteral("「在籍」を外して")),
                 qPrintable(asked.first()));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        queueAnswer(QMessageBox::Ok);
        // Answering Ok on the second attempt deletes the row.
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_staff")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_leave")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from tm_carcrew")).toInt(), 0);
    // The crew rows for the days ridden are kept after the person is deleted.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_crew")).toInt(), 2);
}

KEPO_TEST_MAIN(TestTFStaff)
#include "tst_tf_staff.moc"
