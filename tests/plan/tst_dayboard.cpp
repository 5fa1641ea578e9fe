// The day board on a real database: lanes and panels as loaded, overlap
// marking, dragging with exact cursor travel, and the visit dialog and the
// customer picker driven through their buttons.
#include "BoardFixture.h"
#include "DragCases.h"
#include "OverlapCases.h"
#include "PartlyVisibleRow.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "plan/BoardGeometry.h"
#include "plan/TF_SearchCust.h"
#include "plan/TF_YoteiDlg.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

using kepo::TF_YoteiDlg;
using kepo::TMyPanel;

// Each slot builds its own BoardFixture, with a fresh database and board, so no visit, panel or
// answer carries over from one test to the next.
class TestDayBoard : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. Sixty minutes is the length a visit added through the
    // dialog starts with, which addVisitWithDefaults reads back as "60" in the dialog and as a
    // 60-pixel-wide panel.
    void init() { kepo::DefaultServiceMinutes = 60; }

    void layout();
    void emptyDayShowsElevenLanes();
    void visitsLoadedAtTheirPlace();
    void reopeningShowsOnlyThatDay();
    void titleNamesAHoliday();
    void overlapOnLoad_data();
    void overlapOnLoad();

    void drag_data();
    void drag();
    void dragMovesThePressedPanelOnly();
    void dragThroughTheWindowSystem();
    void otherButtonsDoNotDrag();
    void chainTurnsRedAndBackDuringDrag();

    void doubleClickOpensDialogWithoutMoving();
    void deleteOneOfTwoOverlapping();
    void deleteAnsweredCancelKeepsDialogOpen();
    void editKeepsValues_data();
    void editKeepsValues();
    void editChangesCarOnly();

    void addVisitWithDefaults();
    void pickerOffersOnlyUnflaggedCustomers();
    void pickerPartlyVisibleRowIsTheOneAdded();
    void addCancelledAddsNothing_data();
    void addCancelledAddsNothing();
    void addWithEmptyPickerAddsNothing();
};

// Checks the board's fixed form: size, captions with their mnemonics, the hour scale and the guide
// lines on an empty area.
void TestDayBoard::layout() {
    BoardFixture f;
    auto *board = f.board.get();
    QCOMPARE(board->size(), QSize(1064, 680));
    QCOMPARE(board->windowTitle(), QString("訪問予定調整"));
    QCOMPARE(board->B_Ok->text(), QString("登録(&S)"));
    QCOMPARE(board->B_Cancel->text(), QString("キャンセル(&C)"));
    QCOMPARE(board->B_AddCust->text(), QString("顧客追加(&A)"));
    QCOMPARE(board->Label2->text(), QString("の予定"));
    // The hour scale: 08時 .. 21時, outside the lanes and the header.
    QStringList hours;
    // Only labels whose parent is named "TimeScale" count as the hour scale; each must lie outside
    // Panel1 and SB_Right, so scrolling the lanes cannot carry it away.
    for (QLabel *l : board->findChildren<QLabel *>())
        if (l->parent()->objectName() == "TimeScale") {
            hours << l->text();
            QVERIFY(!board->Panel1->isAncestorOf(l) && !board->SB_Right->isAncestorOf(l));
        }
    QCOMPARE(hours.size(), 14);
    QVERIFY(hours.contains("08時") && hours.contains("21時"));
    // At the designed scale: a minute a pixel from 08:00, eleven 50-pixel lanes.
    QCOMPARE(board->SB_Right->size(), QSize(962, 11 * 50));
    // Guide lines at 12:00, 16:00 and 20:00, and nothing else in an empty area.
    QList<int> guides;
    // On an empty board every child of SB_Right is a guide line, so the sorted x list must hold
    // exactly the three guides: 12:00 is (12 − 8) × 60 = 240, 16:00 is 480 and 20:00 is 720.
    for (QWidget *w : board->SB_Right->findChildren<QWidget *>())
        guides << w->x();
    std::sort(guides.begin(), guides.end());
    QCOMPARE(guides, QList<int>({240, 480, 720}));
}

