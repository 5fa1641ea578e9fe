// Two desks on one database file. Each kind of write of rows read earlier
// (the day board, the plan list, the month's expansion, a master row) races
// a write of the same rows by the other desk: the desk that writes second
// writes nothing and is told, and the first desk's rows stay as it wrote
// them. The desks are two data modules in one process (the windows, with
// their message boxes answered) and two processes (this test program started
// again as the second desk, in step with this one through its pipes).
#include "ModalSteps.h"
#include "SecondDesk.h"
#include "TestDataFolder.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TestServer.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "app/ThisCopy.h"
#include "data/base/DataHooks.h"
#include "data/file/DataLocation.h"
#include "data/file/InUseMarks.h"
#include "data/server/ServerSettings.h"
#include "data/store/ChangeCheck.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_ShowPlan.h"
#include "plan/TMyPanel.h"
#include "ui/MessageBox.h"
#include "weekly/Expansion.h"
#include "weekly/TF_WeekToPlan.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace kepo;

class TestTwoDesks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void init() { MessageBox::takeShownTexts(); }
    void boardMoveIsNotLostToTheOtherDesk_data();
    void boardMoveIsNotLostToTheOtherDesk();
    void planListRowChangedElsewhere_data();
    void planListRowChangedElsewhere();
    void expansionOfAMonthChangedElsewhere_data();
    void expansionOfAMonthChangedElsewhere();
    void secondProcessLosesTheRace_data();
    void secondProcessLosesTheRace();
    void boardLosesToASecondProcess();
    void candidateTicksAreEachDesks();
    void mainMenuTellsOfTheOtherCopy();
    void eachCopyCleansItsOwnPictures();
};

namespace {

const QDate kDay(2016, 2, 1);

// A customer's visit of the day as stored (a registered day gives its
// visits new numbers, so the customer finds it).
QString stored(TestDb &db, int cid) {
    return db
        .scalar("select carid || ' ' || ss1 || ':' || ss2 || ' ' || coalesce(setc1, '') from t_s "
                "where cid = ?",
                {cid})
        .toString();
}

// Drags a visit panel across the board by `dx` pixels, as the mouse does.
void drag(TF_PlanCar *board, TMyPanel *panel, int dx) {
    QVERIFY(panel);
    auto cursor = std::make_shared<QPoint>(400, 300);
    board->cursorPos = [cursor] { return *cursor; };
    board->PanelMouseDown(panel, Qt::LeftButton, false);
    cursor->rx() += dx;
    board->PanelMouseMove(Qt::NoModifier);
    board->PanelMouseUp();
}

TMyPanel *panelOf(TF_PlanCar *board, int cid) {
    for (TMyPanel *p : board->visitPanels())
        if (p->cid == cid)
            return p;
    return nullptr;
}

void click(QWidget *w, const char *button) {
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
}

} // namespace

void TestTwoDesks::boardMoveIsNotLostToTheOtherDesk_data() {
    QTest::addColumn<bool>("readAnew");
    QTest::newRow("keep the board") << false;
    QTest::newRow("read the day anew and redo") << true;
}

