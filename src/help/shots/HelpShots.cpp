// Takes the manual's pictures of the real windows, offscreen, on a made-up
// office in a data folder of its own: run by the build, so the pictures
// always show the windows as they are.
//
//     kepo_helpshots <folder>    writes <folder>/<name>.png

#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "data/store/CodeNames.h"
#include "plan/BoardToolBar.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_Results.h"
#include "plan/TMyPanel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace kepo;

namespace {

// Folder the pictures are written to, taken from the argument in main.
QString outFolder;
// Counted rather than fatal, so every picture is still attempted; main exits with 1 when any
// failure was counted.
int failures = 0;

void fail(const QString &what) {
    std::fprintf(stderr, "kepo_helpshots: %s\n", qPrintable(what));
    ++failures;
}

// Runs a local event loop for `ms`, so pending layouts, paints and timers are handled before the
// next step.
void settle(int ms = 150) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Checks every 50 ms, so the default 10000 ms allows 200 checks plus a last one after the final
// wait.
bool waitFor(const std::function<bool()> &condition, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition())
            return true;
        settle(50);
    }
    return condition();
}

// Only visible top-level windows count, so a hidden window with the same object name is passed
// over.
QWidget *shownWindow(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Settles first so the window has painted before grab() renders it.
void save(QWidget *window, const QString &picture) {
    settle();
    const QString file = QDir(outFolder).filePath(picture + QStringLiteral(".png"));
    if (!window->grab().save(file))
        fail(QStringLiteral("cannot write %1").arg(file));
}

// Opens a window that waits for an answer through `open` (as the user's
// click does), takes its picture once it shows, after `whileUp`, and
// closes it again.
void shootDialog(const QString &name, const QString &picture, const std::function<void()> &open,
                 const std::function<void()> &whileUp = {}) {
    // The timer is started before open(), because open() runs the dialog's own blocking loop; the
    // timer fires inside that loop.
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *w = shownWindow(name);
        // The window must be the active modal widget, not merely shown, before its picture is
        // taken.
        if (!w || QApplication::activeModalWidget() != w)
            return;
        // Stopped before whileUp, which may open a nested dialog and run its loop, so this picture
        // is taken once.
        poll->stop();
        poll->deleteLater();
        if (whileUp)
            whileUp();
        save(w, picture);
        // done() ends the dialog's exec, so open() returns; other windows are only hidden.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->done(QDialog::Rejected);
        else
            w->hide();
    });
    poll->start();
    open();
    // The timer is still running only if the lambda never reached its stop, meaning open()
    // returned without the window ever being the active modal one.
    if (poll->isActive()) { // the window never came up
        poll->deleteLater();
        fail(QStringLiteral("%1 did not open").arg(name));
    }
}

// Binds `values` to the placeholders in order; a failed prepare or exec counts a failure and
// returns false.
bool exec(const QString &sql, const QVariantList &values = {}) {
    QSqlQuery q(DM->FDConnection1.database());
    if (!q.prepare(sql))
        return fail(q.lastError().text()), false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError().text() + QStringLiteral(": ") + sql), false;
    return true;
}