void TestDayBoard::emptyDayShowsElevenLanes() {
    BoardFixture f;
    QVERIFY(f.board->buildBoard(f.day));
    QCOMPARE(f.board->L_DT->text(), QString("2016/02/01"));
    QVERIFY(f.board->visitPanels().isEmpty());
    // Lane labels are indexed 1 to 11 in carp. Tag −1 marks a lane label rather than a visit. Each
    // label sits at y = (lane − 1) × 50 in SB_Left.
    for (int lane = 1; lane <= 11; ++lane) {
        TMyPanel *label = f.board->carp[lane];
        QVERIFY(label);
        QCOMPARE(label->tag(), -1);
        QCOMPARE(label->geometry(), QRect(0, (lane - 1) * 50, 100, 50));
        QCOMPARE(label->parentWidget(), f.board->SB_Left);
    }
    QCOMPARE(f.board->carp[1]->caption(), QString("入浴車両１\r\n"));
    QCOMPARE(f.board->carp[11]->caption(), QString("未割り当て\r\n未割り当"));
}

// Two visits at the edges of the day. The 08:00 visit on car 1 lands at (0, 0) with a width equal
// to its 45 minutes. The 20:55 visit on car 11 lands at x = 12 × 60 + 55 = 775 and y = 10 × 50 =
// 500, with a width of 90.
void TestDayBoard::visitsLoadedAtTheirPlace() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 8, 0, 45, "午前");
    f.db.addVisit(f.day, b, 11, 2, 20, 55, 90);
    // isKuro is switched on before the board is built, so the captions that follow prove the board
    // shows real names regardless.
    f.db.dm()->isKuro = true; // printing masks names; the board never does
    QVERIFY(f.board->buildBoard(f.day));
    QCOMPARE(f.board->visitPanels().size(), 2);

    TMyPanel *first = f.panel(0);
    QCOMPARE(first->geometry(), QRect(0, 0, 45, 50));
    QCOMPARE(first->caption(), QString("08:00\r\n山田\r\n入浴"));
    // Number and full name as well: two customers called 山田 differ.
    QCOMPARE(first->hint(), QString("08:00～08:45\r\n%1 山田 山田様\r\n午前").arg(a));
    QCOMPARE(first->toolTip(), first->hint());
    QCOMPARE(first->accessibleName(), QString("08:00 山田 入浴"));
    QCOMPARE(first->accessibleDescription(), QString("08:00～08:45 %1 山田 山田様 午前").arg(a));
    // A visit panel's tag is its position in load order (0, then 1), unlike the −1 of lane labels.
    QCOMPARE(first->tag(), 0);
    QCOMPARE(first->cname2, QString("山田様"));
    QCOMPARE(first->carname1, QString("入浴車両１"));

    TMyPanel *late = f.panel(1);
    QCOMPARE(late->geometry(), QRect(775, 500, 90, 50));
    QCOMPARE(late->hint().section("\r\n", 0, 0), QString("20:55～22:25"));
    QCOMPARE(late->getpm2(), QString("22:25"));
    QCOMPARE(late->tag(), 1);
    QCOMPARE(late->nname1, QString("清拭"));
    QVERIFY(!BoardFixture::red(first) && !BoardFixture::red(late));
}

// Building a second day must replace the first day's panels instead of adding to them. SB_Right
// then holds a single TMyPanel, and SB_Left still holds exactly eleven lane labels, none of them
// duplicated.
void TestDayBoard::reopeningShowsOnlyThatDay() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 2, 1, 10, 0, 45);
    f.db.addVisit(f.day.addDays(1), a, 3, 1, 11, 0, 45);
    QVERIFY(f.board->buildBoard(f.day));
    QCOMPARE(f.board->visitPanels().size(), 2);
    QVERIFY(f.board->buildBoard(f.day.addDays(1)));
    QCOMPARE(f.board->visitPanels().size(), 1);
    QCOMPARE(f.board->SB_Right->findChildren<TMyPanel *>().size(), 1);
    QCOMPARE(f.board->SB_Left->findChildren<TMyPanel *>().size(), 11);
    QCOMPARE(f.panel(0)->carid, 3);
    QCOMPARE(f.board->L_DT->text(), QString("2016/02/02"));
}

