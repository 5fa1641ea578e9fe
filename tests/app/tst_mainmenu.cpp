// The main menu opens each window of the program, as the office uses it.
#include "ModalSteps.h"
#include "StartedProgram.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "ui/MessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QtTest>

using namespace kepo;

// Qt Test runs initTestCase once before the other slots, so the error display is installed before
// either test starts a program.
class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void buttonsOpenTheirWindows_data();
    void buttonsOpenTheirWindows();
    void mainWindowIsAWindowInTheMiddleOfTheScreen();
};

// Each row pairs the object name of a main-menu button with the class of the window it must open;
// both list buttons expect the same ReportPreview class.
void TestMainMenu::buttonsOpenTheirWindows_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("customers") << "b_cust"
                               << "TF_cust";
    QTest::newRow("service contents") << "b_naiyo"
                                      << "TF_Naiyo";
    QTest::newRow("cars") << "B_car"
                          << "TF_car";
    QTest::newRow("office") << "b_jigyo"
                            << "TF_j";
    QTest::newRow("weekly patterns") << "b_week"
                                     << "TF_Week";
    QTest::newRow("customer list") << "b_cust_r"
                                   << "ReportPreview";
    QTest::newRow("weekly pattern list") << "b_week_r"
                                         << "ReportPreview";
}

// Each row starts its own program, so the database changes made here are seen by only that row's
// click.
void TestMainMenu::buttonsOpenTheirWindows() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    StartedProgram started;
    QVERIFY(started.ready());
    Program &program = started.program;
    // Changed behind the program's back: the office button reads it again.
    QSqlQuery q(DM->FDConnection1.database());
    QVERIFY(q.exec("update t_j set jtime = 75"));
    // One customer with one weekly visit, so that every window and list has
    // something to show.
    QVERIFY(q.exec("insert into t_c (cname1, cname2) values ('山田', '山田太郎')"));
    QVERIFY(q.exec("insert into t_w (cid, wno2, ws1, ws2, wss, nid, carid) "
                   "values (1, 1, 9, 0, 45, 1, 1)"));

    QString opened;
    bool modal = false;
    // The first callback clicks the button, and the second receives the window it opened,
    // recording its class and whether it is modal before it returns.
    inModal([&] { program.mainWindow()->findChild<QPushButton *>(button)->click(); },
            [&](QWidget *w) {
                opened = windowClass(w);
                modal = w->isModal();
            });
    QCOMPARE(opened, window);
    QVERIFY(modal);
    // No message box text may have been shown while the window opened and closed.
    QCOMPARE(MessageBox::takeShownTexts(), QStringList());
    // Each window closes its dataset when it returns.
    for (Dataset *d : DM->findChildren<Dataset *>())
        QVERIFY2(!d->isOpen(), qPrintable(d->name()));
    // Only the office row checks the value: t_j's jtime was set to 75, so DefaultServiceMinutes
    // must now read 75.
    if (button == "b_jigyo")
        QCOMPARE(DefaultServiceMinutes, 75);
}

// Here the Program is built over a test data folder, without StartedProgram.
void TestMainMenu::mainWindowIsAWindowInTheMiddleOfTheScreen() {
    TestDataFolder folder;
    Program program;
    TF_NyuMain *main = program.mainWindow();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Screen readers announce it as the program's window.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(main);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Window);
    QCOMPARE(a->text(QAccessible::Name), main->windowTitle());
    // In the middle of the screen, its client area still 598 x 609.
    QCOMPARE(main->size(), QSize(598, 609));
    const QRect screen = main->screen()->availableGeometry();
    // QTRY_VERIFY2 polls until the condition holds or times out. A frame centre at (683,380)
    // against a screen centre at (684,381) gives a distance of 2 and passes, which allows for
    // rounding of an odd width or height.
    QTRY_VERIFY2((main->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window at %1,%2, screen centre %3,%4")
                                .arg(main->frameGeometry().center().x())
                                .arg(main->frameGeometry().center().y())
                                .arg(screen.center().x())
                                .arg(screen.center().y())));
}

KEPO_TEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