// Desk A moves a visit and registers; desk B, whose board was read before,
// registers its own edit of the same day: A's move must not vanish.
void TestTwoDesks::boardMoveIsNotLostToTheOtherDesk() {
    QFETCH(bool, readAnew);
    TestDb db;
    const int c1 = db.addCustomer("山田", "山田太郎");
    const int c2 = db.addCustomer("佐藤", "佐藤花子");
    const int moved = c1, edited = c2; // each customer's one visit of the day
    db.addVisit(kDay, c1, 1, 1, 9, 0, 45);
    db.addVisit(kDay, c2, 2, 1, 13, 0, 45);
    SecondDesk deskB;
    TF_PlanCar boardA, boardB;
    const QString movedBefore = stored(db, moved);
    const QString editedBefore = stored(db, edited);
    QString movedByA;
    bool savedB = true;

    SecondDesk::Use useB(deskB.dm.get());
    const QStringList windows =
        inModals([&] { savedB = boardB.planDay(kDay, {}); },
                 {[&](QWidget *) {
                      {
                          SecondDesk::Use useA(db.dm());
                          const bool savedA = [&] {
                              bool saved = false;
                              inModal([&] { saved = boardA.planDay(kDay, {}); },
                                      [&](QWidget *) {
                                          drag(&boardA, panelOf(&boardA, moved), 60);
                                          MessageBox::queueAnswer(QMessageBox::Ok);
                                          click(&boardA, "B_Ok");
                                      });
                              return saved;
                          }();
                          QVERIFY(savedA);
                      }
                      movedByA = stored(db, moved);
                      QVERIFY(movedByA != movedBefore);
                      drag(&boardB, panelOf(&boardB, edited), -60);
                      MessageBox::queueAnswer(QMessageBox::Ok);
                      MessageBox::queueAnswer(readAnew ? QMessageBox::Yes : QMessageBox::No);
                      click(&boardB, "B_Ok");
                  },
                  [&](QWidget *) {
                      // The board is back: as the day is now, or with B's edit kept.
                      TMyPanel *m = panelOf(&boardB, moved);
                      QVERIFY(m);
                      const QString shown =
                          QString("%1 %2:%3 ").arg(m->carid).arg(m->ss1).arg(m->ss2);
                      QCOMPARE(shown + QString(), readAnew ? movedByA : movedBefore);
                      QVERIFY(panelOf(&boardB, edited));
                      if (readAnew) {
                          drag(&boardB, panelOf(&boardB, edited), -60); // redone from the list
                          MessageBox::queueAnswer(QMessageBox::Ok);
                          click(&boardB, "B_Ok");
                      } else {
                          QVERIFY(panelOf(&boardB, edited)->ss1 < 13); // the edit is still there
                          MessageBox::queueAnswer(QMessageBox::Ok);
                          click(&boardB, "B_Cancel");
                      }
                  }});
    QCOMPARE(windows, (QStringList{"F_PlanCar", "F_PlanCar"}));
    QCOMPARE(savedB, readAnew);
    const QStringList texts = MessageBox::takeShownTexts();
    const QString told = texts.filter("他の端末で変更されました").value(0);
    QVERIFY2(told.startsWith("この日（2016/02/01）の予定は他の端末で変更されました。"
                             "こちらの変更は登録していません。"),
             qPrintable(texts.join("\n---\n")));
    QVERIFY2(told.contains("変更：佐藤 13:00〜13:45"), qPrintable(told)); // B's own edit, to redo
    QCOMPARE(texts.filter("(no box came").size(), 0);
    // A's move is there in both cases; B's edit only once redone on the day as it is.
    QCOMPARE(stored(db, moved), movedByA);
    if (readAnew) {
        QCOMPARE(
            db.scalar("select count(*) from t_s where sdate = ?", {kDay.toString(Qt::ISODate)}),
            QVariant(2));
        QCOMPARE(db.scalar("select ss1 < 13 from t_s where cid = ?", {c2}), QVariant(1));
    } else {
        QCOMPARE(stored(db, edited), editedBefore);
    }
}

void TestTwoDesks::planListRowChangedElsewhere_data() {
    QTest::addColumn<bool>("readAnew");
    QTest::newRow("keep the input") << false;
    QTest::newRow("read anew") << true;
}