// The bar over the board reads "2027/01/11の予定 成人の日"; other days name none.
void TestDayBoard::titleNamesAHoliday() {
    // 2027/01/11 and 2027/03/22 carry holiday names, while 2027/01/12 shows none because this
    // fixture stores no closed dates.
    BoardFixture f;
    QVERIFY(f.board->buildBoard(QDate(2027, 1, 11)));
    QCOMPARE(f.board->L_DT->text(), QString("2027/01/11"));
    QCOMPARE(f.board->L_Holiday->text(), QString("成人の日"));
    QCOMPARE(f.board->L_Holiday->accessibleName(), QString("成人の日"));
    // The label's placement is only settled once the window is shown and exposed. It must start
    // past Label2's natural width, share Label2's vertical centre and end before B_Ok.
    f.board->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.board.get()));
    const QLabel *after = f.board->Label2;
    QVERIFY(f.board->L_Holiday->x() > after->x() + after->sizeHint().width());
    QCOMPARE(f.board->L_Holiday->geometry().center().y(), after->geometry().center().y());
    QVERIFY(f.board->L_Holiday->geometry().right() < f.board->B_Ok->x());
    QVERIFY(f.board->buildBoard(QDate(2027, 1, 12)));
    QCOMPARE(f.board->L_Holiday->text(), QString());
    QVERIFY(f.board->buildBoard(QDate(2027, 3, 22)));
    QCOMPARE(f.board->L_Holiday->text(), QString("振替休日"));
}

void TestDayBoard::overlapOnLoad_data() {
    addOverlapRows();
}

// Loads each shared overlap case through the database and compares every panel's colour with the
// case's expected colour.
void TestDayBoard::overlapOnLoad() {
    QFETCH(QList<OverlapVisit>, visits);
    QFETCH(QList<bool>, red);
    // A row with a span of zero or negative length cannot be stored, so the whole row is skipped
    // here and left to the arithmetic test.
    for (const OverlapVisit &v : visits)
        if (v.minutes < 1)
            QSKIP("the store keeps durations of 1 to 1440 minutes; the board's own rule "
                  "for an empty span is tested without it");
    BoardFixture f;
    const int a = f.customer("山田");
    for (const OverlapVisit &v : visits)
        f.db.addVisit(f.day, a, v.carid, 1, v.hour, v.minute, v.minutes);
    QVERIFY(f.board->buildBoard(f.day));
    QCOMPARE(f.board->visitPanels().size(), visits.size());
    // Each panel shows the colour of the visit it stands for.
    for (int i = 0; i < visits.size(); ++i) {
        const TMyPanel *p = f.panel(i);
        qsizetype match = -1;
        for (qsizetype k = 0; k < visits.size(); ++k)
            if (visits[k].carid == p->carid && visits[k].minutes == p->sss &&
                QTime(visits[k].hour, visits[k].minute).toString("hh:mm") == p->getpm1())
                match = k;
        QVERIFY2(match >= 0, qPrintable(p->getpm1()));
        QCOMPARE(BoardFixture::red(p), red[match]);
    }
}

void TestDayBoard::drag_data() {
    addDragRows();
}

// The panel starts at 09:30 on car 3 with 45 minutes; each row gives a travel, an optional Shift
// and the expected start and car.
void TestDayBoard::drag() {
    QFETCH(QPoint, travel);
    QFETCH(bool, shift);
    QFETCH(QString, start);
    QFETCH(int, carid);
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 3, 1, 9, 30, 45);
    QVERIFY(f.board->buildBoard(f.day));
    TMyPanel *p = f.panel(0);
    f.press(p);
    // Several small moves to the same end: each step counts from the press.
    f.moveBy(p, travel / 2, shift ? Qt::ShiftModifier : Qt::NoModifier);
    f.moveBy(p, travel - travel / 2, shift ? Qt::ShiftModifier : Qt::NoModifier);
    f.release(p);
    QCOMPARE(p->getpm1(), start);
    QCOMPARE(p->carid, carid);
    QCOMPARE(p->sss, 45);
    // Only the position changes. The width stays 45, and the first caption line follows the new
    // start.
    QCOMPARE(p->geometry(), QRect(boardPlace(start, carid), QSize(45, 50)));
    QCOMPARE(p->caption().section("\r\n", 0, 0), start);
    // After the release further moves do nothing.
    f.moveBy(p, QPoint(100, 100));
    QCOMPARE(p->getpm1(), start);
}

