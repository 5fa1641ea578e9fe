// The day board from the keyboard alone: the focus through the visits in
// time order, moves by the arrow keys within the bounds of a drag, Enter,
// Delete and Insert, the focus frame, and what a screen reader is told.
#include "BoardSteps.h"
#include "DragCases.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "plan/BoardKeyboard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

using kepo::TMyPanel;

namespace {

// The key presses that move a visit as far as a drag of `travel` does: one
// ← or → per whole 5 pixels, one ↑ or ↓ per whole lane.
QList<Qt::Key> keysFor(QPoint travel, bool shift) {
    QList<Qt::Key> keys;
    for (int i = 0; !shift && i < std::abs(travel.x()) / 5; ++i)
        keys << (travel.x() > 0 ? Qt::Key_Right : Qt::Key_Left);
    for (int i = 0; i < std::abs(travel.y()) / 50; ++i)
        keys << (travel.y() > 0 ? Qt::Key_Down : Qt::Key_Up);
    return keys;
}

QString spoken(QObject *o) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The visits of several cars, loaded in an order that is not the time order.
void mixedDay(BoardFixture &f) {
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 3, 1, 13, 0, 60); // fourth in focus order
    f.db.addVisit(f.day, b, 1, 2, 10, 0, 45); // second
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);  // first
    f.db.addVisit(f.day, b, 3, 1, 8, 30, 30); // third: car 3 comes after car 1
}

} // namespace

class TestBoardKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init() { kepo::DefaultServiceMinutes = 60; }
    void cleanup() { kepo::MessageBox::takeShownTexts(); }

    void arrowKeysMoveAsFarAsDragging_data();
    void arrowKeysMoveAsFarAsDragging();
    void eachPressIsOneStep();
    void tabGoesThroughVisitsInTimeOrder();
    void enterOpensTheDialog();
    void deleteKeyAsks_data();
    void deleteKeyAsks();
    void insertAddsAndFocusesTheVisit();
    void focusFrameShows();
    void screenReaderHearsTheVisit();
    void unusedCarsLeaveTheirEmptyLanesOut();
};

void TestBoardKeyboard::arrowKeysMoveAsFarAsDragging_data() {
    addDragRows();
}

void TestBoardKeyboard::arrowKeysMoveAsFarAsDragging() {
    QFETCH(QPoint, travel);
    QFETCH(bool, shift);
    QFETCH(QString, start);
    QFETCH(int, carid);
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 3, 1, 9, 30, 45);
    QString end;
    int car = 0;
    QRect place;
    planDayAtKeyboard(f, [&] {
        f.panel(0)->setFocus();
        for (Qt::Key k : keysFor(travel, shift))
            pressKey(f, k);
        end = f.panel(0)->getpm1();
        car = f.panel(0)->carid;
        place = f.panel(0)->geometry();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(end, start);
    QCOMPARE(car, carid);
    QCOMPARE(place, QRect(boardPlace(start, carid), QSize(45, 50)));
}

// Every press that moves the visit is one step; a press against a bound
// moves nothing and adds no step.
void TestBoardKeyboard::eachPressIsOneStep() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 1, 1, 8, 5, 45);
    QStringList seen;
    planDayAtKeyboard(f, [&] {
        TMyPanel *p = f.panel(0);
        p->setFocus();
        auto place = [p] { return p->getpm1() + " car" + QString::number(p->carid); };
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right})
            pressKey(f, k);
        seen << place() << QString::number(f.board->history()->count());
        for (int i = 0; i < 3; ++i) {
            undoKey(f);
            seen << place();
        }
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(seen, QStringList({"08:05 car2", "3", "08:00 car2", "08:00 car1", "08:05 car1"}));
}