// The plan list of desk A saves a visit desk B changed since A read it.
void TestTwoDesks::planListRowChangedElsewhere() {
    QFETCH(bool, readAnew);
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    const QDate day(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const int sid = db.addVisit(day, cid, 1, 1, 9, 0, 45, "前");
    SecondDesk deskB;
    TF_ShowPlan list;
    int closedWith = -1;
    const QStringList windows =
        inModals([&] { closedWith = list.execute(); }, {[&](QWidget *w) {
                     Dataset *other = deskB.dm->FD_Plan;
                     QVERIFY(other->open());
                     QVERIFY(other->setValue("ss1", 15));
                     QVERIFY(other->post());
                     auto *note = w->findChild<QLineEdit *>("C_setc1");
                     QTest::keyClicks(note, "X");
                     MessageBox::queueAnswer(readAnew ? QMessageBox::Yes : QMessageBox::No);
                     click(w, "B_Close");
                     // Not closed: the save was refused, and the window shows either
                     // the input or the visit as it is now.
                     QVERIFY(w->isVisible());
                     QCOMPARE(note->text(), readAnew ? QString("前") : QString("前X"));
                     QCOMPARE(db.dm()->FD_Plan->isEditing(), !readAnew);
                     if (!readAnew)
                         click(w, "B_Cancel");
                     click(w, "B_Close");
                 }});
    QCOMPARE(windows, QStringList{"TF_ShowPlan"});
    QCOMPARE(closedWith, int(QDialog::Accepted));
    const QStringList texts = MessageBox::takeShownTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith("この予定のデータは他の端末で変更されました。"),
             qPrintable(texts.first()));
    QVERIFY2(texts.first().contains("前 → 前X"), qPrintable(texts.first()));
    QCOMPARE(db.scalar("select ss1 || ' ' || setc1 from t_s where sid = ?", {sid}),
             QVariant("15 前"));
}

void TestTwoDesks::expansionOfAMonthChangedElsewhere_data() {
    QTest::addColumn<bool>("readAnew");
    QTest::newRow("keep, then cancel") << false;
    QTest::newRow("read anew, then expand") << true;
}

// Desk A's expansion window is open on February; desk B registers a day of
// February. A's "expand" then replaces nothing until A has seen that.
void TestTwoDesks::expansionOfAMonthChangedElsewhere() {
    QFETCH(bool, readAnew);
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) values (?, 1, 1, 9, 0, 45, 1)",
            {cid});
    SecondDesk deskB;
    TF_WeekToPlan window;
    window.selectMonth(2024, 2);
    bool expanded = false;
    const QStringList windows = inModals(
        [&] { expanded = window.runExpansion(); },
        {[&](QWidget *w) {
             Visit v;
             v.cid = cid;
             v.carid = 3;
             v.nid = 1;
             v.ss1 = 16;
             v.sss = 30;
             QString error;
             QVERIFY(deskB.dm->FDConnection1.ensureOpen());
             QVERIFY(saveDay(deskB.dm->FDConnection1.database(), QDate(2024, 2, 14), {v}, &error));
             MessageBox::queueAnswer(QMessageBox::Yes); // replace the month's visits
             MessageBox::queueAnswer(readAnew ? QMessageBox::Yes : QMessageBox::No);
             click(w, "B_WeekToPlanGo");
         },
         [&](QWidget *w) {
             // The window is back; nothing was replaced yet.
             QCOMPARE(db.scalar("select count(*) from t_s"), QVariant(1));
             if (readAnew) {
                 MessageBox::queueAnswer(QMessageBox::Yes);
                 click(w, "B_WeekToPlanGo");
             } else {
                 click(w, "B_WeekToPlanCancel");
             }
         }});
    QCOMPARE(windows, (QStringList{"TF_WeekToPlan", "TF_WeekToPlan"}));
    QCOMPARE(expanded, readAnew);
    const QStringList texts = MessageBox::takeShownTexts();
    QVERIFY2(texts.filter("2024年2月の予定は他の端末で変更されました。展開していません。").size() ==
                 1,
             qPrintable(texts.join("\n---\n")));
    // B's visit stands either way (added by hand, it is kept). Read anew and
    // expanded: the weekly Mondays besides.
    QCOMPARE(db.scalar("select count(*) from t_s where ss1 = 16"), QVariant(1));
    QCOMPARE(db.scalar("select count(*) from t_s where ss1 = 9"), QVariant(readAnew ? 4 : 0));
}

// --- two processes -------------------------------------------------------