// Moves reported by any panel during a drag move the pressed one.
void TestDayBoard::dragMovesThePressedPanelOnly() {
    // Two panels on different cars. Moves are reported through the other panel while the first one
    // is held.
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 2, 1, 12, 0, 45);
    QVERIFY(f.board->buildBoard(f.day));
    TMyPanel *pressed = f.panel(0);
    TMyPanel *other = f.panel(1);
    f.press(pressed);
    // A travel of 30 pixels right and 50 down means 30 minutes and one lane, so 09:00 on car 1
    // becomes 09:30 on car 2. The panel the moves arrive on stays where it was.
    f.moveBy(other, QPoint(30, 50));
    QCOMPARE(pressed->getpm1(), QString("09:30"));
    QCOMPARE(pressed->carid, 2);
    QCOMPARE(other->getpm1(), QString("12:00"));
    // Pressing Shift in mid-drag puts the start back; releasing it lets it follow.
    f.moveBy(other, QPoint(0, 0), Qt::ShiftModifier);
    QCOMPARE(pressed->getpm1(), QString("09:00"));
    f.moveBy(other, QPoint(0, 0));
    QCOMPARE(pressed->getpm1(), QString("09:30"));
    f.release(pressed);
}

// The real route of mouse events through the window: the pressed panel
// keeps receiving moves while the cursor is over another panel or over the
// empty board.
void TestDayBoard::dragThroughTheWindowSystem() {
    // Unlike the fixture's direct calls, these events go through the QWindow, so Qt picks the
    // receiving widget from the cursor position.
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 3, 1, 9, 0, 45);
    QVERIFY(f.board->buildBoard(f.day));
    f.board->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.board.get()));
    QWindow *window = f.board->windowHandle();
    TMyPanel *p = f.panel(0);
    TMyPanel *below = f.panel(1);
    auto at = [&f](QWidget *w, QPoint pos) { return w->mapTo(f.board.get(), pos); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(p, QPoint(10, 10)));
    // f.cursor is advanced by the intended travel before each window-level move. 20 pixels right
    // and 100 down take 09:00 on car 1 to 09:20 on car 3, where it overlaps the 09:00–09:45 visit
    // already there, so both turn red.
    f.cursor += QPoint(20, 100);
    QTest::mouseMove(window, at(below, QPoint(30, 10)));
    QCOMPARE(p->getpm1(), QString("09:20"));
    QCOMPARE(p->carid, 3);
    QCOMPARE(below->getpm1(), QString("09:00"));
    QVERIFY(BoardFixture::red(p) && BoardFixture::red(below));
    // Another 200 pixels down adds four lanes, giving car 7. The two visits no longer share a car,
    // so both turn clear again.
    f.cursor += QPoint(0, 200);
    QTest::mouseMove(window, at(f.board->SB_Right, QPoint(600, 400)));
    QCOMPARE(p->carid, 7);
    QVERIFY(!BoardFixture::red(p) && !BoardFixture::red(below));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(f.board->SB_Right, QPoint(600, 400)));
    // This move comes after the release, so the car must stay 7.
    f.cursor += QPoint(0, 100);
    QTest::mouseMove(window, at(f.board->SB_Right, QPoint(600, 500)));
    QCOMPARE(p->carid, 7);
    f.board->hide();
}

void TestDayBoard::otherButtonsDoNotDrag() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 3, 1, 9, 30, 45);
    QVERIFY(f.board->buildBoard(f.day));
    TMyPanel *p = f.panel(0);
    // Each non-left button gets a full press, move and release; neither moves the panel in start
    // or car.
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        BoardFixture::mouse(p, QEvent::MouseButtonPress, b);
        f.moveBy(p, QPoint(50, 100));
        BoardFixture::mouse(p, QEvent::MouseButtonRelease, b);
        QCOMPARE(p->getpm1(), QString("09:30"));
        QCOMPARE(p->carid, 3);
    }
}