void TestBoardKeyboard::tabGoesThroughVisitsInTimeOrder() {
    BoardFixture f;
    mixedDay(f);
    QStringList forward, backward, afterMove;
    QString leftTo;
    planDayAtKeyboard(f, [&] {
        auto focused = [&f] {
            auto *p = qobject_cast<TMyPanel *>(f.board->focusWidget());
            return p ? p->getpm1() + " car" + QString::number(p->carid)
                     : f.board->focusWidget()->objectName();
        };
        // The last control before the visits (undo and redo have nothing to do).
        f.board->toolBar->B_RouteSheets->setFocus();
        for (int i = 0; i < 4; ++i) {
            pressKey(f, Qt::Key_Tab);
            forward << focused();
        }
        pressKey(f, Qt::Key_Tab);
        leftTo = focused();
        pressKey(f, Qt::Key_Backtab);
        for (int i = 0; i < 4; ++i) {
            backward << focused();
            pressKey(f, Qt::Key_Backtab);
        }
        // The 13:00 visit of car 3 moved up to car 1 comes last there.
        f.panel(0)->setFocus();
        pressKey(f, Qt::Key_Up);
        pressKey(f, Qt::Key_Up);
        f.panel(2)->setFocus();
        for (int i = 0; i < 4; ++i) {
            afterMove << focused();
            pressKey(f, Qt::Key_Tab);
        }
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    const QStringList order{"09:00 car1", "10:00 car1", "08:30 car3", "13:00 car3"};
    QCOMPARE(forward, order);
    QVERIFY2(!leftTo.contains(" car"), qPrintable(leftTo));
    QCOMPARE(backward, QStringList(order.rbegin(), order.rend()));
    QCOMPARE(afterMove, QStringList({"09:00 car1", "10:00 car1", "13:00 car1", "08:30 car3"}));
}

void TestBoardKeyboard::enterOpensTheDialog() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 3, 1, 9, 30, 45);
    QString shown;
    planDayAtKeyboard(f, [&] {
        f.panel(0)->setFocus();
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter})
            inModal([&] { pressKey(f, k); },
                    [&](QWidget *w) {
                        auto *dlg = qobject_cast<kepo::TF_YoteiDlg *>(w);
                        QVERIFY(dlg);
                        shown += dlg->L_cname->text() + dlg->CB_ss1->currentText() + " ";
                        dlg->B_Cancel->click();
                    });
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(shown, QString("山田9 山田9 "));
}

// Cars 2 to 9 are marked unused; car 3 has a visit on the day, so the board
// shows the lanes of cars 1, 3, 10 and 11, one under the other. The keys and
// the mouse move a visit between the lanes shown, the visit dialog may put
// it in a hidden car, whose lane then shows, and the car is stored.
void TestBoardKeyboard::unusedCarsLeaveTheirEmptyLanesOut() {
    BoardFixture f;
    f.db.exec("update tm_car set carunused = 1 where carid between 2 and 9");
    const int yamada = f.customer("山田");
    const int sato = f.customer("佐藤");
    f.db.addVisit(f.day, yamada, 3, 1, 9, 30, 45);
    f.db.addVisit(f.day, sato, 10, 1, 11, 0, 60);
    QStringList lanes, moves;
    QString lanesAfter;
    auto visitOf = [&f](const QString &name) {
        for (kepo::TMyPanel *p : f.board->visitPanels())
            if (p->cname1 == name)
                return p;
        return static_cast<kepo::TMyPanel *>(nullptr);
    };
    // The lane a panel stands in, counted from the top: the lanes grow
    // into the room the window has.
    auto lane = [](const kepo::TMyPanel *p) { return p->y() / p->lanes().scale().laneHeight; };
    const bool saved = planDayAtKeyboard(f, [&] {
        for (int carid = 1; carid <= 11; ++carid)
            if (kepo::TMyPanel *label = f.board->carp[size_t(carid)])
                lanes << QString("%1@%2").arg(carid).arg(lane(label));
        kepo::TMyPanel *p = visitOf("山田");
        QCOMPARE(lane(p), 1);
        QCOMPARE(lane(visitOf("佐藤")), 2);
        p->setFocus();
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up,
                          Qt::Key_Up, Qt::Key_Up}) {
            pressKey(f, k);
            moves << QString("%1@%2").arg(p->carid).arg(lane(p));
        }
        // Dragged far below the last lane, 佐藤's visit stops in it.
        kepo::TMyPanel *q = visitOf("佐藤");
        f.press(q);
        f.moveBy(q, QPoint(0, 400));
        f.release(q);
        moves << QString("%1@%2").arg(q->carid).arg(lane(q));
        // Put in car 5 through the visit dialog, it brings car 5's lane back.
        q->setFocus();
        inModal([&] { pressKey(f, Qt::Key_Return); },
                [&](QWidget *w) {
                    auto *dlg = qobject_cast<kepo::TF_YoteiDlg *>(w);
                    QVERIFY(dlg);
                    dlg->CB_carid->setCurrentIndex(dlg->CB_carid->findText("入浴車両５"));
                    dlg->B_Ok->click();
                });
        QVERIFY(f.board->carp[5]);
        lanesAfter = QString("%1 %2@%3").arg(lane(f.board->carp[5])).arg(q->carid).arg(lane(q));
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Ok->click();
    });
    QVERIFY(saved);
    QCOMPARE(lanes, QStringList({"1@0", "3@1", "10@2", "11@3"}));
    QCOMPARE(moves, QStringList({"10@2", "11@3", "11@3", "10@2", "3@1", "1@0", "1@0", "11@3"}));
    const QString carOf = QStringLiteral("select carid from t_s where cid = ?");
    QCOMPARE(f.db.scalar(carOf, {yamada}).toInt(), 1);
    QCOMPARE(lanesAfter, QString("2 5@2"));
    QCOMPARE(f.db.scalar(carOf, {sato}).toInt(), 5);
}

