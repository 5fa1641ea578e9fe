// Finding a customer in every window that lists customers, sorting those
// lists, telling namesakes apart, and working every window from the keyboard.
#include "ModalSteps.h"
#include "StartedProgram.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/Dataset.h"
#include "data/records/TDM.h"
#include "data/server/ServerStore.h"
#include "masters/TF_car.h"
#include "masters/TF_cust.h"
#include "masters/TF_j.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_SearchCust.h"
#include "plan/TF_ShowPlan.h"
#include "plan/TF_YoteiMenu.h"
#include "ui/CustomerSearch.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "weekly/TF_Week.h"
#include "weekly/TF_WeekToPlan.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kepo;

namespace {

// Two customers named 木村 for short; a short name typed in half-width
// katakana; one retired customer, who is listed last in the registers and
// offered neither by the picker nor by the expansion.
struct Customer {
    // Customer number written to t_c.cid; every list in these tests is compared by this number.
    int cid;
    const char *cname1;
    const char *cname2;
    const char *ckana;
    // Written as cflag 1 or 0; pick() narrows FD_cust to cflag = 0, which is why the picker never
    // lists customer 9.
    bool flagged;
};
// initTestCase inserts each row into t_c and gives it one weekly row in t_w and one visit in t_s,
// so every customer has exactly one visit this month.
const Customer kCustomers[] = {
    {7, "木村", "木村一郎", "キムライチロウ", false},
    {12, "木村", "木村花子", "キムラハナコ", false},
    {30, "たなか", "田中太郎", "タナカタロウ", false},
    {105, "ｻﾄｳ", "佐藤次郎", "サトウジロウ", false},
    {9, "アオキ", "青木", "アオキ", true},
};

// Names that inWindow() recognises; search_data() builds one row per window and case, so a name
// missing from inWindow() fails every case for it.
const QStringList kWindows = {"register", "weekly register", "expansion", "picker", "plan list"};

// The expansion and the picker leave out flagged customers, so search_data() drops 9 from the
// expected numbers for those two windows.
bool offersFlagged(const QString &window) {
    return window != "expansion" && window != "picker";
}

// Sorts the list by value, so lists shown in different orders can be compared against the
// ascending lists in search_data().
QList<int> sorted(QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The customer numbers a list shows, top to bottom.
QList<int> listedIds(const DatasetGrid *grid) {
    // Reads the model rather than the screen, so every model row counts. It collects only the
    // column captioned 顧客番号; without one the result is empty, and two such columns would be
    // concatenated.
    QList<int> ids;
    const QAbstractItemModel *m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "顧客番号")
            for (int r = 0; r < m->rowCount(); ++r)
                ids << m->index(r, c).data().toInt();
    return ids;
}

// The plan list is read from DM->FD_Plan, one number per visit record. Each test customer has one
// visit this month, so this equals the customers listed.
QList<int> listedVisitCustomers() {
    QList<int> ids;
    for (int r = 0; r < DM->FD_Plan->recordCount(); ++r)
        ids << DM->FD_Plan->valueAt(r, "cid").toInt();
    return ids;
}

// Clicks the header of the first visible column with this caption. QFAIL ends the test function
// when there is none.
void clickTitle(DatasetGrid *grid, const QString &caption) {
    QHeaderView *h = grid->horizontalHeader();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) &&
            grid->model()->headerData(c, Qt::Horizontal).toString() == caption) {
            // sectionViewportPosition is the left edge in viewport coordinates. For example, a
            // section at 100 that is 80 wide is clicked at x = 140, halfway down the header.
            const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    QFAIL(qPrintable("no column " + caption));
}

// Makes `w` the window the keys go to, as the window system does for the
// window that just opened.
void activate(QWidget *w) {
    // setActiveWindow alone may not take effect at once; qWaitForWindowActive makes the test fail
    // rather than send keys to the wrong window.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A double-click as the window system delivers it: a click, then the
// second press as a double-click, then its release.
void doubleClick(QWidget *w, QPoint at) {
    // The first click delivers a press and release; the double-click event then stands in for the
    // second press.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    const QPointF local(at);
    // The buttons held are LeftButton during the double-click press and NoButton on the release
    // that follows.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, w->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    QMouseEvent up(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

// logicalIndex(0) is the column shown leftmost on screen, so the point falls inside that row's
// first displayed cell even when columns are reordered.
QPoint rowCentre(DatasetGrid *grid, int row) {
    return grid->visualRect(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0)))
        .center();
}

} // namespace

