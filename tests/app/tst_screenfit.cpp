// Every window of the program on a 1366 x 768 laptop screen at 100 % and at
// 150 %: as designed where it fits, otherwise inside the screen with every
// lane, hour and button within reach of the scroll bars and of Tab.
//
// The screen is set when the platform starts, so each screen runs in a child
// copy of this test started with the offscreen platform's screen file and
// the scale factor.
#include "TestDataFolder.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "app/TF_ServerMove.h"
#include "app/TF_ServerSetup.h"
#include "data/ProgramValues.h"
#include "plan/TF_PlanCar.h"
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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace kepo;

namespace {

const QSize kLaptop(1366, 768);
const char kChildScale[] = "KEPO_TEST_SCREEN_SCALE";

// Where `w` shows inside `window`: its rectangle cut to the window's visible
// client area (the scroll area's viewport, when the contents scroll).
QRect shownRect(const QWidget *window, const QWidget *w) {
    QRect visible = window->rect();
    if (const QScrollArea *area = screenFitArea(window); area && area->isAncestorOf(w))
        visible = QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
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
        const bool hour = qobject_cast<QLabel *>(w) && w->parent()->objectName() == "Panel1" &&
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
    void screenIsTheLaptop();
    void everyWindowWithinReach();
    void zoomToFitIsTheUsersChoice();
};

void ScreenChecks::screenIsTheLaptop() {
    const double scale = qEnvironmentVariable(kChildScale).toDouble();
    const QSize expected = QSizeF(QSizeF(kLaptop) / scale).toSize();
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
            if (c->window() != window || !c->isVisibleTo(window) || c->focusPolicy() == Qt::NoFocus ||
                part || qobject_cast<TMyPanel *>(c) || c == screenFitArea(window))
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
    // At 100 % the laptop holds every window as designed; at 150 % the
    // board and the main menu do not, and scroll; the registers shrink
    // instead, their lists showing fewer rows, with no scrolling around them.
    scrolled.sort();
    if (scale == 1.0)
        QCOMPARE(scrolled, QStringList());
    else
        QVERIFY2(scrolled.contains(program.F_PlanCar->objectName()) &&
                     scrolled.contains(program.mainWindow()->objectName()) &&
                     !scrolled.contains("TF_Week") && !scrolled.contains("TF_ShowPlan"),
                 qPrintable(scrolled.join(' ')));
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
    TestDataFolder folder;
    DefaultServiceMinutes = 0;
    Program program;
    QTRY_COMPARE(DefaultServiceMinutes, 45);
    QVERIFY(program.F_PlanCar->buildBoard(QDate(2016, 2, 1)));
    QWidget *board = program.F_PlanCar;
    QWidget *menu = program.mainWindow();
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QCheckBox *choice = screenFitChoice(board);
    if (scale == 1.0) {
        QVERIFY(!choice); // nothing added where the window fits
        return;
    }
    QVERIFY(choice && choice->isVisibleTo(board) && !choice->isChecked());
    QCOMPARE(choice->accessibleName(), "画面に合わせて縮小");
    QVERIFY(!screenFitZoomView(board));
    // Scrolled to the last lane and the latest hour, then zoomed: the whole
    // board shows from its top left corner.
    QScrollArea *area = screenFitArea(board);
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        bar->setValue(bar->maximum());
    QVERIFY(area->widget()->pos() != QPoint(0, 0));
    QTest::mouseClick(choice, Qt::LeftButton);
    QVERIFY(screenFitZoomView(board));
    QCOMPARE(screenFitZoomView(board)->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    QVERIFY(screenZoom(board) < 1.0);
    for (QWidget *c : controls(board))
        QVERIFY2(wholeInZoomedView(board, c), qPrintable(describe(c)));
    QCOMPARE(QSettings().value("display/zoomToFit").toBool(), true);
    board->hide();

    // The main menu comes up zoomed; unchecked there, it scrolls again.
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(screenFitZoomView(menu));
    QCheckBox *menuChoice = screenFitChoice(menu);
    QVERIFY(menuChoice && menuChoice->isChecked());
    QTest::keyClick(menuChoice, Qt::Key_Space);
    QVERIFY(!screenFitZoomView(menu));
    QCOMPARE(screenZoom(menu), 1.0);
    QCOMPARE(QSettings().value("display/zoomToFit").toBool(), false);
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
    void laptopScreen_data();
    void laptopScreen();
};

void TestScreenFit::laptopScreen_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("100 %") << "1.0";
    QTest::newRow("150 %") << "1.5";
}

void TestScreenFit::laptopScreen() {
    QFETCH(QString, scale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath("screen.json"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(kLaptop.width())
                     .arg(kLaptop.height())
                     .toUtf8());
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert(kChildScale, scale);
    env.insert("XDG_CONFIG_HOME", dir.path()); // the user's settings start empty
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // The child did run its checks.
    QVERIFY2(output.contains("Totals: 5 passed, 0 failed"), qPrintable(output));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kChildScale)) {
        ScreenChecks checks;
        return QTest::qExec(&checks, argc, argv);
    }
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
