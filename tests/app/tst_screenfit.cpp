// Every window of the program on a 1366 x 768 laptop screen at 100 % and at
// 150 % and on a 1920 x 1080 screen: as designed where it fits, otherwise
// inside the screen with every lane, hour and button within reach of the
// scroll bars and of Tab; the day board keeps its header in view and uses
// the room a large screen gives it.
//
// The screen is set when the platform starts, so each screen runs in a child
// copy of this test started with the offscreen platform's screen file and
// the scale factor.
#include "StartedProgram.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "app/TF_ServerMove.h"
#include "app/TF_ServerSetup.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "plan/BoardConflictView.h"
#include "plan/BoardGeometry.h"
#include "plan/BoardToolBar.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_Results.h"
#include "plan/TMyPanel.h"
#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace kepo;

namespace {

const QSize kLaptop(1366, 768);
const QSize kLargeScreen(1920, 1080);
const char kChildScale[] = "KEPO_TEST_SCREEN_SCALE";
const char kChildScreen[] = "KEPO_TEST_SCREEN_SIZE";

QSize childScreen() {
    const QStringList wh = qEnvironmentVariable(kChildScreen).split('x');
    return QSize(wh.value(0).toInt(), wh.value(1).toInt());
}

// Where `w` shows inside `window`: its rectangle cut to the window's client
// area and to the viewport of every scroll area it sits in.
QRect shownRect(const QWidget *window, const QWidget *w) {
    QRect visible = window->rect();
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p);
            area && area->viewport()->isAncestorOf(w))
            visible &=
                QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size()) & visible;
}

bool wholeInView(const QWidget *window, const QWidget *w) {
    return shownRect(window, w).size() == w->size();
}

// The controls a user has to reach: every button and input, the board's
// lanes and its hour labels.
QList<QWidget *> controls(QWidget *window) {
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        const bool hour = qobject_cast<QLabel *>(w) && w->parent()->objectName() == "TimeScale" &&
                          qobject_cast<QLabel *>(w)->text().endsWith(QStringLiteral("時"));
        const auto *panel = qobject_cast<TMyPanel *>(w);
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || hour || (panel && !panel->isVisit()))
            out.append(w);
    }
    return out;
}

QString describe(const QWidget *w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    QString name = QStringLiteral("%1 at %2,%3 %4x%5")
                       .arg(w->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(w->width())
                       .arg(w->height());
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        name += QLatin1Char(' ') + b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        name += QLatin1Char(' ') + l->text();
    if (auto *p = qobject_cast<const TMyPanel *>(w))
        name += QLatin1Char(' ') + p->caption();
    return name;
}

} // namespace

// Runs in the child, on the screen it was started with.
class ScreenChecks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void screenIsAsStarted();
    void everyWindowWithinReach();
    void boardKeepsItsHeaderAndUsesTheRoom();
    void zoomToFitIsTheUsersChoice();
};

void ScreenChecks::screenIsAsStarted() {
    const double scale = qEnvironmentVariable(kChildScale).toDouble();
    const QSize expected = QSizeF(QSizeF(childScreen()) / scale).toSize();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), expected);
}

