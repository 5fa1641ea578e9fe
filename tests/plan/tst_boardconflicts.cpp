// Clashes on the day board: the same-customer rule and the lane strips
// against plain checks over random days, and the board window showing them:
// strips that never cover each other, frames, the count line and its click.
#include "BoardFixture.h"
#include "BoardSteps.h"
#include "TestPrograms.h"

#include "plan/BoardConflictView.h"
#include "plan/BoardGeometry.h"
#include "plan/day/BoardConflicts.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <numeric>

using namespace kepo::board;
using kepo::BoardConflictView;
using kepo::TMyPanel;

namespace {

// Two visits share a minute: the rule for visits of positive length.
bool shareAMinute(const ConflictVisit &a, const ConflictVisit &b) {
    for (int minute = a.start; minute < a.start + a.length; ++minute)
        if (minute >= b.start && minute < b.start + b.length)
            return true;
    return false;
}

QList<bool> plainSameCustomer(const QList<ConflictVisit> &day) {
    QList<bool> marked(day.size(), false);
    for (qsizetype i = 0; i < day.size(); ++i)
        for (qsizetype j = i + 1; j < day.size(); ++j)
            if (day[i].cid == day[j].cid && shareAMinute(day[i], day[j]))
                marked[i] = marked[j] = true;
    return marked;
}

using Related = std::function<bool(const ConflictVisit &, const ConflictVisit &)>;

// For each visit, the first visit of its group: visits joined by `related`
// pairs, worked out pair by pair.
std::vector<qsizetype> plainGroupOf(const QList<ConflictVisit> &day, const Related &related) {
    std::vector<qsizetype> group(size_t(day.size()));
    std::iota(group.begin(), group.end(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (qsizetype i = 0; i < day.size(); ++i)
            for (qsizetype j = 0; j < day.size(); ++j)
                if (related(day[i], day[j]) && group[size_t(j)] < group[size_t(i)]) {
                    group[size_t(i)] = group[size_t(j)];
                    changed = true;
                }
    }
    return group;
}

// How many groups hold two or more visits.
int plainGroupCount(const QList<ConflictVisit> &day, const Related &related) {
    QHash<qsizetype, int> sizes;
    for (qsizetype g : plainGroupOf(day, related))
        ++sizes[g];
    return int(std::count_if(sizes.begin(), sizes.end(), [](int n) { return n >= 2; }));
}

// For each visit, the most visits of its group running in one minute.
QList<int> plainBusiestMinute(const QList<ConflictVisit> &day, const Related &related) {
    const std::vector<qsizetype> group = plainGroupOf(day, related);
    QHash<qsizetype, QHash<int, int>> running;
    for (qsizetype i = 0; i < day.size(); ++i)
        for (int minute = day[i].start; minute < day[i].start + day[i].length; ++minute)
            ++running[group[size_t(i)]][minute];
    QList<int> most;
    for (qsizetype i = 0; i < day.size(); ++i) {
        const QHash<int, int> &minutes = running[group[size_t(i)]];
        most.append(*std::max_element(minutes.begin(), minutes.end()));
    }
    return most;
}

bool sameCar(const ConflictVisit &a, const ConflictVisit &b) {
    return a.carid == b.carid && shareAMinute(a, b);
}

bool sameCustomer(const ConflictVisit &a, const ConflictVisit &b) {
    return a.cid == b.cid && shareAMinute(a, b);
}

QString dump(const QList<ConflictVisit> &day) {
    QString s;
    for (const ConflictVisit &v : day)
        s += QStringLiteral("(car %1, cust %2, %3+%4) ")
                 .arg(v.carid)
                 .arg(v.cid)
                 .arg(v.start)
                 .arg(v.length);
    return s;
}

// A visit of a board row: car, customer (index into the row's names), start, minutes.
struct Booking {
    int carid;
    int customer;
    int hour;
    int minute;
    int minutes;
};

} // namespace

Q_DECLARE_METATYPE(QList<Booking>)

class TestBoardConflicts : public QObject {
    Q_OBJECT
private slots:
    void randomDaysMatchPlainChecks();