// Runs in one program started once in initTestCase. The customers inserted there are shared by
// every test, and init() clears recorded messages before each one.
class TestCustomerFinding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void search_data();
    void search();
    void columnTitlesSort_data();
    void columnTitlesSort();
    void newCustomerShowsWhileSearching();
    void planListCustomerBoxesNameNamesakesAndFollowTheSearch();
    void keyboard_data();
    void keyboard();

private:
    // Opens one of the windows that list customers as the program does and
    // runs `steps` in it; the steps close it.
    // Returns whether the steps closed it.
    bool inWindow(const QString &window, const std::function<void(QWidget *)> &steps);
    // The picker as the day board shows it, with FD_cust on the customers
    // still served; returns the window's result.
    int pick(const std::function<void(TF_SearchCust *)> &steps, int *chosen = nullptr,
             bool *closed = nullptr);
    // The customer numbers window w lists at this moment, read through listedVisitCustomers() or
    // the window's first DatasetGrid.
    QList<int> shownIn(const QString &window, QWidget *w) const;

    // Owns the running program for the whole test case: made in initTestCase and destroyed in
    // cleanupTestCase.
    std::unique_ptr<StartedProgram> started;
    // Points into *started, so it must not outlive it.
    Program *program = nullptr;
};

void TestCustomerFinding::initTestCase() {
    installErrorDisplay();
    started = std::make_unique<StartedProgram>();
    program = &started->program;
    QVERIFY(started->ready());
    // The inserts go through the same connection DM uses, so the windows opened later read these
    // rows.
    QSqlQuery q(DM->FDConnection1.database());
    // Every visit is dated the first of the current month, e.g. 2025-03-01 when run in March.
    const QDate first = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (const Customer &c : kCustomers) {
        // Prepared again on each pass; each prepare starts a fresh set of bindings for the
        // positional values below.
        q.prepare("insert into t_c (cid, cname1, cname2, ckana, cflag) values (?, ?, ?, ?, ?)");
        // Bound in the order of the insert's column list; flagged becomes the integer 1 or 0 for
        // cflag.
        for (const QVariant &v :
             QVariantList{c.cid, QString::fromUtf8(c.cname1), QString::fromUtf8(c.cname2),
                          QString::fromUtf8(c.ckana), int(c.flagged)})
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // A weekly entry with the same fixed values for every customer.
        q.prepare("insert into t_w (cid, wno2, ws1, ws2, wss, nid, carid) "
                  "values (?, 1, 9, 0, 45, 1, 1)");
        q.addBindValue(c.cid);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        q.prepare("insert into t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                  "values (?, ?, 1, 1, 9, 0, 45)");
        // Stored as an ISO text date, e.g. 2025-03-01.
        q.addBindValue(first.toString(Qt::ISODate));
        q.addBindValue(c.cid);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QSqlDatabase db = DM->FDConnection1.database();
    QSqlError counter;
    // Checked after all inserts, which carry explicit cid values. On failure the message is the
    // text of the QSqlError it filled.
    QVERIFY2(keepKeyCounterAhead(db, "t_c", "cid", &counter), qPrintable(counter.text()));
}

void TestCustomerFinding::cleanupTestCase() {
    // Cleared before the reset, because it points into the object being destroyed.
    program = nullptr;
    started.reset();
}

// Discards message texts left by the previous test, so each test sees only the messages it caused.
void TestCustomerFinding::init() {
    MessageBox::takeShownTexts();
}

// Each name maps to the call the program makes to open that window. An unknown name warns and
// returns false, which fails the caller's closed check.
bool TestCustomerFinding::inWindow(const QString &window,
                                   const std::function<void(QWidget *)> &steps) {
    if (window == "register")
        return inModal([&] { program->F_cust->execute(); }, steps);
    if (window == "weekly register")
        return inModal([&] { program->F_Week->execute(); }, steps);
    if (window == "expansion")
        return inModal([&] { program->F_YoteiMenu->weekToPlan()->runExpansion(); }, steps);
    // The picker goes through pick(), so FD_cust is narrowed to unflagged customers as it is when
    // the window is really shown.
    if (window == "picker") {
        bool closed = false;
        pick([&](TF_SearchCust *p) { steps(p); }, nullptr, &closed);
        return closed;
    }
    if (window == "plan list")
        return inModal([&] { program->F_YoteiMenu->showPlan()->execute(); }, steps);
    if (window == "cars")
        return inModal([&] { program->F_car->execute(); }, steps);
    if (window == "office")
        return inModal([&] { program->F_j->execute(); }, steps);
    qWarning("no window %s", qPrintable(window));
    return false;
}

// FD_cust is closed before the filter changes and opened again after. Afterwards it is closed and
// unfiltered, so later windows see every customer again.
int TestCustomerFinding::pick(const std::function<void(TF_SearchCust *)> &steps, int *chosen,
                              bool *closed) {
    Dataset *cust = DM->FD_cust;
    cust->close();
    cust->setFilter("cflag = 0", {});
    cust->setFiltered(true);
    cust->open();
    // Stays -1 if exec() never returned a value.
    int result = -1;
    TF_SearchCust *picker = program->F_PlanCar->F_SearchCust;
    const bool stepsClosed = inModal([&] { result = picker->exec(); },
                                     [&](QWidget *w) { steps(qobject_cast<TF_SearchCust *>(w)); });
    if (closed)
        *closed = stepsClosed;
    // The chosen customer is FD_cust's current record; 0 when no record is current (recNo below
    // 0).
    if (chosen)
        *chosen = cust->recNo() >= 0 ? cust->asInt("cid") : 0;
    cust->close();
    cust->setFilter({}, {});
    cust->setFiltered(false);
    return result;
}

// Returns {-1} when no grid is found, so the comparison fails even in a case that expects an empty
// list, such as the emoji case.
QList<int> TestCustomerFinding::shownIn(const QString &window, QWidget *w) const {
    if (window == "plan list")
        return listedVisitCustomers();
    auto *grid = w->findChild<DatasetGrid *>();
    return grid ? listedIds(grid) : QList<int>{-1};
}

// Whatever way the office wrote a name, and whatever way the user types it,
// the same customers are found, in every window that lists customers.
void TestCustomerFinding::search_data() {
    // Expected numbers are written ascending, because search() sorts what is shown before
    // comparing.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("found");
    const struct {
        const char *name;
        const char *typed;
        QList<int> found;
    } cases[] = {
        {"nothing typed", "", {7, 9, 12, 30, 105}},
        {"hiragana finds katakana reading", "きむら", {7, 12}},
        {"katakana", "キムラ", {7, 12}},
        {"half-width katakana", "ｷﾑﾗ", {7, 12}},
        {"part of the reading", "はなこ", {12}},
        {"full name", "木村花子", {12}},
        {"full name with a space", "木村　花子", {12}},
        {"one kanji", "村", {7, 12}},
        {"short name in half-width found in hiragana", "さとう", {105}},
        {"short name in hiragana found in katakana", "タナカ", {30}},
        {"number", "105", {105}},
        {"number in full-width digits", "１０５", {105}},
        {"retired customer", "あおき", {9}},
        {"emoji finds nobody", "😀", {}},
    };
    for (const QString &window : kWindows)
        for (const auto &c : cases) {
            // Copied per window, so removing 9 for one window leaves the shared case intact for
            // the others.
            QList<int> found = c.found;
            if (!offersFlagged(window))
                found.removeAll(9);
            QTest::addRow("%s: %s", qPrintable(window), c.name)
                << window << QString::fromUtf8(c.typed) << found;
        }
}

// The steps run inside the modal window; its closing and its field caption are checked after it
// returns.
void TestCustomerFinding::search() {
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QList<int>, found);
    QList<int> shown;
    QString fieldCaption;
    const bool closed = inWindow(window, [&](QWidget *w) {
        auto *field = w->findChild<QLineEdit *>("E_Search");
        QVERIFY(field);
        fieldCaption = field->accessibleName();
        // An empty field on opening shows that a search from an earlier test did not carry over.
        QVERIFY(field->text().isEmpty()); // each opening starts with every customer
        typeText(field, typed);
        // A failed check here returns only from the lambda, so the result is also copied out and
        // compared again after the window closes.
        QCOMPARE(sorted(shownIn(window, w)), found);
        shown = sorted(shownIn(window, w));
        // Escape in the search field is expected to close the window; closed below proves it did.
        QTest::keyClick(field, Qt::Key_Escape);
    });
    QVERIFY(closed);
    QCOMPARE(shown, found);
    QCOMPARE(fieldCaption, QString("顧客検索"));
}

// A click on a column title sorts by it, a second click sorts the other way,
// a third brings back the register's own order (unflagged first, by kana).
void TestCustomerFinding::columnTitlesSort_data() {
    QTest::addColumn<QString>("column");
    // Each row holds three expected orders; the third is always the register's own order.
    QTest::addColumn<QList<QList<int>>>("orders"); // after one, two and three clicks
    // Unflagged customers first, by kana: キムライチロウ 7, キムラハナコ 12, サトウジロウ 105, タナカタロウ 30; then
    // flagged 9.
    const QList<int> own = {7, 12, 105, 30, 9};
    QTest::newRow("number by value")
        << "顧客番号" << QList<QList<int>>{{7, 9, 12, 30, 105}, {105, 30, 12, 9, 7}, own};
    // Kana of either kind and width sort together, before kanji; namesakes
    // keep the register's order between them either way.
    QTest::newRow("short name in Japanese order")
        << "顧客名略称" << QList<QList<int>>{{9, 105, 30, 7, 12}, {7, 12, 30, 105, 9}, own};
    // Kanji in the Japanese order (佐 青 田 木), not by character code.
    QTest::newRow("full name in Japanese order")
        << "顧客名" << QList<QList<int>>{{105, 9, 30, 7, 12}, {12, 7, 30, 9, 105}, own};
    // By kana alone: アオキ 9 comes before キムラ 7 and 12, then サトウ 105 and タナカ 30.
    QTest::newRow("kana") << "カナ"
                          << QList<QList<int>>{{9, 7, 12, 105, 30}, {30, 105, 12, 7, 9}, own};
    // Flag 0 sorts before 1, so the first click puts 9 last and the second click puts it first.
    QTest::newRow("retired last, then first")
        << "削除フラグ" << QList<QList<int>>{{7, 12, 105, 30, 9}, {9, 7, 12, 105, 30}, own};
}

void TestCustomerFinding::columnTitlesSort() {
    QFETCH(QString, column);
    QFETCH(QList<QList<int>>, orders);
    QList<QList<int>> seen;
    QList<int> before;
    inModal([&] { program->F_cust->execute(); },
            [&](QWidget *) {
                DatasetGrid *grid = program->F_cust->DBGrid1;
                // Read before any click; it must equal the order after the third click, the
                // register's own order.
                before = listedIds(grid);
                // The list is read after each click, giving exactly three orders to compare with
                // the expected three.
                for (int click = 0; click < 3; ++click) {
                    clickTitle(grid, column);
                    seen << listedIds(grid);
                }
                program->F_cust->B_Close->click();
            });
    QCOMPARE(before, orders.last());
    QCOMPARE(seen, orders);
}

// A customer added while the list is narrowed by a search is shown and
// selected, though nothing typed matches it yet: input never goes off screen.
void TestCustomerFinding::newCustomerShowsWhileSearching() {
    QList<int> shown;
    // Starts at -2, which differs from -1 (no current row) and from every real row.
    int selectedRow = -2;
    inModal([&] { program->F_cust->execute(); },
            [&](QWidget *) {
                TF_cust *reg = program->F_cust;
                // きむら leaves only 7 and 12 listed before the new row is added.
                typeText(reg->E_Search->edit(), "きむら");
                reg->B_AddNew->click();
                shown = listedIds(reg->DBGrid1);
                selectedRow = reg->DBGrid1->currentIndex().row();
                // Cancel drops the unsaved row, so the register closes with nothing added.
                reg->B_Cancel->click();
                reg->B_Close->click();
            });
    // Three rows: 7 and 12 from the search, plus the new row.
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.contains(7) && shown.contains(12));
    // The unsaved row has no number, so its cid reads as 0, and the current row must be that row.
    QCOMPARE(selectedRow, shown.indexOf(0)); // the new row, not yet numbered
}

