// Field controls, grid and navigator bound to a real dataset: what the user
// types reaches the row, moving to another row saves it, a refused save
// keeps the user where they were.
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "ui/DBNavigator.h"
#include "ui/DataBinding.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kepo;

namespace {

// A window with a grid over DS_cust, two edits and a check box bound to FD_cust fields, and a
// navigator with four buttons; all widgets are children of window, which deletes them.
struct Form {
    QWidget window;
    DatasetGrid *grid;
    QLineEdit *name;
    QLineEdit *note;
    QCheckBox *flag;
    DBNavigator *nav;
    explicit Form(TDM *dm) {
        auto *l = new QVBoxLayout(&window);
        grid = new DatasetGrid(
            dm->DS_cust,
            {{"cid", "顧客番号", 60}, {"cname2", "顧客名", 120}, {"cflag", "削除フラグ", 60}},
            &window);
        // ctrlDeleteAsksFirst relies on deletion being allowed here.
        grid->setDeleteAllowed(true);
        name = new QLineEdit(&window);
        note = new QLineEdit(&window);
        flag = new QCheckBox(QStringLiteral("削除フラグ"), &window);
        nav = new DBNavigator(dm->FD_cust,
                              DBNavigator::First | DBNavigator::Next | DBNavigator::Post |
                                  DBNavigator::Cancel,
                              &window);
        l->addWidget(grid);
        l->addWidget(name);
        l->addWidget(note);
        l->addWidget(flag);
        l->addWidget(nav);
        bindEdit(name, dm->FD_cust, "cname2");
        bindEdit(note, dm->FD_cust, "cetc2");
        bindCheck(flag, dm->FD_cust, "cflag");
        window.resize(500, 400);
        // Shown and exposed before any test acts, since clicks are aimed at the grid's visual
        // rectangles.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // A real mouse click on the centre of the cell in the model's column 2 of `row`, so the grid
    // changes the current row as a user's click would.
    void clickRow(int row) {
        const QModelIndex idx = grid->model()->index(row, 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    }
};

} // namespace

class TestDataBinding : public QObject {
    Q_OBJECT
private slots:
    void typingSavesOnRowChange();
    void refusedSaveKeepsRowAndInput();
    void gridShowsCaptionsAndOnlyListedColumns();
    void navigatorFollowsState();
    void ctrlDeleteAsksFirst();
    void comboShowsNothingForUnknownValue();
};

void TestDataBinding::typingSavesOnRowChange() {
    TestDb db;
    db.addCustomer("a", "顧客A", "ア");
    db.addCustomer("b", "顧客B", "イ");
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    QCOMPARE(f.name->text(), QString("顧客A"));
    // The edit takes the field's size, 10 characters.
    f.name->selectAll();
    // Twelve x's are typed over the selection, and the two beyond the field's size are dropped.
    typeText(f.name, QString(12, QChar(u'x')));
    QCOMPARE(f.name->text(), QString(10, QChar(u'x')));
    f.name->selectAll();
    // The apostrophe and the emoji are typed as one surrogate-pair commit, checking quoting and
    // pairs on the way to the store; six characters fit in ten.
    typeText(f.name, "山田'花子😀");
    QCOMPARE(db.dm()->FD_cust->state(), Dataset::Edit);
    f.flag->click();
    // Moving to the second row posts the first, with the new name and the toggled flag, which the
    // query then reads.
    f.clickRow(1);
    QCOMPARE(db.dm()->FD_cust->recNo(), 1);
    QCOMPARE(f.name->text(), QString("顧客B"));
    QCOMPARE(db.scalar("select cname2 || ',' || cflag from t_c where cid = 1").toString(),
             QString("山田'花子😀,1"));
}

void TestDataBinding::refusedSaveKeepsRowAndInput() {
    TestDb db;
    db.addCustomer("a", "顧客A", "ア");
    db.addCustomer("b", "顧客B", "イ");
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    const QString longNote(25, QChar(u'x'));
    // The row change starts a post of a note too long for the store, and that post is refused with
    // one error.
    QTest::keyClicks(f.note, longNote); // the edit takes 40, the store 20
    f.clickRow(1);
    QTRY_COMPARE(db.errors.size(), 1);
    // The dataset stays on row 0, still in Edit, and the grid is put back there; QTRY waits
    // because the grid may move back after the click returns.
    QCOMPARE(db.dm()->FD_cust->recNo(), 0);
    QTRY_COMPARE(f.grid->currentIndex().row(), 0);
    QCOMPARE(f.note->text(), longNote);
    QCOMPARE(db.dm()->FD_cust->state(), Dataset::Edit);
    // Cancel drops the edit: the note shows the stored value, empty, and the store still holds
    // null.
    f.nav->button(DBNavigator::Cancel)->click();
    QCOMPARE(f.note->text(), QString());
    QVERIFY(db.scalar("select cetc2 from t_c where cid = 1").isNull());
}

void TestDataBinding::gridShowsCaptionsAndOnlyListedColumns() {
    TestDb db;
    db.addCustomer("a", "顧客A");
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    QHeaderView *h = f.grid->horizontalHeader();
    QStringList shown;
    // Walks the sections in visual order and skips hidden ones, so only the listed columns, as
    // shown, are compared.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            shown << f.grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    QCOMPARE(shown, QStringList({"顧客番号", "顧客名", "削除フラグ"}));
}

void TestDataBinding::navigatorFollowsState() {
    TestDb db;
    db.addCustomer("a", "顧客A", "ア");
    db.addCustomer("b", "顧客B", "イ");
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    // On the first of two rows in Browse, there is nothing to post, no earlier row, and a later
    // one.
    QVERIFY(!f.nav->button(DBNavigator::Post)->isEnabled());
    QVERIFY(!f.nav->button(DBNavigator::First)->isEnabled());
    QVERIFY(f.nav->button(DBNavigator::Next)->isEnabled());
    // One typed letter puts the dataset into Edit and enables Post; the letter lands after the
    // name, giving 顧客AX.
    QTest::keyClicks(f.name, "X");
    QVERIFY(f.nav->button(DBNavigator::Post)->isEnabled());
    f.nav->button(DBNavigator::Post)->click();
    QCOMPARE(db.scalar("select cname2 from t_c where cid = 1").toString(), QString("顧客AX"));
    f.nav->button(DBNavigator::Next)->click();
    QCOMPARE(f.name->text(), QString("顧客B"));
    QVERIFY(!f.nav->button(DBNavigator::Next)->isEnabled());
}

void TestDataBinding::ctrlDeleteAsksFirst() {
    TestDb db;
    db.addCustomer("a", "顧客A", "ア");
    db.addCustomer("b", "顧客B", "イ");
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    f.grid->setFocus();
    // The queued Cancel answers the confirmation, so nothing is removed.
    MessageBox::queueAnswer(QMessageBox::Cancel);
    QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"レコードを削除しますか？"});
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 2);
    MessageBox::queueAnswer(QMessageBox::Ok);
    // With Ok queued, the current first row is deleted and the form moves to the remaining
    // customer.
    QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 1);
    QCOMPARE(f.name->text(), QString("顧客B"));
    // Empties the texts MessageBox keeps, so none carry into a later test.
    MessageBox::takeShownTexts();
}

void TestDataBinding::comboShowsNothingForUnknownValue() {
    TestDb db;
    const int cid = db.addCustomer("a", "顧客A");
    // A row whose carid, 7, has no entry among the five cars added below.
    db.exec("insert into t_w (cid, carid, nid) values (?, 7, 1)", {cid});
    QVERIFY(db.dm()->FD_cust->open() && db.dm()->FD_w->open());
    QComboBox combo;
    for (int i = 1; i <= 5; ++i)
        combo.addItem(QString("car %1").arg(i), i);
    bindCombo(&combo, db.dm()->FD_w, "carid");
    QCOMPARE(combo.currentIndex(), -1); // car 7 has no entry: not shown as another car
    // Adding the entry after binding shows the row again, and showing never starts an edit, so
    // FD_w stays in Browse.
    combo.addItem("car 7", 7);
    QCOMPARE(combo.currentText(), QString("car 7"));
    QVERIFY(db.dm()->FD_w->state() == Dataset::Browse);
}

KEPO_TEST_MAIN(TestDataBinding)
#include "tst_databinding.moc"
