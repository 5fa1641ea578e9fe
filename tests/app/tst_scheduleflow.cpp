// The schedule menu, opened from the main menu, reaches the day board and
// the printing: the wiring the program makes between its subsystems.
#include "TestDataFolder.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/ProgramValues.h"
#include "data/TDM.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_YoteiMenu.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace kepo;

namespace {

// Runs `step` on the next modal window once its event loop runs.
void onNextModal(std::function<void(QWidget *)> step) {
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        // A long action's progress window comes and goes before the window
        // the step waits for.
        if (qobject_cast<QProgressDialog *>(modal)) {
            QTimer::singleShot(10, [step] { onNextModal(step); });
            return;
        }
        step(modal);
    });
}

QString className(QWidget *w) {
    return w ? QString::fromLatin1(w->metaObject()->className()).section("::", -1) : QString();
}

void closeDialog(QWidget *w) {
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Rejected);
}

} // namespace

class TestScheduleFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void scheduleMenuReachesBoardAndPrinting();
};

void TestScheduleFlow::scheduleMenuReachesBoardAndPrinting() {
    TestDataFolder folder;
    DefaultServiceMinutes = 0;
    Program program;
    QTRY_COMPARE(DefaultServiceMinutes, 45);
    QSqlQuery q(DM->FDConnection1.database());
    QVERIFY(q.exec("insert into t_c (cname1, cname2) values ('山田', '山田太郎')"));
    QVERIFY(q.exec("insert into t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                   "values ('2024-02-14', 1, 3, 1, 9, 30, 45)"));

    QStringList seen;
    onNextModal([&](QWidget *menuWidget) {
        auto *menu = qobject_cast<TF_YoteiMenu *>(menuWidget);
        if (!menu)
            return;
        seen << className(menu);
        menu->calendar()->setSelectedDate(QDate(2024, 2, 14));
        menu->findChild<QDateEdit *>("dtp_from")->setDate(QDate(2024, 2, 1));
        menu->findChild<QDateEdit *>("dtp_to")->setDate(QDate(2024, 2, 29));

        // The board opens for the calendar's date with that day's visit.
        onNextModal([&](QWidget *board) {
            seen << className(board);
            if (auto *b = qobject_cast<TF_PlanCar *>(board))
                seen << b->L_DT->text();
            MessageBox::queueAnswer(QMessageBox::Ok); // "キャンセルします。..."
            if (auto *b = qobject_cast<TF_PlanCar *>(board))
                b->findChild<QPushButton *>("B_Cancel")->click();
        });
        menu->findChild<QPushButton *>("B_PlanCar")->click();

        // A visit list opens in the preview.
        onNextModal([&](QWidget *preview) {
            seen << className(preview);
            closeDialog(preview);
        });
        menu->findChild<QPushButton *>("BR_TableR")->click();

        // The day chart of the month: one day has visits.
        onNextModal([&](QWidget *preview) {
            seen << className(preview);
            closeDialog(preview);
        });
        menu->findChild<QPushButton *>("BR_DayPlan")->click();
        seen << menu->datestl.join(',');
        closeDialog(menu);
    });
    program.mainWindow()->b_yotei->click();

    QCOMPARE(seen, QStringList({"TF_YoteiMenu", "TF_PlanCar", "2024/02/14", "ReportPreview",
                                "ReportPreview", "20240214"}));
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{"キャンセルします。変更は登録されませんが宜しいですか？"});
    QVERIFY(QFileInfo::exists(JpgFolder + "/20240214.jpg"));
}

QTEST_MAIN(TestScheduleFlow)
#include "tst_scheduleflow.moc"