    void boardShowsClashes_data();
    void boardShowsClashes();
    void dragSplitsAndJoinsStrips();
    void summaryClickFocusesEachClashInTurn();
    void clashListsWhoIsWho();
};

// Many random days, crowded enough for chains, ties and customers in
// several cars: the marks, the counts and the strips as plain checks see them.
void TestBoardConflicts::randomDaysMatchPlainChecks() {
    QRandomGenerator rng(20230517);
    int framed = 0, split = 0;
    for (int n = 0; n < 3000; ++n) {
        QList<ConflictVisit> day;
        const int visits = rng.bounded(0, 50);
        const int customers = rng.bounded(1, 30);
        for (int i = 0; i < visits; ++i)
            day.append({rng.bounded(1, 12), rng.bounded(1, customers + 1),
                        8 * 60 + 5 * rng.bounded(0, 156), 30 + 5 * rng.bounded(0, 13)});
        const DayConflicts got = findConflicts(day);
        const QList<bool> expected = plainSameCustomer(day);
        QVERIFY2(sameCustomerOverlaps(day) == expected, qPrintable(dump(day)));
        QVERIFY2(got.sameCustomer == expected, qPrintable(dump(day)));
        QCOMPARE(got.sameCustomerCount, plainGroupCount(day, sameCustomer));
        QCOMPARE(got.carOverlapCount, plainGroupCount(day, sameCar));
        const QList<int> busiest = plainBusiestMinute(day, sameCar);
        QCOMPARE(got.conflicts.size(), got.carOverlapCount + got.sameCustomerCount);
        for (qsizetype i = 0; i < day.size(); ++i) {
            const Strip s = got.strips[i];
            QVERIFY(s.row >= 0 && s.row < s.rows);
            // A visit clear of its car keeps the whole lane; a group takes as
            // many strips as visits run at once in its busiest minute.
            QCOMPARE(s.rows == 1, !got.carOverlap[i]);
            QCOMPARE(s.rows, busiest[i]);
            for (qsizetype j = i + 1; j < day.size(); ++j)
                if (day[i].carid == day[j].carid && shareAMinute(day[i], day[j]))
                    QVERIFY2(s.row != got.strips[j].row, qPrintable(dump(day)));
        }
        framed += int(expected.count(true));
        split += int(std::count_if(got.strips.begin(), got.strips.end(),
                                   [](const Strip &s) { return s.rows > 1; }));
    }
    // The days were mixed: both kinds of clash occurred many times.
    QVERIFY(framed > 1000);
    QVERIFY(split > 1000);
}

void TestBoardConflicts::boardShowsClashes_data() {
    QTest::addColumn<QList<Booking>>("bookings");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QList<bool>>("framed");
    QTest::addColumn<QList<int>>("strips"); // strips of each visit's group

    QTest::newRow("one customer in two cars at once")
        << QList<Booking>{{1, 0, 8, 0, 90}, {2, 0, 9, 15, 60}} << "重複 0件 / 同一顧客 1件"
        << QList<bool>{true, true} << QList<int>{1, 1};
    QTest::newRow("one customer, one visit after the other")
        << QList<Booking>{{1, 0, 8, 0, 60}, {2, 0, 9, 0, 60}} << "重複 0件 / 同一顧客 0件"
        << QList<bool>{false, false} << QList<int>{1, 1};
    QTest::newRow("two customers in one car at once")
        << QList<Booking>{{1, 0, 9, 0, 60}, {1, 1, 9, 30, 60}} << "重複 1件 / 同一顧客 0件"
        << QList<bool>{false, false} << QList<int>{2, 2};
    QTest::newRow("one customer twice in one car")
        << QList<Booking>{{4, 0, 9, 0, 60}, {4, 0, 9, 30, 30}} << "重複 1件 / 同一顧客 1件"
        << QList<bool>{true, true} << QList<int>{2, 2};
    QTest::newRow("a chain of three takes two strips")
        << QList<Booking>{{11, 0, 9, 0, 60}, {11, 1, 9, 45, 60}, {11, 2, 10, 30, 60}}
        << "重複 1件 / 同一顧客 0件" << QList<bool>{false, false, false} << QList<int>{2, 2, 2};
    QTest::newRow("three at one start take three strips")
        << QList<Booking>{{2, 0, 13, 0, 60}, {2, 1, 13, 0, 45}, {2, 2, 13, 0, 30}}
        << "重複 1件 / 同一顧客 0件" << QList<bool>{false, false, false} << QList<int>{3, 3, 3};
    QTest::newRow("two car clashes and a customer across cars")
        << QList<Booking>{{1, 0, 9, 0, 60},  {1, 1, 9, 30, 30}, {2, 2, 13, 0, 60},
                          {2, 3, 13, 0, 45}, {3, 0, 9, 15, 30}, {3, 4, 15, 0, 30}}
        << "重複 2件 / 同一顧客 1件" << QList<bool>{true, false, false, false, true, false}
        << QList<int>{2, 2, 2, 2, 1, 1};
}

// The day as loaded: every visit in its own strip of its lane, no two
// panels covering each other, the stored times and cars as they were.
void TestBoardConflicts::boardShowsClashes() {
    QFETCH(QList<Booking>, bookings);
    QFETCH(QString, summary);
    QFETCH(QList<bool>, framed);
    QFETCH(QList<int>, strips);
    BoardFixture f;
    const QStringList names = {"山田", "佐藤", "鈴木", "高橋", "田中"};
    QList<int> cids;
    for (const QString &name : names)
        cids.append(f.customer(name));
    for (const Booking &b : bookings)
        f.db.addVisit(f.day, cids[b.customer], b.carid, 1, b.hour, b.minute, b.minutes);
    QVERIFY(f.board->buildBoard(f.day));
    QCOMPARE(f.board->conflictView->summary()->text(), summary);
    QCOMPARE(f.board->conflictView->summary()->accessibleName(), summary);
    const QList<TMyPanel *> &panels = f.board->visitPanels();
    QCOMPARE(panels.size(), bookings.size());
    for (const TMyPanel *p : panels) {
        // Panels come in the store's order: find the booking of each.
        const auto b = std::find_if(bookings.begin(), bookings.end(), [&](const Booking &b) {
            return cids[b.customer] == p->cid && b.carid == p->carid &&
                   b.hour * 60 + b.minute == p->ss1 * 60 + p->ss2 && b.minutes == p->sss;
        });
        QVERIFY2(b != bookings.end(), qPrintable(p->getpm1() + p->cname1));
        const qsizetype k = b - bookings.begin();
        QCOMPARE(BoardConflictView::sameCustomerMarked(p), framed[k]);
        QCOMPARE(qRound(double(kLaneHeight) / p->height()), strips[k]);
        QCOMPARE(p->x(), timeToX(b->hour, b->minute));
        QCOMPARE(p->width(), b->minutes);
        QVERIFY(p->y() >= laneTop(b->carid));
        QVERIFY(p->geometry().bottom() < laneTop(b->carid) + kLaneHeight);
        for (const TMyPanel *other : panels)
            QVERIFY2(other == p || !other->geometry().intersects(p->geometry()),
                     qPrintable(p->getpm1() + p->cname1 + " / " + other->getpm1() + other->cname1));
    }
    // What would be registered is the day as stored.
    const QList<kepo::Visit> planned = f.board->plannedVisits();
    for (qsizetype i = 0; i < planned.size(); ++i) {
        QCOMPARE(planned[i].carid, panels[i]->carid);
        QCOMPARE(planned[i].ss1 * 60 + planned[i].ss2, panels[i]->ss1 * 60 + panels[i]->ss2);
    }
}

// Strips follow a drag live: a visit dragged onto another shares the lane,
// dragged on from the lower strip it changes lane by whole lanes, and
// dragged away both take the whole lane again.
void TestBoardConflicts::dragSplitsAndJoinsStrips() {
    BoardFixture f;
    const int a = f.customer("山田"), b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 2, 1, 9, 0, 60);
    f.db.addVisit(f.day, b, 3, 1, 9, 30, 60);
    QVERIFY(f.board->buildBoard(f.day));
    TMyPanel *moved = f.board->visitPanels()[0]->carid == 3 ? f.panel(0) : f.panel(1);
    TMyPanel *still = moved == f.panel(0) ? f.panel(1) : f.panel(0);
    QCOMPARE(moved->height(), 50);