void ScreenChecks::everyWindowWithinReach() {
    const double scale = qEnvironmentVariable(kChildScale).toDouble();
    TestDataFolder folder;
    DefaultServiceMinutes = 0;
    Program program;
    QTRY_COMPARE(DefaultServiceMinutes, 45); // the database is open
    QVERIFY(program.F_PlanCar->buildBoard(QDate(2016, 2, 1)));
    // The windows of the server, which the main menu makes when asked for.
    TF_ServerSetup serverSetup(program.mainWindow());
    TF_ServerMove serverMove(program.mainWindow());
    // A day's results, opened from the schedule menu and the board.
    TF_Results results(program.mainWindow());

    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w) || qobject_cast<QMainWindow *>(w))
            windows.append(w);
    QVERIFY(windows.size() >= 10);
    // As in the program: the main menu is up before any window it opens,
    // which Qt places over it.
    std::stable_partition(windows.begin(), windows.end(),
                          [](QWidget *w) { return qobject_cast<QMainWindow *>(w) != nullptr; });
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList scrolled;
    QStringList unnamed;
    for (QWidget *window : windows) {
        const QString name = window->objectName() + QLatin1Char(' ') + window->windowTitle();
        const QSize designed = window->size();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(free.contains(window->frameGeometry()),
                 qPrintable(name + QStringLiteral(" at %1,%2 %3x%4")
                                       .arg(window->frameGeometry().x())
                                       .arg(window->frameGeometry().y())
                                       .arg(window->frameGeometry().width())
                                       .arg(window->frameGeometry().height())));
        // The laptop at 100 % holds every window exactly as designed.
        if (scale == 1.0)
            QCOMPARE(window->size(), designed);
        if (screenFitArea(window))
            scrolled << window->objectName();
        // Every control can be scrolled into full view, and a screen reader
        // has a name to say for it.
        const QList<QWidget *> all = controls(window);
        for (QWidget *c : all) {
            scrollIntoView(c);
            QVERIFY2(wholeInView(window, c), qPrintable(name + " / " + describe(c)));
        }
        for (QWidget *c : window->findChildren<QWidget *>()) {
            const bool part = qobject_cast<QAbstractSpinBox *>(c->parentWidget()) ||
                              qobject_cast<QComboBox *>(c->parentWidget());
            if (c->window() != window || !c->isVisibleTo(window) ||
                c->focusPolicy() == Qt::NoFocus || part || qobject_cast<TMyPanel *>(c) ||
                c == screenFitArea(window))
                continue;
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(c);
            if (!said || said->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << name + " / " + c->metaObject()->className() + " " + describe(c);
        }
        // And Tab brings every control that takes focus into full view.
        QWidget *first = window->focusWidget();
        for (int i = 0; i < all.size() + 5; ++i) {
            QWidget *focus = window->focusWidget();
            if (focus && i > 0 && focus == first)
                break;
            if (!first)
                first = focus;
            // The scroll area itself takes focus too, so that the arrow and
            // page keys scroll it: it is the window's client area.
            if (focus && focus != screenFitArea(window))
                QVERIFY2(wholeInView(window, focus),
                         qPrintable(name + " / Tab / " + describe(focus)));
            QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        }
        window->hide();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    // At 100 % the screens hold every window as designed; at 150 % the
    // main menu does not, and scrolls; the board scrolls its lanes under
    // its header, and the weekly register and the plan list shrink, their
    // lists showing fewer rows, with no scrolling around them.
    scrolled.sort();
    if (scale == 1.0)
        QCOMPARE(scrolled, QStringList());
    else
        QVERIFY2(scrolled.contains(program.mainWindow()->objectName()) &&
                     !scrolled.contains(program.F_PlanCar->objectName()) &&
                     !scrolled.contains("TF_Week") && !scrolled.contains("TF_ShowPlan"),
                 qPrintable(scrolled.join(' ')));
}

namespace {

// The visits of the board's screen test: a clash of four in car 2 with two
// namesakes, and one late visit in the last car.
void addBoardDay(const QDate &day) {
    QSqlQuery q(DM->FDConnection1.database());
    const QStringList names{"木村", "木村", "佐藤", "田中", "鈴木"};
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(q.prepare("INSERT INTO t_c (cid, cname1, cname2, cflag) VALUES (?, ?, ?, 0)"));
        q.addBindValue(101 + i);
        q.addBindValue(names[i]);
        q.addBindValue(names[i] + "様");
        QVERIFY(q.exec());
        const bool late = i == names.size() - 1;
        QVERIFY(q.prepare("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                          "VALUES (?, ?, ?, 1, ?, ?, 60)"));
        q.addBindValue(day.toString(Qt::ISODate));
        q.addBindValue(101 + i);
        q.addBindValue(late ? 11 : 2);
        q.addBindValue(late ? 20 : 9);
        q.addBindValue(late ? 0 : 5 * i);
        QVERIFY(q.exec());
    }
}

QLabel *hourLabel(const QWidget *board, const QString &text) {
    for (QLabel *l : board->findChildren<QLabel *>())
        if (l->text() == text)
            return l;
    return nullptr;
}

} // namespace

// The header (the day, the buttons, the clash line) and the hour scale stay
// while the lanes scroll, the lane titles stay beside their lanes; fitted,
// the whole day shows; on a large screen the lanes grow, and a drag still
// moves a visit by the minutes and lanes the cursor travelled.
void ScreenChecks::boardKeepsItsHeaderAndUsesTheRoom() {
    const double zoom = qEnvironmentVariable(kChildScale).toDouble();
    StartedProgram started;
    QVERIFY(started.ready());
    Program &program = started.program;
    const QDate day(2016, 2, 1);
    addBoardDay(day);
    TF_PlanCar *board = program.F_PlanCar;
    QVERIFY(board->buildBoard(day));
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QVERIFY(!screenFitArea(board)); // the board scrolls its lanes itself
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(free.contains(board->frameGeometry()));
    auto *lanes = board->findChild<QScrollArea *>("BoardLanes");
    QVERIFY(lanes);
    QCOMPARE(board->visitPanels().size(), 5);
    const board::Scale &scale = board->visitPanels().first()->lanes().scale();
    QCheckBox *fit = board->findChild<QCheckBox *>("C_FitDay");
    QVERIFY(fit && !fit->isChecked());
    QCOMPARE(fit->accessibleName(), "画面に合わせて縮小");

    // Each visit at its start and length, in its lane, at the scale drawn;
    // the hour scale over the same minutes.
    auto placedAtScale = [&] {
        for (TMyPanel *p : board->visitPanels()) {
            const int left = board::timeToX(p->ss1, p->ss2);
            const QPoint at = p->mapTo(board, QPoint(0, 0));
            const QPoint laneAt = board->SB_Right->mapTo(
                board, QPoint(scale.x(left), scale.y(p->lanes().top(p->carid))));
            QCOMPARE(at.x(), laneAt.x());
            QCOMPARE(p->width(), scale.x(left + p->sss) - scale.x(left));
            QVERIFY(at.y() >= laneAt.y() && at.y() + p->height() <= laneAt.y() + scale.laneHeight);
            const QWidget *title = board->carp[size_t(p->carid)];
            QCOMPARE(title->mapTo(board, QPoint(0, 0)).y(), laneAt.y());
            QCOMPARE(title->height(), scale.laneHeight);
        }
        const QLabel *noon = hourLabel(board, "12時");
        QCOMPARE(noon->mapTo(board, QPoint(-4, 0)).x(),
                 board->SB_Right->mapTo(board, QPoint(scale.x(240), 0)).x());
    };

    if (childScreen() == kLargeScreen) {
        // As designed where it fits, and larger as the user makes it.
        QCOMPARE(board->size(), QSize(1064, 680));
        QCOMPARE(scale, board::Scale());
        board->resize(free.size() - QSize(40, 80));
        QTRY_VERIFY(scale.laneHeight > 60 && scale.minuteWidth >= 1.5);
        QCOMPARE(lanes->verticalScrollBar()->maximum(), 0);
        QCOMPARE(lanes->horizontalScrollBar()->maximum(), 0);
        placedAtScale();
        // Dragged by 30 minutes and one lane at this scale.
        QPoint cursor(500, 500);
        board->cursorPos = [&cursor] { return cursor; };
        TMyPanel *p = board->visitPanels().first();
        QCOMPARE(p->getpm1(), QString("09:00"));
        board->PanelMouseDown(p, Qt::LeftButton, false);
        cursor += QPoint(qRound(30 * scale.minuteWidth), scale.laneHeight);
        board->PanelMouseMove({});
        board->PanelMouseUp();
        QCOMPARE(p->getpm1(), QString("09:30"));
        QCOMPARE(p->carid, 3);
        QCOMPARE(p->sss, 60);
        placedAtScale();
        board->hide();
        return;
    }
    if (zoom == 1.0) {
        QCOMPARE(board->size(), QSize(1064, 680));
        QCOMPARE(scale, board::Scale());
    } else {
        // At 150 % the lanes scroll both ways at the designed scale.
        QCOMPARE(scale, board::Scale());
        QVERIFY(lanes->verticalScrollBar()->maximum() > 0);
        QVERIFY(lanes->horizontalScrollBar()->maximum() > 0);
    }
    placedAtScale();
    // Scrolled to the last lane and the latest hour, the header stays.
    for (QScrollBar *bar : {lanes->horizontalScrollBar(), lanes->verticalScrollBar()})
        bar->setValue(bar->maximum());
    const QList<QWidget *> header{board->L_DT,
                                  board->B_Ok,
                                  board->B_Cancel,
                                  board->B_AddCust,
                                  board->toolBar,
                                  board->conflictView->summary(),
                                  fit};
    for (QWidget *w : header)
        QVERIFY2(wholeInView(board, w), qPrintable(describe(w)));
    placedAtScale();
    QVERIFY(wholeInView(board, board->visitPanels().last())); // 20:00 in the last car
    QVERIFY(wholeInView(board, board->carp[11]));
    // The visit the keyboard gives the focus to comes into view, its lane
    // title beside it.
    TMyPanel *first = board->visitPanels().first();
    first->setFocus(Qt::TabFocusReason);
    QVERIFY2(wholeInView(board, first), qPrintable(describe(first)));
    QVERIFY(wholeInView(board, board->carp[2]));
    placedAtScale();

    // Fitted: no scroll bars, the whole day and every lane title in view.
    QTest::mouseClick(fit, Qt::LeftButton);
    QTRY_COMPARE(lanes->verticalScrollBar()->maximum(), 0);
    QCOMPARE(lanes->horizontalScrollBar()->maximum(), 0);
    QVERIFY(zoom == 1.0 || scale.laneHeight < 50);
    placedAtScale();
    for (QWidget *w : controls(board))
        QVERIFY2(wholeInView(board, w), qPrintable(describe(w)));
    for (TMyPanel *p : board->visitPanels())
        QVERIFY2(wholeInView(board, p), qPrintable(describe(p)));
    QCOMPARE(QSettings().value("display/zoomToFit").toBool(), true);
    QTest::mouseClick(fit, Qt::LeftButton);
    QTRY_COMPARE(scale, board::Scale());
    board->hide();
}

// Whether `c` shows whole in the zoomed view of `window` (or outside the
// view, in the window itself).
bool wholeInZoomedView(const QWidget *window, const QWidget *c) {
    const QGraphicsView *view = screenFitZoomView(window);
    for (QGraphicsItem *item : view->scene()->items()) {
        const auto *proxy = qgraphicsitem_cast<QGraphicsProxyWidget *>(item);
        if (!proxy || !proxy->widget() || !proxy->widget()->isAncestorOf(c))
            continue;
        const QRectF inContent(c->mapTo(proxy->widget(), QPoint(0, 0)), c->size());
        const QRect shown = view->mapFromScene(proxy->mapToScene(inContent)).boundingRect();
        return view->viewport()->rect().contains(shown);
    }
    return wholeInView(window, c);
}

// Checked in one window, the choice to zoom holds for the next window shown,
// and everything of a zoomed window shows within it, scaled down.
void ScreenChecks::zoomToFitIsTheUsersChoice() {
    const double scale = qEnvironmentVariable(kChildScale).toDouble();
    StartedProgram started;
    QVERIFY(started.ready());
    Program &program = started.program;
    QVERIFY(program.F_PlanCar->buildBoard(QDate(2016, 2, 1)));
    QWidget *board = program.F_PlanCar;
    QWidget *menu = program.mainWindow();
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCheckBox *choice = screenFitChoice(menu);
    if (scale == 1.0) {
        QVERIFY(!choice); // nothing added where the window fits
        return;
    }
    QVERIFY(choice && choice->isVisibleTo(menu) && !choice->isChecked());
    QCOMPARE(choice->accessibleName(), "画面に合わせて縮小");
    QVERIFY(!screenFitZoomView(menu));
    // Scrolled to the end, then zoomed: the whole menu shows from its top
    // left corner.
    QScrollArea *area = screenFitArea(menu);
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        bar->setValue(bar->maximum());
    QVERIFY(area->widget()->pos() != QPoint(0, 0));
    QTest::mouseClick(choice, Qt::LeftButton);
    QVERIFY(screenFitZoomView(menu));
    QCOMPARE(screenFitZoomView(menu)->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    QVERIFY(screenZoom(menu) < 1.0);
    for (QWidget *c : controls(menu))
        QVERIFY2(wholeInZoomedView(menu, c), qPrintable(describe(c)));
    QCOMPARE(QSettings().value("display/zoomToFit").toBool(), true);
    menu->hide();

    // The board comes up with the whole day fitted; unchecked there, the
    // main menu scrolls again.
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QCheckBox *boardChoice = board->findChild<QCheckBox *>("C_FitDay");
    QVERIFY(boardChoice && boardChoice->isChecked());
    auto *lanes = board->findChild<QScrollArea *>("BoardLanes");
    QTRY_COMPARE(lanes->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(boardChoice, Qt::Key_Space);
    QTRY_VERIFY(lanes->verticalScrollBar()->maximum() > 0);
    QCOMPARE(QSettings().value("display/zoomToFit").toBool(), false);
    board->hide();
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(!screenFitZoomView(menu));
    QCOMPARE(screenZoom(menu), 1.0);
    for (QWidget *c : controls(menu)) {
        scrollIntoView(c);
        QVERIFY2(wholeInView(menu, c), qPrintable(describe(c)));
    }
    menu->hide();
}

// Runs in the test: starts a child per screen.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void onScreen_data();
    void onScreen();
};

void TestScreenFit::onScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1366x768 100 %") << kLaptop << "1.0";
    QTest::newRow("1366x768 150 %") << kLaptop << "1.5";
    QTest::newRow("1920x1080 100 %") << kLargeScreen << "1.0";
}

void TestScreenFit::onScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath("screen.json"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert(kChildScale, scale);
    env.insert(kChildScreen, QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
    env.insert("XDG_CONFIG_HOME", dir.path()); // the user's settings start empty
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), kepotest::childArguments({}));
    QVERIFY(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // The child did run its checks.
    QVERIFY2(output.contains("Totals: 6 passed, 0 failed"), qPrintable(output));
}

static int testMain(int argc, char **argv) {
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kChildScale)) {
        ScreenChecks checks;
        return QTest::qExec(&checks, argc, argv);
    }
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}
KEPO_TEST_FUNCTION(testMain)

#include "tst_screenfit.moc"