// The visits run 09:00–10:00, 09:45–10:45 and 10:30–11:30. The first and third do not overlap each
// other (10:00 ≤ 10:30), so they are red only through the middle one.
void TestDayBoard::chainTurnsRedAndBackDuringDrag() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 60);
    f.db.addVisit(f.day, a, 1, 1, 9, 45, 60); // overlaps both neighbours
    f.db.addVisit(f.day, a, 1, 1, 10, 30, 60);
    QVERIFY(f.board->buildBoard(f.day));
    auto colours = [&f] {
        return QList<bool>{BoardFixture::red(f.panel(0)), BoardFixture::red(f.panel(1)),
                           BoardFixture::red(f.panel(2))};
    };
    QCOMPARE(colours(), QList<bool>({true, true, true}));
    TMyPanel *middle = f.panel(1);
    f.press(middle);
    // Colours are recomputed on every move, not only on release. Taking the middle visit one lane
    // down clears all three, and bringing it back makes them red again.
    f.moveBy(middle, QPoint(0, 50));
    QCOMPARE(middle->carid, 2);
    QCOMPARE(colours(), QList<bool>({false, false, false}));
    f.moveBy(middle, QPoint(0, -50));
    QCOMPARE(colours(), QList<bool>({true, true, true}));
    f.moveBy(middle, QPoint(0, 50));
    f.release(middle);
    QCOMPARE(colours(), QList<bool>({false, false, false}));
}

void TestDayBoard::doubleClickOpensDialogWithoutMoving() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 3, 2, 9, 30, 45, "ab", "メモ");
    QVERIFY(f.board->buildBoard(f.day));
    TMyPanel *p = f.panel(0);
    QString shownName, shownCar, shownNote;
    bool deleteShown = false;
    // The press and release come first, as a real double-click sends them before the double-click
    // event.
    f.press(p);
    f.release(p);
    inModal([&] { BoardFixture::mouse(p, QEvent::MouseButtonDblClick); },
            [&](QWidget *w) {
                auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                QVERIFY(dlg);
                shownName = dlg->L_cname->text() + " " + dlg->L_cname2->text();
                shownCar = dlg->CB_carid->currentText();
                shownNote = dlg->E_setc1->text();
                deleteShown = dlg->B_Delete->isVisible();
                dlg->B_Cancel->click();
            });
    // This release comes after the modal dialog has closed and must not move the panel.
    f.release(p);
    QCOMPARE(shownName, QString("山田 山田様")); // the full name tells namesakes apart
    QCOMPARE(shownCar, QString("入浴車両３"));
    QCOMPARE(shownNote, QString("ab"));
    QVERIFY(deleteShown);
    // The panel is unmoved at 09:30 → x 90 and car 3 → y 100, with its 45-minute width.
    QCOMPARE(p->geometry(), QRect(90, 100, 45, 50));
    // The double-click ended the drag: moving now does nothing.
    f.moveBy(p, QPoint(50, 50));
    QCOMPARE(p->geometry(), QRect(90, 100, 45, 50));
}

void TestDayBoard::deleteOneOfTwoOverlapping() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 60);
    f.db.addVisit(f.day, a, 1, 1, 9, 30, 60);
    QVERIFY(f.board->buildBoard(f.day));
    // A QPointer is used because the deleted panel's destruction is deferred. It stays valid until
    // the deferred deletions are sent, then becomes null.
    QPointer<TMyPanel> gone = f.panel(0);
    TMyPanel *kept = f.panel(1);
    QVERIFY(BoardFixture::red(gone) && BoardFixture::red(kept));
    inModal([&] { BoardFixture::mouse(gone, QEvent::MouseButtonDblClick); },
            [](QWidget *w) {
                kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                qobject_cast<TF_YoteiDlg *>(w)->B_Delete->click();
            });
    QCOMPARE(kepo::MessageBox::takeShownTexts(),
             QStringList({"この予定を削除してよろしいですか？"}));
    // Off the board at once, destroyed once the handler has returned.
    QCOMPARE(f.board->visitPanels(), QList<TMyPanel *>({kept}));
    // Once its only overlapping partner is gone, the remaining visit turns clear.
    QVERIFY(!BoardFixture::red(kept));
    QVERIFY(gone && !gone->isVisible());
    // The deleted panel still receives the release before deferred deletion runs.
    f.release(gone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    QCOMPARE(f.board->plannedVisits().size(), 1);
}

