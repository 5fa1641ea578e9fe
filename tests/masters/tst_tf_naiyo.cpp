/*
 * Drives the service-contents master TF_Naiyo against table tm_n through the form, its edits and
 * its grid DBGrid1. One case checks how numeric fields display stored, null and new-row values,
 * and that a new row's zeros are stored. The other checks that moving to another grid row posts
 * the current edit. It also checks that a row with an emptied short name is refused with a warning
 * and stays in edit until cancelled.
 */
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/TF_Naiyo.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using kepo::DM;

class TestTFNaiyo : public QObject {
    Q_OBJECT
private slots:
    void numbersShowZeroAndDecimalsOnlyWhenPresent();
    void choosingAnotherRowPassesTheCheck();
};

void TestTFNaiyo::numbersShowZeroAndDecimalsOnlyWhenPresent() {
    TestDb db;
    // Row 1 gets an integer, a fractional value and a whole number in a decimal column. Row 2 gets
    // a null, so each display case has its own value.
    db.exec(QStringLiteral("update tm_n set netcn1 = 12, netcd1 = 1.5, netcd2 = 2 where nid = 1"));
    db.exec(QStringLiteral("update tm_n set netcn1 = null where nid = 2"));
    kepo::TF_Naiyo w;
    driveModal(w, [&] {
        QCOMPARE(w.DBT_nid->text(), QStringLiteral("1"));
        QCOMPARE(w.DBE_netcn1->text(), QStringLiteral("12"));
        QCOMPARE(w.DBE_netcn2->text(), QStringLiteral("0"));
        QCOMPARE(w.DBE_netcd1->text(), QStringLiteral("1.5"));
        // A whole number in a decimal column shows as "2" and not "2.0".
        QCOMPARE(w.DBE_netcd2->text(), QStringLiteral("2"));

        // Grid row index 1 is nid 2, whose netcn1 was set to null.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(w.DBE_netcn1->text(), QString()); // no value stored: nothing shown

        // A new row starts at zero, shown as "0".
        QTest::mouseClick(w.B_New, Qt::LeftButton);
        for (QLineEdit *e : {w.DBE_netcn1, w.DBE_netcn2, w.DBE_netcd1, w.DBE_netcd2})
            QCOMPARE(e->text(), QStringLiteral("0"));
        typeText(w.DBE_nname1, QStringLiteral("機浴"));
        // Each edit is cleared first, because a new row's fields already hold "0".
        clearByKeys(w.DBE_netcd1);
        typeText(w.DBE_netcd1, QStringLiteral("2.25"));
        QCOMPARE(w.DBE_netcd1->text(), QStringLiteral("2.25"));
        clearByKeys(w.DBE_netcn2);
        // A negative value is accepted as typed; it is then replaced so that 3 is what gets
        // stored.
        typeText(w.DBE_netcn2, QStringLiteral("-7"));
        QCOMPARE(w.DBE_netcn2->text(), QStringLiteral("-7"));
        clearByKeys(w.DBE_netcn2);
        typeText(w.DBE_netcn2, QStringLiteral("3"));
        // Closing posts the new row, which the query below reads back by its name.
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    // Columns are selected out of order: index 0 is netcd1, 1 is netcn2, 2 is netcn1 and 3 is
    // netcd2.
    QSqlQuery q = db.exec(
        QStringLiteral("select netcd1, netcn2, netcn1, netcd2 from tm_n where nname1 = '機浴'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 2.25);
    QCOMPARE(q.value(1).toInt(), 3);
    QVERIFY(!q.value(2).isNull()); // the new row's zeros are stored, not left null
    QCOMPARE(q.value(2).toInt(), 0);
    QCOMPARE(q.value(3).toDouble(), 0.0);
}

void TestTFNaiyo::choosingAnotherRowPassesTheCheck() {
    TestDb db;
    kepo::TF_Naiyo w;
    driveModal(w, [&] {
        // Appends to row 1's existing long name; nothing is stored until the row is left.
        typeText(w.DBE_nname2, QStringLiteral("（全身）"));
        // Leaving row 1 posts it, so the appended text is in the table while the dialog is still
        // open.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(DM->FD_n->asInt(QStringLiteral("nid")), 2);
        QCOMPARE(db.scalar(QStringLiteral("select nname2 from tm_n where nid = 1")).toString(),
                 QStringLiteral("訪問入浴（全身）"));

        // An emptied short name is refused by the data module's check; the
        // row stays current and in edit, and cancelling brings the name back.
        clearByKeys(w.DBE_nname1);
        // Trying to move to grid row index 2 with nname1 empty triggers the check.
        clickRow(w.DBGrid1, 2);
        QCOMPARE(db.warnings, QStringList{kepo::kServiceNameEmptyMessage});
        QCOMPARE(DM->FD_n->asInt(QStringLiteral("nid")), 2);
        QCOMPARE(DM->FD_n->state(), kepo::Dataset::Edit);
        // The grid's selection returns to row index 1 (nid 2), which may take a moment, so QTRY
        // waits for it.
        QTRY_COMPARE(w.DBGrid1->currentIndex().row(), 1);
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QCOMPARE(w.DBE_nname1->text(), QStringLiteral("清拭"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // Cancel discarded the emptied name, so the stored value is unchanged after closing.
    QCOMPARE(db.scalar(QStringLiteral("select nname1 from tm_n where nid = 2")).toString(),
             QStringLiteral("清拭"));
}

KEPO_TEST_MAIN(TestTFNaiyo)
#include "tst_tf_naiyo.moc"