namespace {

// The second process works on the server database this desk works on, when
// it does; it is told which in this variable, in the client library's words
// (its password comes from the same password file).
const char *const kSecondDeskServer = "KEPO_SECOND_DESK_SERVER";

QString quotedValue(const QString &value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString connectionText(const ServerSettings &s) {
    QString text = QStringLiteral("port=%1 dbname=%2").arg(s.port).arg(quotedValue(s.database));
    if (!s.host.isEmpty())
        text += QStringLiteral(" host=") + quotedValue(s.host);
    if (!s.user.isEmpty())
        text += QStringLiteral(" user=") + quotedValue(s.user);
    return text;
}

// The second desk, in a process of its own: reads what it is told to
// ("day", "row" or "month"), says "read", waits for "write", writes its own
// change of those rows as the program would, and says what came of it.
int runSecondDesk(const QString &what) {
    QString error;
    if (!layOutDataFolder(&error))
        return 2;
    TDM dm;
    dm.FDConnection1.setFileName(DbFileName);
    const QString serverText = qEnvironmentVariable(kSecondDeskServer);
    if (!serverText.isEmpty()) {
        ServerSettings server;
        if (!parseServerSettings(serverText, &server, &error)) {
            std::cerr << error.toStdString() << std::endl;
            return 2;
        }
        dm.FDConnection1.setServer(server);
    }
    if (!dm.FDConnection1.ensureOpen())
        return 2;
    if (what == "mark") {
        // A copy that runs until told to end (or is killed), with a picture of its own.
        ThisCopy copy;
        copy.start();
        QFile picture(JpgFolder + "/20240201.jpg");
        if (!picture.open(QIODevice::WriteOnly))
            return 2;
        picture.close();
        std::cout << "placed " << picture.fileName().toStdString() << std::endl;
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    bool asked = false;
    setChangedElsewhereHandler([&asked](const QString &) {
        asked = true;
        return false;
    });
    QSqlDatabase db = dm.FDConnection1.database();
    QSqlError unread;
    QByteArray asRead;
    if (what == "day")
        asRead = fingerprintOf(db, dayVisits(kDay), &unread);
    else if (what == "month")
        asRead = fingerprintOf(db, monthVisits(kDay.year(), kDay.month()), &unread);
    else if (!dm.FD_cust->open() || dm.FD_cust->isEmpty())
        return 2;
    std::cout << "read" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "write")
        return 2;
    QString outcome = "failed";
    if (what == "day") {
        Visit v;
        v.cid = 1;
        v.carid = 5;
        v.nid = 1;
        v.ss1 = 17;
        v.sss = 30;
        switch (saveDayAsRead(db, kDay, asRead, {v}, &error)) {
        case DaySave::Saved:
            outcome = "saved";
            break;
        case DaySave::ChangedElsewhere:
            outcome = "changed";
            break;
        case DaySave::Failed:
            outcome = "failed";
            break;
        }
    } else if (what == "month") {
        bool changed = false;
        outcome =
            expandMonth(kDay.year(), kDay.month(), ExpansionScope::WholeMonth, asRead, &changed)
                ? "saved"
            : changed ? "changed"
                      : "failed";
    } else {
        dm.FD_cust->setValue("cetc1", "別端末");
        outcome = dm.FD_cust->post() ? "saved" : asked ? "changed" : "failed";
    }
    std::cout << outcome.toStdString() << std::endl;
    return 0;
}

// This test program started again as the second desk on the same data folder.
struct SecondProcess {
    QProcess process;
    explicit SecondProcess(const QString &what, const QString &user = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!user.isEmpty())
            env.insert("USER", user);
        env.remove(kSecondDeskServer);
        if (DM && DM->FDConnection1.isServer())
            env.insert(kSecondDeskServer, connectionText(DM->FDConnection1.server()));
        process.setProcessEnvironment(env);
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments(kepotest::childArguments({"--second-desk", what}));
        process.start();
    }
    ~SecondProcess() {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
    }
    // The next line it says; empty when it ended or said nothing in time.
    QString line() {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(30000))
                return {};
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    void say(const char *text) { process.write(QByteArray(text) + '\n'); }
};

} // namespace