void TestBoardKeyboard::deleteKeyAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("focusOn");
    QTest::newRow("OK removes, the focus goes on")
        << int(QMessageBox::Ok) << QStringList{"09:00", "13:00"} << "13:00";
    QTest::newRow("Cancel keeps") << int(QMessageBox::Cancel)
                                  << QStringList{"09:00", "10:00", "13:00"} << "10:00";
}

void TestBoardKeyboard::deleteKeyAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, focusOn);
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 2, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 2, 1, 10, 0, 45);
    f.db.addVisit(f.day, a, 2, 1, 13, 0, 45);
    QStringList onBoard;
    QString focused;
    planDayAtKeyboard(f, [&] {
        f.panel(1)->setFocus();
        kepo::MessageBox::queueAnswer(QMessageBox::StandardButton(answer));
        pressKey(f, Qt::Key_Delete);
        for (const TMyPanel *p : f.board->visitPanels())
            onBoard << p->getpm1();
        auto *p = qobject_cast<TMyPanel *>(f.board->focusWidget());
        focused = p ? p->getpm1() : QString();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(kepo::MessageBox::takeShownTexts().value(0),
             QString("この予定を削除してよろしいですか？"));
    QCOMPARE(onBoard, left);
    QCOMPARE(focused, focusOn);
}

void TestBoardKeyboard::insertAddsAndFocusesTheVisit() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 2, 1, 9, 0, 45);
    QString focused;
    int visits = 0;
    planDayAtKeyboard(f, [&] {
        f.panel(0)->setFocus();
        const QStringList opened = inModals([&] { pressKey(f, Qt::Key_Insert); }, addVisitSteps());
        QCOMPARE(opened, QStringList({"F_SearchCust", "F_YoteiDlg"}));
        visits = f.board->visitPanels().size();
        auto *p = qobject_cast<TMyPanel *>(f.board->focusWidget());
        focused = p ? p->getpm1() + " car" + QString::number(p->carid) : QString();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(visits, 2);
    QCOMPARE(focused, QString("10:00 car11"));
}

// The focused visit is framed in the text colour; the frame leaves with the focus.
void TestBoardKeyboard::focusFrameShows() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 1, 1, 9, 0, 60);
    f.db.addVisit(f.day, f.customer("佐藤"), 1, 1, 9, 30, 60); // red: the frame shows on red too
    QList<bool> framed;
    planDayAtKeyboard(f, [&] {
        const QColor frame = QApplication::palette().color(QPalette::WindowText);
        auto isFramed = [&](TMyPanel *p) {
            const QImage img = p->grab().toImage();
            return QColor(img.pixel(2, img.height() / 2)) == frame &&
                   QColor(img.pixel(img.width() / 2, 2)) == frame;
        };
        for (int i : {0, 1}) {
            f.panel(i)->setFocus();
            framed << isFramed(f.panel(0)) << isFramed(f.panel(1));
        }
        f.board->grab().save(QDir::temp().filePath("kepo-board-focus.png"));
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(framed, QList<bool>({true, false, false, true}));
}

// What a screen reader reads of a visit: its start and end, customer, service
// and car, and whether it overlaps; its press action opens the visit dialog.
// (Qt itself reports the focus moving onto a visit; the offscreen platform
// has no accessibility bridge to watch that.)
void TestBoardKeyboard::screenReaderHearsTheVisit() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 3, 1, 9, 30, 45);
    f.db.addVisit(f.day, a, 4, 2, 9, 45, 60);
    QStringList names;
    QString pressOpened;
    planDayAtKeyboard(f, [&] {
        names << spoken(f.panel(0)) << spoken(f.panel(1));
        f.board->toolBar->B_RouteSheets->setFocus();
        pressKey(f, Qt::Key_Tab);
        pressKey(f, Qt::Key_Down); // into car 4: both overlap now
        names << spoken(f.panel(1));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.panel(1));
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        inModal([&] { actions->doAction(QAccessibleActionInterface::pressAction()); },
                [&](QWidget *w) {
                    pressOpened = w->objectName();
                    qobject_cast<kepo::TF_YoteiDlg *>(w)->B_Cancel->click();
                });
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    });
    QCOMPARE(names,
             QStringList({"09:30～10:15 山田 入浴 入浴車両３", "09:45～10:45 山田 清拭 入浴車両４",
                          "09:45～10:45 山田 清拭 入浴車両４ 重複あり"}));
    QCOMPARE(pressOpened, QString("F_YoteiDlg"));
}

KEPO_TEST_MAIN(TestBoardKeyboard)
#include "tst_boardkeyboard.moc"