// A Cancel answer to the delete question leaves the dialog open. Its own Cancel then closes it
// with the visit unchanged at 09:00.
void TestDayBoard::deleteAnsweredCancelKeepsDialogOpen() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 1, 1, 9, 0, 60);
    QVERIFY(f.board->buildBoard(f.day));
    bool stillOpen = false;
    inModal([&f] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
            [&stillOpen](QWidget *w) {
                auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                kepo::MessageBox::queueAnswer(QMessageBox::Cancel);
                dlg->B_Delete->click();
                stillOpen = dlg->isVisible();
                dlg->B_Cancel->click();
            });
    QVERIFY(stillOpen);
    QCOMPARE(f.board->visitPanels().size(), 1);
    QCOMPARE(f.panel(0)->getpm1(), QString("09:00"));
}

// In these rows a value lying between list entries drops to the entry below it: 57 becomes 55, and
// 47 becomes 45. A value outside the list's range (120, 20, or hour 7) is shown and kept
// unchanged.
void TestDayBoard::editKeepsValues_data() {
    QTest::addColumn<QList<int>>("stored"); // hour, minute, minutes
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("kept");
    QTest::newRow("on the grid") << QList{9, 30, 45} << QStringList{"9", "30", "45"}
                                 << QList{9, 30, 45};
    QTest::newRow("minute off the grid")
        << QList{9, 57, 45} << QStringList{"9", "55", "45"} << QList{9, 55, 45};
    QTest::newRow("duration between entries")
        << QList{10, 0, 47} << QStringList{"10", "0", "45"} << QList{10, 0, 45};
    // Values no list holds are shown as they are and kept, never replaced by
    // some other entry behind the user's back.
    QTest::newRow("long visit") << QList{13, 0, 120} << QStringList{"13", "0", "120"}
                                << QList{13, 0, 120};
    QTest::newRow("short visit") << QList{13, 0, 20} << QStringList{"13", "0", "20"}
                                 << QList{13, 0, 20};
    QTest::newRow("before eight") << QList{7, 30, 45} << QStringList{"7", "30", "45"}
                                  << QList{7, 30, 45};
}

// Pressing OK without touching anything must store what the dialog showed, with the car left as it
// was.
void TestDayBoard::editKeepsValues() {
    QFETCH(QList<int>, stored);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, kept);
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 2, 1, stored[0], stored[1], stored[2]);
    QVERIFY(f.board->buildBoard(f.day));
    QStringList seen;
    inModal([&f] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
            [&seen](QWidget *w) {
                auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                seen = QStringList{dlg->CB_ss1->currentText(), dlg->CB_ss2->currentText(),
                                   dlg->CB_sss->currentText()};
                dlg->B_Ok->click();
            });
    QCOMPARE(seen, shown);
    TMyPanel *p = f.panel(0);
    QCOMPARE((QList<int>{p->ss1, p->ss2, p->sss}), kept);
    QCOMPARE(p->carid, 2);
    // The next showing offers the plain lists again.
    QVERIFY(f.board->F_YoteiDlg->intiForm());
    QCOMPARE(f.board->F_YoteiDlg->CB_ss1->count(), 13);
    QCOMPARE(f.board->F_YoteiDlg->CB_ss2->count(), 12);
    QCOMPARE(f.board->F_YoteiDlg->CB_sss->count(), 13);
}

// Index 4 in the car list is car 5, so the panel moves to y = 4 × 50 = 200 while keeping its 09:30
// start.
void TestDayBoard::editChangesCarOnly() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 2, 1, 9, 30, 45, "ab", "x,y");
    QVERIFY(f.board->buildBoard(f.day));
    inModal([&f] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
            [](QWidget *w) {
                auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                dlg->CB_carid->setCurrentIndex(4); // 入浴車両５
                dlg->E_setc2->setText("x y");      // typed notes stay as typed
                dlg->B_Ok->click();
            });
    TMyPanel *p = f.panel(0);
    QCOMPARE(p->carid, 5);
    QCOMPARE(p->geometry(), QRect(90, 200, 45, 50));
    QCOMPARE(p->getpm1(), QString("09:30"));
    // The typed space stays as typed; the note is not rewritten on the way in.
    QCOMPARE(p->setc2, QString("x y"));
    // carname1 keeps the name loaded with the visit and is not refreshed from the dialog's choice.
    QCOMPARE(p->carname1, QString("入浴車両２")); // as loaded
}