    f.press(moved);
    f.moveBy(moved, {0, -50}); // up onto car 2
    QCOMPARE(moved->carid, 2);
    QCOMPARE(moved->height(), 25);
    QCOMPARE(still->height(), 25);
    QVERIFY(!moved->geometry().intersects(still->geometry()));
    QCOMPARE(f.board->conflictView->summary()->text(), "重複 1件 / 同一顧客 0件");
    f.release(moved);

    // Pressed again in its strip, one lane down goes to car 3, whole again.
    const TMyPanel *lower = moved->y() > still->y() ? moved : still;
    QCOMPARE(lower->y(), laneTop(2) + 25);
    f.press(moved);
    f.moveBy(moved, {0, 50});
    f.release(moved);
    QCOMPARE(moved->carid, 3);
    QCOMPARE(moved->getpm1(), "09:30");
    QCOMPARE(moved->geometry(), QRect(90, laneTop(3), 60, 50));
    QCOMPARE(still->geometry(), QRect(60, laneTop(2), 60, 50));
    QCOMPARE(f.board->conflictView->summary()->text(), "重複 0件 / 同一顧客 0件");
}

// Four visits of car 2 overlap: each is a thin strip, but a visit of the
// group with the focus or the mouse lists the whole group, a line each with
// start, end, short name and number; namesakes show their numbers.
void TestBoardConflicts::clashListsWhoIsWho() {
    BoardFixture f;
    const int a = f.customer("山田"), b = f.customer("佐藤"), c = f.customer("鈴木"),
              d = f.customer("山田");
    f.db.addVisit(f.day, a, 2, 1, 9, 30, 60);
    f.db.addVisit(f.day, b, 2, 1, 9, 45, 45);
    f.db.addVisit(f.day, c, 2, 1, 10, 0, 60);
    f.db.addVisit(f.day, d, 2, 1, 10, 15, 45);
    f.db.addVisit(f.day, b, 4, 1, 13, 0, 60); // alone
    const QString list = QStringLiteral("09:30～10:30 山田（%1） 入浴\n"
                                        "09:45～10:30 佐藤（%2） 入浴\n"
                                        "10:00～11:00 鈴木（%3） 入浴\n"
                                        "10:15～11:00 山田（%4） 入浴")
                             .arg(a)
                             .arg(b)
                             .arg(c)
                             .arg(d);
    QStringList captions;
    QVERIFY(!planDayAtKeyboard(f, [&] {
        auto panelAt = [&f](const QString &start) {
            for (TMyPanel *p : f.board->visitPanels())
                if (p->getpm1() == start)
                    return p;
            return static_cast<TMyPanel *>(nullptr);
        };
        for (TMyPanel *p : f.board->visitPanels())
            captions << p->caption().section(QStringLiteral("\r\n"), 1, 1);
        auto shownList = [&f] {
            QLabel *view = f.board->conflictView->groupView();
            return view && view->isVisible() ? view->text() : QString();
        };
        QCOMPARE(shownList(), QString());
        // The keyboard's visit.
        panelAt("09:45")->setFocus();
        QCOMPARE(shownList(), list);
        QVERIFY(panelAt("09:45")->accessibleDescription().endsWith("重複している予定：\n" + list));
        // The lone visit lists nothing.
        panelAt("13:00")->setFocus();
        QCOMPARE(shownList(), QString());
        QVERIFY(!panelAt("13:00")->accessibleDescription().contains("重複"));
        // The mouse over a visit of the group, and off it again.
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QCoreApplication::sendEvent(panelAt("10:15"), &enter);
        QCOMPARE(shownList(), list);
        QLabel *view = f.board->conflictView->groupView();
        QVERIFY(!view->geometry().intersects(panelAt("10:15")->geometry()));
        QCoreApplication::sendEvent(panelAt("10:15"), &leave);
        QCOMPARE(shownList(), QString());
        f.board->B_Cancel->click();
    }));
    captions.sort();
    QCOMPARE(captions, QStringList({QString("佐藤"), QString("佐藤"), QString("山田（%1）").arg(a),
                                    QString("山田（%1）").arg(d), QString("鈴木")}));
}

