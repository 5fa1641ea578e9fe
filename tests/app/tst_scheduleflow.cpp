// The schedule menu, opened from the main menu, reaches the day board and
// the printing: the wiring the program makes between its subsystems.
#include "ModalSteps.h"
#include "StartedProgram.h"
#include "TestPrograms.h"

#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_CsvExport.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_YoteiMenu.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kepo;

class TestScheduleFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void scheduleMenuReachesBoardAndPrinting();
};

void TestScheduleFlow::scheduleMenuReachesBoardAndPrinting() {
    StartedProgram started;
    QVERIFY(started.ready());
    Program &program = started.program;
    QSqlQuery q(DM->FDConnection1.database());
    QVERIFY(q.exec("insert into t_c (cname1, cname2) values ('山田', '山田太郎')"));
    QVERIFY(q.exec("insert into t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                   "values ('2024-02-14', 1, 3, 1, 9, 30, 45)"));
    QVERIFY(q.exec("insert into t_staff (stname, stkana, stjob) values ('青木', 'アオキ', 0)"));

    QStringList seen;
    QTemporaryDir results;
    auto click = [](QWidget *in, const char *button) {
        in->findChild<QPushButton *>(button)->click();
    };
    // A preview: its class and title, then closed.
    auto titledPreview = [&seen](QWidget *preview) {
        seen << windowClass(preview) + ":" + preview->windowTitle();
        closeModal(preview);
    };
    // The CSV window as the menu opened it: whether the choice is made, the range.
    auto choiceAndRange = [](bool chosen, TF_CsvExport *csv) {
        return QStringLiteral("%1 %2-%3")
            .arg(chosen)
            .arg(csv->DT_From->date().toString(Qt::ISODate),
                 csv->DT_To->date().toString(Qt::ISODate));
    };
    inModal([&] { program.mainWindow()->b_yotei->click(); },
            [&](QWidget *menuWidget) {
                auto *menu = qobject_cast<TF_YoteiMenu *>(menuWidget);
                QVERIFY(menu);
                seen << windowClass(menu);
                menu->calendar()->setSelectedDate(QDate(2024, 2, 14));
                menu->findChild<QDateEdit *>("dtp_from")->setDate(QDate(2024, 2, 1));
                menu->findChild<QDateEdit *>("dtp_to")->setDate(QDate(2024, 2, 29));

                // The board opens for the calendar's date with that day's visit.
                inModal([&] { click(menu, "B_PlanCar"); },
                        [&](QWidget *board) {
                            auto *b = qobject_cast<TF_PlanCar *>(board);
                            QVERIFY(b);
                            seen << windowClass(b) << b->L_DT->text();
                            click(b, "B_Cancel"); // unchanged: closes without asking
                        });

                // A visit list opens in the preview.
                inModal([&] { click(menu, "BR_TableR"); },
                        [&](QWidget *preview) {
                            seen << windowClass(preview);
                            closeModal(preview);
                        });

                // The day chart of the month: one day has visits.
                inModal([&] { click(menu, "BR_DayPlan"); },
                        [&](QWidget *preview) {
                            seen << windowClass(preview);
                            closeModal(preview);
                        });
                seen << menu->datestl.join(',');

                // The crew table of the print range: on paper, and as a CSV
                // file through the CSV window, the crew table and range chosen.
                inModal([&] { click(menu, "BR_CrewTable"); }, titledPreview);
                inModal([&] { click(menu, "BR_CrewCsv"); },
                        [&](QWidget *window) {
                            auto *csv = qobject_cast<TF_CsvExport *>(window);
                            QVERIFY(csv);
                            // The window says the file holds personal data.
                            auto *care = csv->findChild<QLabel *>("L_PersonalData");
                            QVERIFY(care && care->isVisible() &&
                                    care->text().contains(QStringLiteral("個人情報")));
                            seen << choiceAndRange(csv->crewTableChosen(), csv);
                            csv->B_Close->click();
                        });

                // The results of the range: the visit of the 14th is past and
                // still 未入力, so both ask first; いいえ writes nothing.
                MessageBox::queueAnswer(QMessageBox::Yes);
                inModal([&] { click(menu, "BR_Results"); }, titledPreview);
                seen << MessageBox::takeShownTexts();
                inModal([&] { click(menu, "BR_ResultsCsv"); },
                        [&](QWidget *window) {
                            auto *csv = qobject_cast<TF_CsvExport *>(window);
                            QVERIFY(csv);
                            seen << choiceAndRange(csv->resultsChosen(), csv);
                            MessageBox::queueAnswer(QMessageBox::No);
                            csv->B_Export->click();
                            seen << QString::number(MessageBox::takeShownTexts().size());
                            MessageBox::queueAnswer(QMessageBox::Yes);
                            MessageBox::queueAnswer(QMessageBox::Ok);
                            inModal([&] { csv->B_Export->click(); },
                                    [&](QWidget *w) {
                                        auto *d = qobject_cast<QFileDialog *>(w);
                                        QVERIFY(d);
                                        d->selectFile(results.filePath("実績.csv"));
                                        static_cast<QDialog *>(d)->accept();
                                    });
                            csv->B_Close->click();
                        });
                closeModal(menu);
            });

    QCOMPARE(seen,
             QStringList({"TF_YoteiMenu", "TF_PlanCar", "2024/02/14", "ReportPreview",
                          "ReportPreview", "20240214", "ReportPreview:印刷プレビュー - 乗務表",
                          "1 2024-02-01-2024-02-29", "ReportPreview:印刷プレビュー - 月間実績",
                          "実績が未入力のままの過去の予定が1件あります。\n\n"
                          "2024/02/14(水) 09:30 1 山田太郎\n\nこのまま印刷しますか？",
                          "1 2024-02-01-2024-02-29", "1"}));
    const QStringList written = MessageBox::takeShownTexts();
    QCOMPARE(written.size(), 2);
    QVERIFY2(written.at(0).endsWith("このまま出力しますか？"), qPrintable(written.at(0)));
    QVERIFY2(
        written.at(1).startsWith("月間実績 1件をCSVファイル（UTF-8（BOM付き））に出力しました。"),
        qPrintable(written.at(1)));
    QFile csv(results.filePath("実績.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().contains("2024/02/14,1,山田太郎,,09:30,10:15,,,未入力,"));
    QVERIFY(QFileInfo::exists(JpgFolder + "/20240214.jpg"));
}

KEPO_TEST_MAIN(TestScheduleFlow)
#include "tst_scheduleflow.moc"