// Two customers called 木村 for short are two different entries in the plan
// list's customer boxes, which offer only what the search finds.
void TestCustomerFinding::planListCustomerBoxesNameNamesakesAndFollowTheSearch() {
    QStringList offered, offeredWhileSearching;
    inModal([&] { program->F_YoteiMenu->showPlan()->execute(); },
            [&](QWidget *w) {
                // Each item's text is the number, short name and full name, e.g. "7 木村 木村一郎",
                // which keeps the two 木村 apart.
                auto *box = w->findChild<QComboBox *>("C_cid");
                QVERIFY(box);
                for (int i = 0; i < box->count(); ++i)
                    offered << box->itemText(i);
                typeText(w->findChild<QLineEdit *>("E_Search"), "きむら");
                // Waits until FD_Plan holds only the two visits of 7 and 12, then looks the box up
                // again and reads it.
                QTRY_COMPARE(DM->FD_Plan->recordCount(), 2);
                box = w->findChild<QComboBox *>("C_cid");
                for (int i = 0; i < box->count(); ++i)
                    offeredWhileSearching << box->itemText(i);
                QTest::keyClick(w, Qt::Key_Escape);
            });
    QVERIFY2(offered.contains("7 木村 木村一郎") && offered.contains("12 木村 木村花子"),
             qPrintable(offered.join(" / ")));
    QCOMPARE(offeredWhileSearching, QStringList({"7 木村 木村一郎", "12 木村 木村花子"}));
}