void TestTwoDesks::secondProcessLosesTheRace_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("day board") << "day";
    QTest::newRow("master row") << "row";
    QTest::newRow("month's expansion") << "month";
}

// Both desks read; this one writes first; the second process then writes
// nothing and says it was told.
void TestTwoDesks::secondProcessLosesTheRace() {
    QFETCH(QString, what);
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) values (?, 1, 1, 9, 0, 45, 1)",
            {cid});
    const int sid = db.addVisit(kDay, cid, 1, 1, 9, 0, 45);
    db.dm()->FDConnection1.close(); // the other process opens the file on its own
    SecondProcess other(what);
    QCOMPARE(other.line(), QString("read"));
    QVERIFY(db.dm()->FD_cust->open());
    if (what == "row") {
        QVERIFY(db.dm()->FD_cust->setValue("cetc1", "こちら"));
        QVERIFY(db.dm()->FD_cust->post());
    } else {
        db.exec("update t_s set ss1 = 11 where sid = ?", {sid}); // this desk's own write
    }
    other.say("write");
    QCOMPARE(other.line(), QString("changed"));
    QCOMPARE(db.scalar("select count(*) from t_s"), QVariant(1));
    QCOMPARE(db.scalar("select ss1 from t_s where sid = ?", {sid}),
             QVariant(what == "row" ? 9 : 11));
    QCOMPARE(db.scalar("select coalesce(cetc1, '') from t_c where cid = ?", {cid}),
             QVariant(what == "row" ? "こちら" : ""));
}

// The fault as found, across processes: this desk's board is open on the
// day, the other process registers its edit of the day; this desk's board
// then writes nothing over it and says so.
void TestTwoDesks::boardLosesToASecondProcess() {
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    db.addVisit(kDay, cid, 1, 1, 9, 0, 45);
    SecondProcess other("day");
    QCOMPARE(other.line(), QString("read"));
    TF_PlanCar board;
    bool saved = true;
    inModals([&] { saved = board.planDay(kDay, {}); },
             {[&](QWidget *) {
                  other.say("write");
                  QCOMPARE(other.line(), QString("saved"));
                  drag(&board, panelOf(&board, cid), 60);
                  MessageBox::queueAnswer(QMessageBox::Ok);
                  MessageBox::queueAnswer(QMessageBox::No);
                  click(&board, "B_Ok");
              },
              [&](QWidget *) {
                  MessageBox::queueAnswer(QMessageBox::Ok);
                  click(&board, "B_Cancel");
              }});
    QVERIFY(!saved);
    QVERIFY(MessageBox::takeShownTexts()
                .filter("この日（2016/02/01）の予定は他の端末で変更されました。")
                .size() == 1);
    // The other desk's day stands: its one visit at 17:00, none of this board's.
    QCOMPARE(db.joined("select ss1 || ' ' || carid from t_s order by sid"), QString("17 5"));
}

// Each desk ticks its own candidates for the expansion: a second desk that
// opens the expansion meanwhile neither clears nor changes them.
void TestTwoDesks::candidateTicksAreEachDesks() {
    TestDb db;
    for (const char *name : {"山田", "佐藤"}) {
        const int cid = db.addCustomer(name, QString(name) + "様");
        db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) "
                "values (?, 1, 1, 9, 0, 45, 1)",
                {cid});
    }
    SecondDesk deskB;
    QVERIFY(refillCandidates());
    Dataset *mine = db.dm()->FD_createplan;
    QVERIFY(mine->open());
    QVERIFY(mine->last());
    QCOMPARE(mine->asInt("cid"), 2);
    QVERIFY(mine->setValue("ccheck", false));
    QVERIFY(mine->post());
    {
        SecondDesk::Use useB(deskB.dm.get());
        QVERIFY(refillCandidates());
        QVERIFY(deskB.dm->FD_createplan->open());
        QCOMPARE(deskB.dm->FD_createplan->recordCount(), 2);
        QVERIFY(deskB.dm->FD_createplan->last());
        QVERIFY(deskB.dm->FD_createplan->asBool("ccheck")); // B's own list, all ticked
    }
    QCOMPARE(db.joined("select cid || ':' || ccheck from t_createplan order by cid", {}, ","),
             QVariant("1:1,2:0"));
    QVERIFY(expandMonth(2024, 2));
    QCOMPARE(db.joined("select distinct cid from t_s"), QString("1"));
}