// A visit added through the picker and dialog takes the dialog's defaults. The second customer's
// notes show how they are stored.
void TestDayBoard::addVisitWithDefaults() {
    BoardFixture f;
    f.customer("鈴木", "ab1", "ｶﾞｽ 注意");
    const int cid = f.customer("山田", "ab1", "ﾍﾞｯﾄﾞ 2F");
    QVERIFY(f.board->buildBoard(f.day));
    QStringList dialogShows;
    // The picker, then the visit dialog once the picker has closed.
    inModals([&] { f.board->B_AddCust->click(); },
             {[&](QWidget *w) {
                  auto *picker = qobject_cast<kepo::TF_SearchCust *>(w);
                  QVERIFY(picker);
                  // Rows in kana order; no kana here, so by number: 鈴木, 山田.
                  picker->DBG_Cust->selectRow(1);
                  picker->B_Ok->click();
              },
              [&](QWidget *w) {
                  auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                  QVERIFY(dlg);
                  dialogShows << dlg->L_cid->text() << dlg->L_cname->text() << dlg->L_cname2->text()
                              << dlg->CB_carid->currentText() << dlg->CB_nid->currentText()
                              << dlg->CB_ss1->currentText() << dlg->CB_ss2->currentText()
                              << dlg->CB_sss->currentText() << dlg->E_setc1->text()
                              << (dlg->B_Delete->isVisible() ? "delete shown" : "no delete");
                  dlg->B_Ok->click();
              }});
    // The defaults are car 11, 08:00 and the sixty minutes set in init, and the first note is
    // taken from the customer. No delete button is shown for a visit that does not exist yet.
    QCOMPARE(dialogShows, QStringList({QString::number(cid), "山田", "山田様", "未割り当て", "入浴",
                                       "8", "0", "60", "ab1", "no delete"}));
    QCOMPARE(f.board->visitPanels().size(), 1);
    TMyPanel *p = f.panel(0);
    QCOMPARE(p->cid, cid);
    QCOMPARE(p->carid, 11);
    QCOMPARE(p->nid, 1);
    // sid 0 marks a visit on the board that has not been stored. Its geometry follows from 08:00 →
    // x 0, car 11 → y 500 and 60 minutes → width 60.
    QCOMPARE(p->sid, 0);
    QCOMPARE(p->tag(), 0);
    QCOMPARE(p->geometry(), QRect(0, 500, 60, 50));
    QCOMPARE(p->caption(), QString("08:00\r\n山田\r\n入浴"));
    // The customer's notes come back converted to full-width, the half-width kana and the space
    // included.
    QCOMPARE(p->setc1, QString("ａｂ１"));
    QCOMPARE(p->setc2, QString("ベッド\u3000２Ｆ"));
    // The full name comes along for the tool tip, which tells namesakes apart.
    QCOMPARE(p->cname2, QString("山田様"));
    QCOMPARE(p->toolTip(), QString("08:00～09:00\r\n%1 山田 山田様\r\nａｂ１").arg(cid));
    // A panel made from the dialog has no loaded car or service names.
    QVERIFY(p->carname1.isEmpty() && p->nname2.isEmpty());
    // The filter lasts only while the picker is shown.
    QVERIFY(!f.db.dm()->FD_cust->isFiltered());
    QVERIFY(!f.db.dm()->FD_cust->isOpen());
}

// The fourth argument to customer() flags a customer, and a flagged customer must not be offered.
// The names are read from the column headed 顧客名略, wherever it sits.
void TestDayBoard::pickerOffersOnlyUnflaggedCustomers() {
    BoardFixture f;
    f.customer("山田");
    f.customer("引退", {}, {}, true);
    f.customer("佐藤");
    QStringList offered;
    inModal([&f] { f.board->B_AddCust->click(); },
            [&offered](QWidget *w) {
                auto *picker = qobject_cast<kepo::TF_SearchCust *>(w);
                QAbstractItemModel *m = picker->DBG_Cust->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->headerData(c, Qt::Horizontal).toString() == "顧客名略")
                            offered << m->index(r, c).data().toString();
                picker->B_Cancel->click();
            });
    QCOMPARE(offered, QStringList({"山田", "佐藤"}));
}

