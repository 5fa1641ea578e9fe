// The manual inside the program: F1 in a window opens that window's page,
// also while the window waits for an answer; the main menu's ヘルプ opens
// the contents; every page, link and picture the build compiled in is there.
#include "ModalSteps.h"
#include "StartedProgram.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/TF_ServerMove.h"
#include "app/TF_ServerSetup.h"
#include "help/HelpPages.h"
#include "help/HelpWindow.h"
#include "plan/TF_PlanCar.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

using namespace kepo;

namespace {

help::HelpWindow *shownHelp() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<help::HelpWindow *>(w); h && h->isVisible())
            return h;
    return nullptr;
}

void pressF1(QWidget *window) {
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_F1);
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void everyWindowHasItsPage();
    void f1OpensTheWindowsPage_data();
    void f1OpensTheWindowsPage();
    void f1WorksWhileAWindowWaitsForAnAnswer();
    void contentsButtonAndTheWaysBack();
    void everyLinkAndPictureIsThere();
};

// Each window the program makes has a page of its own; none falls back to
// the contents (a renamed window would).
void TestHelp::everyWindowHasItsPage() {
    StartedProgram started;
    QVERIFY(started.ready());
    TF_ServerSetup serverSetup(started.program.mainWindow());
    TF_ServerMove serverMove(started.program.mainWindow());
    int windows = 0;
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isWindow() || !(qobject_cast<QDialog *>(w) || qobject_cast<QMainWindow *>(w)))
            continue;
        ++windows;
        QVERIFY2(help::pageFor(w) != help::kContents, w->metaObject()->className());
    }
    QVERIFY(windows >= 12);
}

void TestHelp::f1OpensTheWindowsPage_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    QTest::newRow("main menu") << "TF_NyuMain"
                               << "first-start";
    QTest::newRow("customers") << "F_cust"
                               << "registers";
    QTest::newRow("weekly patterns") << "TF_Week"
                                     << "weekly";
    QTest::newRow("plan menu") << "TF_YoteiMenu"
                               << "month";
    QTest::newRow("day board") << "F_PlanCar"
                               << "board";
    QTest::newRow("csv out") << "TF_CsvExport"
                             << "data";
}

void TestHelp::f1OpensTheWindowsPage() {
    QFETCH(QString, window);
    QFETCH(QString, page);
    StartedProgram started;
    QVERIFY(started.ready());
    if (window == "F_PlanCar")
        QVERIFY(started.program.F_PlanCar->buildBoard(QDate(2027, 1, 13)));
    QWidget *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == window)
            w = top;
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    pressF1(w);
    help::HelpWindow *shown = shownHelp();
    QVERIFY(shown);
    QCOMPARE(shown->page(), page);
    // The page itself came: a title, and text beyond it.
    QVERIFY(!shown->text->documentTitle().isEmpty());
    QVERIFY(shown->windowTitle().contains(shown->text->documentTitle()));
    QVERIFY(shown->text->toPlainText().size() > 500);
    // In the manual's own look, which every page shares.
    QVERIFY(shown->text->document()->defaultStyleSheet().contains("h1"));
    shown->close();
}

// A register open as the user opens it (it waits for its answer): the help
// window comes over it and takes clicks, as a window of the register.
void TestHelp::f1WorksWhileAWindowWaitsForAnAnswer() {
    StartedProgram started;
    QVERIFY(started.ready());
    QWidget *help = nullptr;
    QString page;
    QVERIFY(inModal([&] { started.program.mainWindow()->b_jigyo->click(); },
                    [&](QWidget *office) {
                        pressF1(office);
                        auto *shown = shownHelp();
                        if (shown) {
                            help = shown;
                            page = shown->page();
                            // Not blocked by the waiting register.
                            QCOMPARE(shown->parentWidget(), office);
                            shown->B_Contents->click();
                            QCOMPARE(shown->page(), help::kContents);
                        }
                        static_cast<QDialog *>(office)->reject();
                    }));
    QVERIFY(help);
    QCOMPARE(page, QStringLiteral("registers"));
}

void TestHelp::contentsButtonAndTheWaysBack() {
    StartedProgram started;
    QVERIFY(started.ready());
    TF_NyuMain *menu = started.program.mainWindow();
    menu->show();
    QCOMPARE(menu->B_Help->accessibleName(), QStringLiteral("ヘルプ"));
    menu->B_Help->click();
    help::HelpWindow *shown = shownHelp();
    QVERIFY(shown);
    QCOMPARE(shown->page(), help::kContents);
    QVERIFY(!shown->B_Back->isEnabled());
    // A link of the contents is followed inside the window, and 戻る and
    // 進む walk the way taken.
    shown->text->setSource(help::pageUrl(QStringLiteral("board")));
    QCOMPARE(shown->page(), QStringLiteral("board"));
    QVERIFY(shown->B_Back->isEnabled());
    shown->B_Back->click();
    QCOMPARE(shown->page(), help::kContents);
    QVERIFY(shown->B_Forward->isEnabled());
    shown->B_Forward->click();
    QCOMPARE(shown->page(), QStringLiteral("board"));
    // F1 inside the manual leaves it on its page.
    pressF1(shown);
    QCOMPARE(shown->page(), QStringLiteral("board"));
}

// Every page the program carries links only to pages it carries, shows
// only pictures it carries, and each picture is a real window's.
void TestHelp::everyLinkAndPictureIsThere() {
    QStringList pages;
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")});
    while (it.hasNext())
        pages << QFileInfo(it.next()).completeBaseName();
    for (const char *needed : {"index", "first-start", "registers", "weekly", "month", "board",
                               "printing", "data", "desks", "server"})
        QVERIFY2(pages.contains(QLatin1String(needed)), needed);
    QSet<QString> pictures;
    const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"#]+)"));
    for (const QString &page : pages) {
        QFile file(QStringLiteral(":/help/%1.html").arg(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (const auto &m : reference.globalMatch(html)) {
            const QString target = m.captured(2);
            QVERIFY2(QFile::exists(QStringLiteral(":/help/") + target),
                     qPrintable(page + " -> " + target));
            if (m.captured(1) == "src")
                pictures << target;
        }
    }
    QVERIFY(pictures.size() >= 8);
    for (const QString &picture : pictures) {
        const QImage image(QStringLiteral(":/help/") + picture);
        QVERIFY2(image.width() >= 300 && image.height() >= 150, qPrintable(picture));
        // A window, not an empty grab: more than one colour.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours << image.pixel(x, y);
        QVERIFY2(colours.size() > 4, qPrintable(picture));
    }
}

KEPO_TEST_MAIN(TestHelp)
#include "tst_help.moc"