// In the shown board a click on the count line focuses the first visit of
// each clash in time order, then starts over.
void TestBoardConflicts::summaryClickFocusesEachClashInTurn() {
    BoardFixture f;
    const int a = f.customer("山田"), b = f.customer("佐藤"), c = f.customer("鈴木");
    f.db.addVisit(f.day, a, 5, 1, 14, 0, 60); // clash 2: 佐藤 at 14:30 in car 5
    f.db.addVisit(f.day, b, 5, 1, 14, 30, 60);
    f.db.addVisit(f.day, c, 1, 1, 9, 0, 60); // clash 1: 鈴木 in two cars from 09:00
    f.db.addVisit(f.day, c, 8, 1, 9, 15, 30);
    f.db.addVisit(f.day, a, 11, 1, 17, 0, 30); // clear of everything
    QStringList focused;
    QVERIFY(!f.planDay([&](QWidget *) {
        QPushButton *line = f.board->conflictView->summary();
        QCOMPARE(line->text(), "重複 1件 / 同一顧客 1件");
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(line, Qt::LeftButton);
            auto *p = qobject_cast<TMyPanel *>(f.board->focusWidget());
            QVERIFY(p);
            focused << p->getpm1() + p->cname1;
        }
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    }));
    QCOMPARE(focused, QStringList({"09:00鈴木", "14:00山田", "09:00鈴木"}));
}

KEPO_TEST_MAIN(TestBoardConflicts)
#include "tst_boardconflicts.moc"
