/*
 * Tests the car master window against a store that starts with eleven cars. The grid and navigator
 * offer neither insert nor delete, an edited name is saved on closing and read again when the same
 * window object is opened once more, and an empty short name posted from the navigator is refused
 * by the store while Cancel restores it. The crew panel stores each tick at once, keeps a list per
 * car and lists a person who is no longer active only while ticked. Each test runs the window with
 * driveModal and checks the store after closing.
 */
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/CarCrewPanel.h"
#include "masters/TF_car.h"
#include "ui/DBNavigator.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using kepo::DM;
using kepo::MessageBox::takeShownTexts;

class TestTFCar : public QObject {
    Q_OBJECT
private slots:
    void elevenCarsNeitherAddedNorDeleted();
    void nextOpeningReadsTheSavedName();
    void emptyShortNameRefusedByNavigatorPost();
    void usualCrewFollowsTheCar();
};

// The store starts with eleven car rows, as the first row count shows; no keystroke may add or
// remove one.
void TestTFCar::elevenCarsNeitherAddedNorDeleted() {
    TestDb db;
    kepo::TF_car w;
    // Drains earlier messages so the final check sees only what this run shows.
    takeShownTexts();
    driveModal(w, [&] {
        QCOMPARE(w.DBGrid1->model()->rowCount(), 11);
        // The navigator returns no button for Insert or Delete, so neither can be clicked.
        QVERIFY(!w.DBNavigator1->button(kepo::DBNavigator::Insert));
        QVERIFY(!w.DBNavigator1->button(kepo::DBNavigator::Delete));
        w.DBGrid1->setFocus();
        // Ctrl+Delete, Insert, and Ctrl+End followed by Down try delete, insert and append from
        // the keyboard; the count stays 11 and the current row is car 11, the last one.
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
        QTest::keyClick(w.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 11);
        QCOMPARE(w.DBT_carid->text(), QStringLiteral("11"));
        QCOMPARE(w.DBE_carname1->text(), QStringLiteral("未割り当て"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(takeShownTexts(), QStringList()); // no deletion question was asked
    // The store still holds all eleven cars.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from tm_car")).toInt(), 11);
}

void TestTFCar::nextOpeningReadsTheSavedName() {
    TestDb db;
    kepo::TF_car w;
    driveModal(w, [&] {
        // Two Next clicks from the first car land on car 3, as the id label confirms.
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Next), Qt::LeftButton);
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Next), Qt::LeftButton);
        QCOMPARE(w.DBT_carid->text(), QStringLiteral("3"));
        clearByKeys(w.DBE_carname1);
        typeText(w.DBE_carname1, QStringLiteral("三号車"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // Closing saved the edited name of car 3.
    QCOMPARE(db.scalar(QStringLiteral("select carname1 from tm_car where carid = 3")).toString(),
             QStringLiteral("三号車"));

    // The next opening reads the new name.
    QString shown;
    // The same window object is run again and must show the saved name, not the one it held
    // before.
    driveModal(w, [&] {
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Last), Qt::LeftButton);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 11);
        // Grid row 2 is car 3, read through the column DS_car gives for carname1.
        shown = w.DBGrid1->model()
                    ->index(2, DM->DS_car->fieldColumn(QStringLiteral("carname1")))
                    .data()
                    .toString();
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(shown, QStringLiteral("三号車"));
}

void TestTFCar::emptyShortNameRefusedByNavigatorPost() {
    TestDb db;
    kepo::TF_car w;
    driveModal(w, [&] {
        // The short name is emptied and posted from the navigator: the store refuses with one
        // error naming the field, and the dataset stays in Edit.
        clearByKeys(w.DBE_carname1);
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Post), Qt::LeftButton);
        QCOMPARE(db.errors.size(), 1);
        QVERIFY2(db.errors.first().contains(QStringLiteral("車両名略称")),
                 qPrintable(db.errors.first()));
        QCOMPARE(DM->FD_car->state(), kepo::Dataset::Edit);
        // Cancel drops the edit and shows the stored name again.
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QCOMPARE(w.DBE_carname1->text(), QStringLiteral("入浴車両１"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // The refused empty name never reached the store.
    QCOMPARE(db.scalar(QStringLiteral("select carname1 from tm_car where carid = 1")).toString(),
             QStringLiteral("入浴車両１"));
}

// The usual crew of the car shown: a tick is stored at once, another car
// has its own, and a person who left the office is listed only while ticked.
void TestTFCar::usualCrewFollowsTheCar() {
    TestDb db;
    // Three people are added; the third is not active, and the seeded crew row puts person 3 on
    // car 2.
    db.exec("insert into t_staff (stname, stkana, stjob, stactive) values "
            "('青木', 'アオキ', 0, 1), ('伊藤', 'イトウ', 2, 1), ('上田', 'ウエダ', 2, 0)");
    db.exec("insert into tm_carcrew (carid, stid) values (2, 3)");
    kepo::TF_car w;
    // Renders each crew row as its text plus a ticked or unticked box, so a list check also covers
    // tick states.
    auto texts = [&w] {
        QStringList out;
        for (int i = 0; i < w.crew->LB_Crew->count(); ++i)
            out << w.crew->LB_Crew->item(i)->text() +
                       (w.crew->LB_Crew->item(i)->checkState() == Qt::Checked ? "☑" : "☐");
        return out;
    };
    driveModal(w, [&] {
        // Car 1 lists only the two active people, neither ticked.
        QCOMPARE(texts(), (QStringList{"青木（看護師）☐", "伊藤（介護職員）☐"}));
        w.crew->LB_Crew->item(1)->setCheckState(Qt::Checked); // a screen reader's toggle
        QCOMPARE(texts(), (QStringList{"青木（看護師）☐", "伊藤（介護職員）☑"}));
        // Moving the car dataset refills the list with car 2's crew, where the inactive person is
        // listed because they are ticked.
        DM->FD_car->next();
        QCOMPARE(texts(), (QStringList{"青木（看護師）☐", "伊藤（介護職員）☐",
                                       "上田（介護職員）　在籍でない☑"}));
        // Unticking the inactive person removes them from car 2's list at once.
        w.crew->LB_Crew->item(2)->setCheckState(Qt::Unchecked);
        QCOMPARE(texts(), (QStringList{"青木（看護師）☐", "伊藤（介護職員）☐"}));
        // Back on car 1, the earlier tick is still shown, read from the store.
        DM->FD_car->prior();
        QCOMPARE(texts(), (QStringList{"青木（看護師）☐", "伊藤（介護職員）☑"}));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // Only car 1's tick on person 2 remains; car 2's seeded row went with the untick.
    QCOMPARE(db.joined("select carid || ':' || stid from tm_carcrew"), QString("1:2"));
}

KEPO_TEST_MAIN(TestTFCar)
#include "tst_tf_car.moc"