// A click on the half-shown last customer of the picker scrolls its list
// while the button is down: the visit added is for the customer
// highlighted, which is the one clicked.
void TestDayBoard::pickerPartlyVisibleRowIsTheOneAdded() {
    // Forty customers are more than the picker's list shows at once, so its last shown row is cut
    // off.
    BoardFixture f;
    for (int i = 0; i < 40; ++i)
        f.customer(QString("客%1").arg(i));
    QVERIFY(f.board->buildBoard(f.day));
    int clicked = 0;
    QString dialogShows;
    // The picker, then the visit dialog once the picker has closed.
    inModals([&] { f.board->B_AddCust->click(); },
             {[&](QWidget *w) {
                  auto *picker = qobject_cast<kepo::TF_SearchCust *>(w);
                  QVERIFY(picker && picker->isVisible());
                  // The customer number is read from the model row that was clicked, before the
                  // picker closes, to be compared with the visit added.
                  const int row = clickPartlyVisibleRow(picker->DBG_Cust);
                  clicked = picker->DBG_Cust->model()
                                ->index(row, f.db.dm()->DS_cust->fieldColumn("cid"))
                                .data()
                                .toInt();
                  const QString disagreement = rowDisagreement(picker->DBG_Cust, row);
                  picker->B_Ok->click();
                  // These checks run only after the picker is closed. A failing check returns from
                  // the handler, and doing it earlier would leave the modal picker open.
                  QVERIFY2(row > 0, "the picker shows no partly visible row");
                  QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
              },
              [&](QWidget *w) {
                  auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
                  QVERIFY(dlg);
                  dialogShows = dlg->L_cid->text() + " " + dlg->L_cname->text();
                  dlg->B_Ok->click();
              }});
    QVERIFY(clicked > 0);
    QCOMPARE(dialogShows,
             QString::number(clicked) + " " +
                 f.db.scalar("select cname1 from t_c where cid = ?", {clicked}).toString());
    QCOMPARE(f.board->visitPanels().size(), 1);
    QCOMPARE(f.panel(0)->cid, clicked);
}

void TestDayBoard::addCancelledAddsNothing_data() {
    QTest::addColumn<bool>("cancelPicker");
    QTest::newRow("picker cancelled") << true;
    QTest::newRow("dialog cancelled") << false;
}

// With either Cancel, no panel may appear. Closing the picker with OK instead opens the dialog,
// which is then closed unanswered.
void TestDayBoard::addCancelledAddsNothing() {
    QFETCH(bool, cancelPicker);
    BoardFixture f;
    f.customer("山田");
    QVERIFY(f.board->buildBoard(f.day));
    // Whatever opens after the picker is recorded and closed unanswered.
    const QStringList opened =
        inModals([&] { f.board->B_AddCust->click(); }, {[&](QWidget *picker) {
                     picker->findChild<QPushButton *>(cancelPicker ? "B_Cancel" : "B_Ok")->click();
                 }});
    QCOMPARE(opened, cancelPicker ? QStringList({"F_SearchCust"})
                                  : QStringList({"F_SearchCust", "F_YoteiDlg"}));
    QVERIFY(f.board->visitPanels().isEmpty());
}

// The only customer is flagged, so the picker's list is empty. OK on it must open no dialog and
// add nothing.
void TestDayBoard::addWithEmptyPickerAddsNothing() {
    BoardFixture f;
    f.customer("引退", {}, {}, true);
    QVERIFY(f.board->buildBoard(f.day));
    const QStringList opened =
        inModals([&] { f.board->B_AddCust->click(); }, {[&](QWidget *picker) {
                     QCOMPARE(picker->findChild<QTableView *>("DBG_Cust")->model()->rowCount(), 0);
                     picker->findChild<QPushButton *>("B_Ok")->click();
                 }});
    QCOMPARE(opened, QStringList({"F_SearchCust"}));
    QVERIFY(f.board->visitPanels().isEmpty());
}

KEPO_TEST_MAIN(TestDayBoard)
#include "tst_dayboard.moc"