// A small office: six customers, their weekly visits and a day of visits
// on three cars.
void fillOffice(const QDate &day) {
    // Fills in office record 1 with a name, address, telephone and fax number.
    exec(QStringLiteral("UPDATE t_j SET jname = ?, jadd = ?, jtel = ?, jfax = ? WHERE jid = 1"),
         {QStringLiteral("さくら訪問入浴ステーション"), QStringLiteral("東京都中野区本町1-2-3"),
          QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5679")});
    const QStringList cars{QStringLiteral("1号車"), QStringLiteral("2号車"),
                           QStringLiteral("3号車")};
    // Renames cars 1 to 3, the car id being i + 1.
    for (int i = 0; i < cars.size(); ++i)
        exec(QStringLiteral("UPDATE tm_car SET carname1 = ?, carname2 = ? WHERE carid = ?"),
             {cars[i], cars[i], i + 1});
    struct Customer {
        const char *shortName, *fullName, *kana;
        int car, hour, minute;
    };
    const Customer customers[] = {
        {"山田", "山田　花子", "ヤマダ ハナコ", 1, 9, 30},
        {"佐藤", "佐藤　一郎", "サトウ イチロウ", 1, 11, 0},
        {"鈴木", "鈴木　和子", "スズキ カズコ", 1, 14, 0},
        {"高橋", "高橋　正", "タカハシ タダシ", 2, 10, 0},
        {"田中", "田中　幸子", "タナカ サチコ", 2, 13, 30},
        {"伊藤", "伊藤　清", "イトウ キヨシ", 3, 15, 0},
    };
    // cid is raised before each insert, so the six customers get ids 101 to 106.
    int cid = 100;
    for (const Customer &c : customers) {
        ++cid;
        exec(QStringLiteral("INSERT INTO t_c (cid, cname1, cname2, ckana, cflag) "
                            "VALUES (?, ?, ?, ?, 0)"),
             {cid, QString::fromUtf8(c.shortName), QString::fromUtf8(c.fullName),
              QString::fromUtf8(c.kana)});
        // Each customer gets a weekly visit and a visit on `day`, both on the customer's car at
        // the same start time.
        exec(QStringLiteral("INSERT INTO t_w (cid, carid, wno2, wno5, nid, ws1, ws2, wss) "
                            "VALUES (?, ?, 1, 1, 1, ?, ?, 60)"),
             {cid, c.car, c.hour, c.minute});
        exec(QStringLiteral("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                            "VALUES (?, ?, ?, 1, ?, ?, 60)"),
             {day.toString(Qt::ISODate), cid, c.car, c.hour, c.minute});
    }
    exec(QStringLiteral("UPDATE t_c SET ccare = 5, cdoctor = 0 WHERE cid = 101"));
    struct Person {
        const char *name, *kana;
        int job, drives, daysOff;
    };
    const Person staff[] = {
        {"青木　恵", "アオキ メグミ", 0, 1, 0},   {"井上　真理", "イノウエ マリ", 1, 0, 1},
        {"上田　健", "ウエダ ケン", 2, 1, 65},    {"江口　聡", "エグチ サトシ", 2, 1, 0},
        {"岡本　由美", "オカモト ユミ", 2, 0, 8},
    };
    for (const Person &p : staff)
        exec(QStringLiteral("INSERT INTO t_staff (stname, stkana, stjob, stdrive, stdaysoff) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(p.name), QString::fromUtf8(p.kana), p.job, p.drives, p.daysOff});
    // These stid values refer to the five staff inserted above, in order, and match only if they
    // received ids 1 to 5.
    exec(QStringLiteral("INSERT INTO tm_carcrew (carid, stid) VALUES (1, 1), (1, 3), (1, 5), "
                        "(2, 2), (2, 4), (3, 3)"));
    // Staff member 1 is on leave from a week after `day` to two days later.
    exec(QStringLiteral("INSERT INTO t_leave (stid, lfrom, lto, lkind) VALUES (1, ?, ?, 0)"),
         {day.addDays(7).toString(Qt::ISODate), day.addDays(9).toString(Qt::ISODate)});
}

// Returns null after counting a failure, so callers must check before using the button.
QPushButton *buttonOf(QWidget *window, const char *name) {
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(name));
    if (!b)
        fail(QStringLiteral("no button %1").arg(QString::fromLatin1(name)));
    return b;
}

// A missing button leaves the window as it is and counts only as a failure.
void click(QWidget *window, const char *name) {
    if (QPushButton *b = buttonOf(window, name))
        b->click();
}

} // namespace

int main(int argc, char **argv) {
    // The pictures are the same on every machine: an offscreen laptop
    // screen, the program's own fonts and theme, and a data folder and
    // settings of their own (never the builder's).
    QTemporaryDir home;
    // Qt's offscreen platform reads its screens from this JSON: one screen of 1366 by 768 at 96
    // dpi and device pixel ratio 1.
    QFile screen(QDir(home.path()).filePath(QStringLiteral("screen.json")));
    if (!screen.open(QIODevice::WriteOnly) ||
        screen.write("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, "
                     "\"width\": 1366, \"height\": 768, \"logicalDpi\": 96, "
                     "\"logicalBaseDpi\": 96, \"dpr\": 1}]}") < 0)
        return 1;
    screen.close();
    // Set before QApplication is built, because the platform plugin and the XDG data and config
    // paths are read during start-up; both paths point into the temporary folder.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kepo"));
    // Checked after QApplication, which removes Qt's own options from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kepo_helpshots FOLDER\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outFolder);
    applyTheme(app);

    // Reset to 0 so the wait below sees it become nonzero; that, with the open connection, is
    // taken as start-up having finished.
    DefaultServiceMinutes = 0;
    Program program;
    TF_NyuMain *menu = program.mainWindow();
    menu->show();
    if (!waitFor([] { return DefaultServiceMinutes != 0 && DM && DM->FDConnection1.isOpen(); })) {
        fail(QStringLiteral("the database did not open"));
        return 1;
    }
    // Uses the current date, so the board and results show the same day the visits were entered
    // for.
    const QDate day = QDate::currentDate();
    fillOffice(day);

    save(menu, QStringLiteral("main"));
    // Each shootDialog call returns only after its dialog has been shot and closed, so the
    // pictures are taken one after another.
    shootDialog(QStringLiteral("F_j"), QStringLiteral("office"), [&] { click(menu, "b_jigyo"); });
    shootDialog(QStringLiteral("F_cust"), QStringLiteral("customer"),
                [&] { click(menu, "b_cust"); });
    shootDialog(QStringLiteral("F_Staff"), QStringLiteral("staff"),
                [&] { click(menu, "B_Staff"); });
    shootDialog(QStringLiteral("F_car"), QStringLiteral("car"), [&] { click(menu, "B_car"); });
    shootDialog(QStringLiteral("F_Naiyo"), QStringLiteral("naiyo"),
                [&] { click(menu, "b_naiyo"); });
    shootDialog(QStringLiteral("TF_Week"), QStringLiteral("week"), [&] { click(menu, "b_week"); });
    // While the plan menu is modal, whileUp opens TF_ShowPlan from it, so that picture has the
    // menu behind it.
    shootDialog(
        QStringLiteral("TF_YoteiMenu"), QStringLiteral("planmenu"), [&] { click(menu, "b_yotei"); },
        [&] {
            QWidget *planMenu = shownWindow(QStringLiteral("TF_YoteiMenu"));
            shootDialog(QStringLiteral("TF_ShowPlan"), QStringLiteral("showplan"),
                        [&] { click(planMenu, "B_ShowPlan"); });
        });
    shootDialog(QStringLiteral("TF_CsvExport"), QStringLiteral("csvexport"),
                [&] { click(menu, "B_CsvExport"); });

    // If buildBoard returns false, the board, crew and results pictures are all skipped.
    if (!program.F_PlanCar->buildBoard(day)) {
        fail(QStringLiteral("the day board did not open"));
    } else {
        program.F_PlanCar->show();
        save(program.F_PlanCar, QStringLiteral("board"));
        // The crew window of the first car, its second person chosen.
        shootDialog(
            QStringLiteral("F_Crew"), QStringLiteral("crew"),
            [&] {
                QWidget *title = program.F_PlanCar->carp[1];
                const QPointF at(title->width() / 2.0, title->height() / 2.0);
                // The double-click is sent to the centre of the car's title, as the user's
                // double-click would be, with its screen position from mapToGlobal.
                QMouseEvent press(QEvent::MouseButtonDblClick, at, title->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(title, &press);
            },
            [&] {
                auto *list = shownWindow(QStringLiteral("F_Crew"))->findChild<QListWidget *>();
                // The second row is chosen only when the list has more than one entry.
                if (list && list->count() > 1)
                    list->setCurrentRow(1);
            });
        // The day's results, most done and one cancelled.
        shootDialog(
            QStringLiteral("TF_Results"), QStringLiteral("results"),
            [&] { program.F_PlanCar->toolBar->B_Results->click(); },
            [&] {
                auto *results =
                    qobject_cast<TF_Results *>(shownWindow(QStringLiteral("TF_Results")));
                // With fewer than two rows, the picture is taken with the results as they are.
                if (!results || results->TG_Results->rowCount() < 2)
                    return;
                results->markAllDone();
                // Row 1 is changed after markAllDone, so the picture shows every visit done except
                // one cancelled with reason 0.
                results->chooseCode(1, TF_Results::StateColumn, VisitState::Cancelled);
                results->chooseCode(1, TF_Results::ReasonColumn, 0);
            });
        program.F_PlanCar->hide();
    }
    // The exit code is 0 only when no failure was counted.
    return failures == 0 ? 0 : 1;
}