// Every window from the keyboard: Tab leaves a list, Enter presses the
// focused button or chooses the focused customer, Escape does what the
// window's close button does (and keeps what was typed when that refuses),
// captions' mnemonics work.
void TestCustomerFinding::keyboard_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keys");
    // Windows with a customer list that Tab must leave.
    for (const char *w : {"register", "weekly register", "expansion", "picker"})
        QTest::addRow("%s: Tab leaves the list", w) << w << "tab out of list";
    // The plan list, cars and office windows are checked only for Escape.
    for (const char *w :
         {"register", "weekly register", "expansion", "plan list", "cars", "office"})
        QTest::addRow("%s: Escape closes", w) << w << "escape";
    QTest::newRow("register: Escape keeps a customer without a name") << "register"
                                                                      << "escape half-made";
    QTest::newRow("register: Enter on a focused button") << "register"
                                                         << "enter on button";
    QTest::newRow("expansion: Alt+E") << "expansion"
                                      << "alt+e";
    QTest::newRow("picker: Enter on a row") << "picker"
                                            << "enter on row";
    QTest::newRow("picker: double-click on a row") << "picker"
                                                   << "double-click";
    QTest::newRow("picker: Enter in the search field") << "picker"
                                                       << "enter in search";
    QTest::newRow("picker: nothing found") << "picker"
                                           << "nothing found";
    QTest::newRow("main menu: Enter on a focused button") << "main menu"
                                                          << "enter on button";
}