// A second copy on the same file is allowed, and the main menu says where it
// runs; compaction waits for it. A copy that was killed counts no longer.
void TestTwoDesks::mainMenuTellsOfTheOtherCopy() {
    if (TestServer::wanted())
        QSKIP("the file's own: copies on one file and their pictures");
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    SecondProcess other("mark", "jimu2");
    QVERIFY(other.line().startsWith("placed "));
    DefaultServiceMinutes = 0;
    Program program;
    QTRY_COMPARE(DefaultServiceMinutes, 45); // the menu has opened the file
    TF_NyuMain *menu = program.mainWindow();
    auto *notice = menu->findChild<QLabel *>("L_InUse");
    QVERIFY(notice);
    QVERIFY(!notice->isHidden());
    QVERIFY2(notice->text().startsWith("このデータベースファイルは他の端末でも使用中です："),
             qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(QSysInfo::machineHostName() + "（jimu2、"),
             qPrintable(notice->text()));
    MessageBox::queueAnswer(QMessageBox::Ok);
    menu->B_Compact->click();
    const QString refused = MessageBox::takeShownTexts().value(0);
    QVERIFY2(refused.contains("使用中：" + QSysInfo::machineHostName() + "（jimu2、"),
             qPrintable(refused));

    other.process.kill();
    QVERIFY(other.process.waitForFinished(30000));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(menu, &activate);
    QVERIFY(notice->isHidden());
    QCOMPARE(notice->text(), QString());
    QCOMPARE(QDir(DataFolder).entryList({"tovesta.mdb.inuse-*"}),
             QStringList{"tovesta.mdb.inuse-" + thisCopyId()});
    menu->B_Compact->click(); // alone now: no box
    QCOMPARE(MessageBox::takeShownTexts(), QStringList());
}

// Pictures of a copy that runs stay while other copies start and end; a
// killed copy's pictures go at the next start.
void TestTwoDesks::eachCopyCleansItsOwnPictures() {
    if (TestServer::wanted())
        QSKIP("the file's own: copies on one file and their pictures");
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    SecondProcess other("mark");
    const QString line = other.line();
    QVERIFY(line.startsWith("placed "));
    const QString theirs = line.mid(7);
    QVERIFY(QFileInfo::exists(theirs));
    QString mine;
    {
        Program program;
        QVERIFY(QFileInfo::exists(theirs)); // not removed at this start
        QVERIFY(JpgFolder != QFileInfo(theirs).absolutePath());
        mine = JpgFolder + "/20240201.jpg"; // the same day's chart, each copy its own
        QFile f(mine);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(!QFileInfo::exists(mine));  // this copy's exit removed its own
    QVERIFY(QFileInfo::exists(theirs)); // and left the other's
    other.process.kill();
    QVERIFY(other.process.waitForFinished(30000));
    {
        Program program;
        QVERIFY(!QFileInfo::exists(theirs)); // the killed copy's, at this start
    }
}

static int testMain(int argc, char **argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--second-desk") {
        QCoreApplication app(argc, argv);
        return runSecondDesk(QString::fromLatin1(argv[2]));
    }
    QApplication app(argc, argv);
    TestTwoDesks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
KEPO_TEST_FUNCTION(testMain)

#include "tst_twodesks.moc"