// Three paths: the main menu, the picker for every case except Tab, and the other windows through
// inWindow().
void TestCustomerFinding::keyboard() {
    QFETCH(QString, window);
    QFETCH(QString, keys);

    if (window == "main menu") {
        TF_NyuMain *menu = program->mainWindow();
        // Shown and activated so that Return reaches the focused button. Hidden again afterwards
        // so later tests start without it.
        menu->show();
        activate(menu);
        menu->b_cust->setFocus();
        QCOMPARE(QApplication::focusWidget(), menu->b_cust);
        QString opened;
        // Return on the focused b_cust must open the register modally, which is then closed with
        // Escape.
        const bool closed = inModal([&] { QTest::keyClick(menu->b_cust, Qt::Key_Return); },
                                    [&](QWidget *w) {
                                        opened = windowClass(w);
                                        activate(w);
                                        QTest::keyClick(w, Qt::Key_Escape);
                                    });
        menu->hide();
        QVERIFY(closed);
        QCOMPARE(opened, QString("TF_cust"));
        return;
    }

    if (window == "picker" && keys != "tab out of list") {
        // The number in the second listed row; value(1) gives 0 when fewer than two rows are
        // listed, which the expected > 0 check rejects.
        const auto row2 = [](TF_SearchCust *p) { return listedIds(p->DBG_Cust).value(1); };
        int expected = -1, chosen = 0;
        bool closed = false;
        const int result = pick(
            [&](TF_SearchCust *p) {
                activate(p);
                if (keys == "enter on row") {
                    p->DBG_Cust->setFocus();
                    QCOMPARE(QApplication::focusWidget(), p->DBG_Cust);
                    // Down moves from the first row to the second, so Return chooses the same
                    // customer row2 reads.
                    QTest::keyClick(p->DBG_Cust, Qt::Key_Down);
                    expected = row2(p);
                    QTest::keyClick(p->DBG_Cust, Qt::Key_Return);
                } else if (keys == "double-click") {
                    expected = row2(p);
                    doubleClick(p->DBG_Cust->viewport(), rowCentre(p->DBG_Cust, 1));
                } else if (keys == "enter in search") {
                    // はなこ matches only customer 12, as the search cases also expect.
                    expected = 12;
                    typeText(p->E_Search->edit(), "はなこ");
                    QTest::keyClick(p->E_Search->edit(), Qt::Key_Return);
                } else if (keys == "nothing found") {
                    QLineEdit *field = p->E_Search->edit();
                    typeText(field, "😀");
                    // With nobody listed, OK is disabled and Return must leave the picker open;
                    // only Escape closes it, giving Rejected.
                    QVERIFY(!p->B_Ok->isEnabled());
                    QTest::keyClick(field, Qt::Key_Return);
                    QVERIFY(p->isVisible()); // nobody to choose
                    QTest::keyClick(field, Qt::Key_Escape);
                }
            },
            &chosen, &closed);
        QVERIFY(closed);
        if (keys == "nothing found") {
            QCOMPARE(result, int(QDialog::Rejected));
            return;
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(expected > 0);
        QCOMPARE(chosen, expected);
        return;
    }

    bool stillOpen = false;
    QStringList shown;
    QString typedKept;
    const bool closed = inWindow(window, [&](QWidget *w) {
        activate(w);
        // After Tab, Escape goes to whichever widget took the focus, which must close the window.
        if (keys == "tab out of list") {
            auto *grid = w->findChild<DatasetGrid *>();
            QVERIFY(grid);
            grid->setFocus();
            QCOMPARE(QApplication::focusWidget(), grid);
            QTest::keyClick(grid, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != grid);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (keys == "escape") {
            // Falls back to the window itself when no widget has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            Qt::Key_Escape);
        } else if (keys == "escape half-made") {
            // A new customer with only the full name: Escape is refused with one message, answered
            // by the queued Ok, and the typed name stays.
            TF_cust *reg = program->F_cust;
            reg->B_AddNew->click();
            typeText(reg->DBE_cname2, "木村三郎");
            MessageBox::queueAnswer(QMessageBox::Ok);
            QTest::keyClick(reg->DBE_cname2, Qt::Key_Escape);
            stillOpen = reg->isVisible();
            shown = MessageBox::takeShownTexts();
            typedKept = reg->DBE_cname2->text();
            // Cancel drops the half-made customer so the second Escape can close the register.
            reg->B_Cancel->click();
            QTest::keyClick(reg->DBE_cname2, Qt::Key_Escape);
        } else if (keys == "enter on button") {
            TF_cust *reg = program->F_cust;
            reg->B_AddNew->setFocus();
            QCOMPARE(QApplication::focusWidget(), reg->B_AddNew);
            QTest::keyClick(reg->B_AddNew, Qt::Key_Return);
            // Return on the focused B_AddNew must put FD_cust into Insert state; Cancel then
            // undoes it.
            stillOpen = DM->FD_cust->state() == Dataset::Insert;
            reg->B_Cancel->click();
            QTest::keyClick(reg->B_Close, Qt::Key_Escape);
        } else if (keys == "alt+e") {
            // No answers the expansion's confirmation, so nothing is created and the window stays
            // open.
            MessageBox::queueAnswer(QMessageBox::No);
            QSignalSpy pressed(w->findChild<QPushButton *>("B_WeekToPlanGo"),
                               &QAbstractButton::clicked);
            QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
            // QTRY_COMPARE keeps processing events until the clicked signal arrives, since a
            // mnemonic's press is not delivered at once.
            QTRY_COMPARE(pressed.count(), 1); // a mnemonic presses its button visibly
            shown = MessageBox::takeShownTexts();
            stillOpen = w->isVisible();
            QTest::keyClick(w, Qt::Key_Escape);
        }
    });
    // Every path above ends with Escape or a click meant to close the window.
    QVERIFY2(closed, "the keys did not close the window");
    if (keys == "escape half-made") {
        QVERIFY(stillOpen);
        QCOMPARE(typedKept, QString("木村三郎"));
        QCOMPARE(shown.size(), 1);
        // The refusal text names 顧客名略称, the short name left empty.
        QVERIFY(shown.first().startsWith("顧客名略称に文字が入っていないので閉じれません。"));
    } else if (keys == "enter on button") {
        QVERIFY(stillOpen);
    } else if (keys == "alt+e") {
        QVERIFY(stillOpen);
        // The expansion's confirmation: what it creates and deletes, then the question.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("作成する予定：") &&
                     shown.first().endsWith("よろしいですか？"),
                 qPrintable(shown.first()));
    }
}

KEPO_TEST_MAIN(TestCustomerFinding)
#include "tst_customerfinding.moc"
