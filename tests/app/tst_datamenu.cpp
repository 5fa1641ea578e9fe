// The main menu's data buttons as the office uses them: CSV out and in,
// backup and restore, through their windows, file choices and messages.
#include "ModalSteps.h"
#include "StartedProgram.h"
#include "TestPrograms.h"
#include "TestServer.h"

#include "app/CsvEncodingBox.h"
#include "app/ErrorDisplay.h"
#include "app/Program.h"
#include "app/TF_CsvExport.h"
#include "app/TF_CsvImport.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "data/upkeep/AutoBackup.h"
#include "data/upkeep/Backup.h"
#include "ui/MessageBox.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kepo;

namespace {

// Chooses `path` in the file window that came up, as typing it and pressing OK does.
WindowSteps choosePath(const QString &path) {
    return [path](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        QVERIFY2(d, qPrintable(windowClass(w)));
        d->selectFile(path);
        static_cast<QDialog *>(d)->accept(); // its OK button
    };
}

// Chooses a file of a date range in the export window and writes it to `path`.
void exportRange(TF_CsvExport *e, QRadioButton *choice, const QDate &from, const QDate &to,
                 const QString &path) {
    choice->click();
    QVERIFY(e->DT_From->isEnabled());
    e->DT_From->setDate(from);
    e->DT_To->setDate(to);
    inModal([&] { e->B_Export->click(); }, choosePath(path));
}

// In the list of automatic backups that "復元" shows first: `steps`.
WindowSteps inBackupList(const std::function<void(QTreeWidget *, QDialog *)> &steps) {
    return [steps](QWidget *w) {
        QCOMPARE(w->objectName(), QString("RestoreChoice"));
        auto *list = w->findChild<QTreeWidget *>("backupCopies");
        QVERIFY(list);
        steps(list, static_cast<QDialog *>(w));
    };
}

// Passes by the list of automatic backups to the file window.
const WindowSteps otherFile = inBackupList(
    [](QTreeWidget *, QDialog *d) { d->findChild<QPushButton *>("B_OtherFile")->click(); });

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int count(const QString &sql) {
    if (!DM->FDConnection1.ensureOpen())
        return -2;
    QSqlQuery q(DM->FDConnection1.database());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// The program started on a fresh data folder and the run's store.
struct Started : StartedProgram {
    QPushButton *button(const char *name) {
        return program.mainWindow()->findChild<QPushButton *>(QLatin1String(name));
    }
    void exec(const QString &sql) {
        QVERIFY(DM->FDConnection1.ensureOpen());
        QSqlQuery q(DM->FDConnection1.database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
};

} // namespace

class TestDataMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installErrorDisplay(); }
    void dataButtonsCarryTheirCaptions();
    void visitsOfARangeGoToTheChosenFile();
    void importShowsTheRowsAndOffersOnlyWhatCanBeTaken();
    void resultsOfARangeGoOutAndComeBackThroughTheWindows();
    void aLargeFileIsReadWhileTheWindowPaintsAndCanBeStopped();
    void theOldFilesReplaceChangedCarsOnlyWhenTheUserSaysSo();
    void backupGoesToTheChosenFolderAndRestoreStartsAgainOnIt();
    void automaticBackupsOfTheDayAndOfTheEndAreListedByRestore();
};

void TestDataMenu::dataButtonsCarryTheirCaptions() {
    Started s;
    QVERIFY(s.ready());
    // Backup and restore are the file's: on a server they are its administrator's.
    const bool onFile = !s.store.server().isSet();
    for (const auto &[name, caption, enabled] :
         {std::tuple{"B_CsvExport", "CSV出力", true}, std::tuple{"B_CsvImport", "CSV取込", true},
          std::tuple{"B_Backup", "バックアップ", onFile},
          std::tuple{"B_Restore", "復元", onFile}}) {
        QPushButton *b = s.button(name);
        QVERIFY2(b, name);
        QCOMPARE(b->text(), QString::fromUtf8(caption));
        QCOMPARE(b->isEnabled(), enabled);
        QVERIFY(b->isVisible() || !s.program.mainWindow()->isVisible());
    }
    // Every other control of the menu is still there.
    for (const char *name : {"b_cust", "b_cust_r", "b_week", "b_week_r", "b_yotei", "b_jigyo",
                             "b_naiyo", "B_car", "Button1", "B_Compact"})
        QVERIFY2(s.button(name), name);
}

void TestDataMenu::visitsOfARangeGoToTheChosenFile() {
    Started s;
    QVERIFY(s.ready());
    QTemporaryDir out;
    s.exec("INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎')");
    s.exec("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, setc2) VALUES "
           "('2026-12-01', 1, 1, 1, 9, 0, 45, '笑顔😀'), ('2026-12-02', 1, 2, 1, 10, 0, 45, NULL), "
           "('2027-01-01', 1, 1, 1, 9, 0, 45, NULL)");
    const QString path = out.filePath("十二月.csv");
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModal([&] { s.button("B_CsvExport")->click(); },
            [&](QWidget *w) {
                auto *e = qobject_cast<TF_CsvExport *>(w);
                QVERIFY(e);
                exportRange(e, e->R_plan, QDate(2026, 12, 1), QDate(2026, 12, 31), path);
                // Shift_JIS cannot hold the emoji: refused with row and field.
                MessageBox::queueAnswer(QMessageBox::Ok);
                e->G_Encoding->R_ShiftJis->click();
                inModal([&] { e->B_Export->click(); }, choosePath(out.filePath("sjis.csv")));
                e->B_Close->click();
            });
    const QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(
        shown.at(0).startsWith("訪問予定 2件をCSVファイル（UTF-8（BOM付き））に出力しました。"),
        qPrintable(shown.at(0)));
    QVERIFY2(shown.at(1).contains("2行目の「備考」に、Shift_JISで書けない文字「😀」"),
             qPrintable(shown.at(1)));
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF予定番号,日付,"));
    QCOMPARE(bytes.count("\r\n"), 3);
    QVERIFY(!QFile::exists(out.filePath("sjis.csv")));
}

void TestDataMenu::importShowsTheRowsAndOffersOnlyWhatCanBeTaken() {
    Started s;
    QVERIFY(s.ready());
    QTemporaryDir in;
    const QString bad = in.filePath("bad.csv");
    const QString good = in.filePath("good.csv");
    QVERIFY(writeFile(
        bad, "\xEF\xBB\xBF顧客番号,顧客名略称,顧客名\r\n,青木,青木一郎\r\n,長すぎる名,x\r\n"));
    QVERIFY(writeFile(good, "\xEF\xBB\xBF顧客番号,顧客名略称,顧客名,備考\r\n"
                            ",青木,青木一郎,\"二行の\r\n備考\"\r\n,井上,井上二郎,\r\n"));
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModal([&] { s.button("B_CsvImport")->click(); },
            [&](QWidget *w) {
                auto *im = qobject_cast<TF_CsvImport *>(w);
                QVERIFY(im);
                QVERIFY(!im->B_Import->isEnabled());
                inModal([&] { im->B_Choose->click(); }, choosePath(bad));
                QCOMPARE(im->T_Preview->model()->rowCount(), 2);
                QCOMPARE(im->T_Preview->model()->index(1, 1).data().toString(), "長すぎる名");
                QVERIFY2(im->M_Problems->toPlainText().startsWith("3行目：「顧客名略称」"),
                         qPrintable(im->M_Problems->toPlainText()));
                QVERIFY(!im->B_Import->isEnabled());
                QCOMPARE(count("SELECT count(*) FROM t_c"), 0);

                inModal([&] { im->B_Choose->click(); }, choosePath(good));
                QCOMPARE(im->T_Preview->model()->rowCount(), 2);
                QCOMPARE(im->T_Preview->model()->index(0, 3).data().toString(), "二行の\r\n備考");
                QCOMPARE(im->M_Problems->toPlainText(), QString());
                QVERIFY2(im->L_Summary->text().contains("追加 2件"),
                         qPrintable(im->L_Summary->text()));
                QVERIFY(im->B_Import->isEnabled());
                im->B_Import->click();
                QVERIFY(!im->B_Import->isEnabled());
                im->B_Close->click();
            });
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{"顧客情報を取り込みました（追加 2件、変更 0件）。"});
    QCOMPARE(count("SELECT count(*) FROM t_c"), 2);
}

// The results of a date range go out through CSV出力 and come back through
// CSV取込 onto visits whose results were cleared meanwhile.
void TestDataMenu::resultsOfARangeGoOutAndComeBackThroughTheWindows() {
    Started s;
    QVERIFY(s.ready());
    QTemporaryDir dir;
    s.exec("INSERT INTO t_c (cname1, cname2) VALUES ('山田', '山田太郎')");
    s.exec("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, sstate, sbath, scancel, "
           "scnote) VALUES ('2020-06-01', 1, 1, 1, 9, 0, 45, 1, 1, NULL, NULL), "
           "('2020-06-02', 1, 1, 1, 9, 0, 45, 2, 0, 5, '家族が不在'), "
           "('2020-07-01', 1, 1, 1, 9, 0, 45, 1, 0, NULL, NULL)");
    const QString results = "SELECT sdate || ':' || sstate || sbath || coalesce(CAST(scancel AS "
                            "TEXT), '-') || coalesce(scnote, '-') FROM t_s ORDER BY sid";
    auto joined = [&] {
        QStringList rows;
        QSqlQuery q(DM->FDConnection1.database());
        q.exec(results);
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(u' ');
    };
    const QString before = joined();
    const QString path = dir.filePath("実績.csv");
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModal([&] { s.button("B_CsvExport")->click(); },
            [&](QWidget *w) {
                auto *e = qobject_cast<TF_CsvExport *>(w);
                QVERIFY(e);
                exportRange(e, e->R_result, QDate(2020, 6, 1), QDate(2020, 6, 30), path);
                e->B_Close->click();
            });
    QVERIFY(MessageBox::takeShownTexts().value(0).startsWith(
        "実績 2件をCSVファイル（UTF-8（BOM付き））に出力しました。"));
    s.exec("UPDATE t_s SET sstate = 0, sbath = 0, scancel = NULL, scnote = NULL");
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModal([&] { s.button("B_CsvImport")->click(); },
            [&](QWidget *w) {
                auto *im = qobject_cast<TF_CsvImport *>(w);
                QVERIFY(im);
                im->R_result->click();
                inModal([&] { im->B_Choose->click(); }, choosePath(path));
                QCOMPARE(im->T_Preview->model()->rowCount(), 2);
                QVERIFY2(im->L_Summary->text().contains("追加 0件、変更 2件"),
                         qPrintable(im->L_Summary->text() + im->M_Problems->toPlainText()));
                im->B_Import->click();
                im->B_Close->click();
            });
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{"実績を取り込みました（追加 0件、変更 2件）。"});
    QCOMPARE(joined(), QString(before).replace("2020-07-01:10-", "2020-07-01:00-"));
}

// A file of 200,000 customers is read on a thread of its own: the window
// shows how far it is, and "中止" stops it with nothing shown or written.
void TestDataMenu::aLargeFileIsReadWhileTheWindowPaintsAndCanBeStopped() {
    Started s;
    QVERIFY(s.ready());
    QTemporaryDir in;
    const QString big = in.filePath("big.csv");
    QByteArray bytes = "\xEF\xBB\xBF顧客番号,顧客名略称,顧客名\r\n";
    for (int i = 0; i < 200000; ++i)
        bytes += ",山田,山田太郎\r\n";
    QVERIFY(writeFile(big, bytes));
    bool sawProgress = false;
    inModal([&] { s.button("B_CsvImport")->click(); },
            [&](QWidget *w) {
                auto *im = qobject_cast<TF_CsvImport *>(w);
                QVERIFY(im);
                QVERIFY(!im->P_Progress->isVisible());
                // While it reads: the progress bar and 中止 are up, the rest waits.
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, im, [&] {
                    if (!im->P_Progress->isVisible())
                        return;
                    sawProgress = im->B_Cancel->isVisible() && !im->B_Choose->isEnabled() &&
                                  !im->B_Close->isEnabled();
                    watch.stop();
                    im->B_Cancel->click();
                });
                watch.start(1);
                inModal([&] { im->B_Choose->click(); }, choosePath(big));
                QCOMPARE(im->L_Summary->text(), QString("読み込みを中止しました。"));
                QCOMPARE(im->T_Preview->model()->rowCount(), 0);
                QVERIFY(!im->B_Import->isEnabled());
                QVERIFY(im->B_Choose->isEnabled());
                QVERIFY(!im->P_Progress->isVisible());
                im->B_Close->click();
            });
    QVERIFY(sawProgress);
    QCOMPARE(count("SELECT count(*) FROM t_c"), 0);
}

// The old file's tables into a database whose cars were renamed here: the
// window lists them and asks; いいえ leaves everything as it was.
void TestDataMenu::theOldFilesReplaceChangedCarsOnlyWhenTheUserSaysSo() {
    Started s;
    QVERIFY(s.ready());
    s.exec("UPDATE tm_car SET carname1 = 'みどり号' WHERE carid = 2");
    QTemporaryDir in;
    QByteArray cars = "carid,carname1\n";
    for (int i = 1; i <= 11; ++i)
        cars += QByteArray::number(i) + ",\"車" + QByteArray::number(i) + "\"\n";
    QVERIFY(writeFile(in.filePath("tm_car.csv"), cars));
    QVERIFY(writeFile(in.filePath("tm_n.csv"), "nid,nname1\n1,\"入浴\"\n"));
    QVERIFY(writeFile(in.filePath("t_j.csv"), "jid,jname\n1,\"ひまわり\"\n"));
    QVERIFY(writeFile(in.filePath("t_c.csv"), "cid,cname1,cname2\n3,\"山田\",\"山田太郎\"\n"));
    QVERIFY(writeFile(in.filePath("t_w.csv"), "wid,cid\n1,3\n"));
    QVERIFY(writeFile(in.filePath("t_s.csv"), "sid,sdate,cid\n1,\"2016-01-31\",3\n"));
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        MessageBox::queueAnswer(answer);
        if (answer == QMessageBox::Yes)
            MessageBox::queueAnswer(QMessageBox::Ok);
        inModal([&] { s.button("B_CsvImport")->click(); },
                [&](QWidget *w) {
                    auto *im = qobject_cast<TF_CsvImport *>(w);
                    QVERIFY(im);
                    im->R_old->click();
                    inModal([&] { im->B_Choose->click(); }, choosePath(in.path()));
                    QCOMPARE(im->B_Import->isEnabled(), answer == QMessageBox::Yes);
                    if (answer == QMessageBox::Yes)
                        im->B_Import->click();
                    im->B_Close->click();
                });
        const QStringList shown = MessageBox::takeShownTexts();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().contains("・車両 番号2 の車両名略称が変えてあります") &&
                     shown.first().contains("置き換えてよろしいですか"),
                 qPrintable(shown.first()));
        QCOMPARE(count("SELECT count(*) FROM t_c"), answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(count("SELECT count(*) FROM tm_car WHERE carname1 = 'みどり号'"),
                 answer == QMessageBox::Yes ? 0 : 1);
    }
}

void TestDataMenu::backupGoesToTheChosenFolderAndRestoreStartsAgainOnIt() {
    if (TestServer::wanted())
        QSKIP("the file's own: a server's database is backed up by its administrator");
    Started s;
    QVERIFY(s.ready());
    QTemporaryDir backups;
    s.exec("INSERT INTO t_c (cname1, cname2) VALUES ('青木', '青木一郎')");
    s.exec("UPDATE t_j SET jtime = 60");
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModal([&] { s.button("B_Backup")->click(); }, choosePath(backups.path()));
    QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.at(0).startsWith("バックアップをとりました。"), qPrintable(shown.at(0)));
    // The copy holds personal data, and the message says so.
    QVERIFY(shown.at(0).endsWith(QStringLiteral("個人情報（要介護度・注意事項など）が含まれます。"
                                                "取り扱いに注意してください。")));
    const QStringList copies = QDir(backups.path()).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY(shown.at(0).contains(copies.at(0)));
    const QString copy = backups.filePath(copies.at(0));

    s.exec("DELETE FROM t_c");
    s.exec("UPDATE t_j SET jtime = 90");
    // A file that is not a database of this program is refused.
    const QString foreign = backups.filePath("note.mdb");
    QVERIFY(writeFile(foreign, "not a database"));
    MessageBox::queueAnswer(QMessageBox::Ok);
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModals([&] { s.button("B_Restore")->click(); }, {otherFile, choosePath(foreign)});
    shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(1).startsWith("復元できませんでした。"), qPrintable(shown.at(1)));
    QCOMPARE(count("SELECT count(*) FROM t_c"), 0);

    MessageBox::queueAnswer(QMessageBox::Ok);
    MessageBox::queueAnswer(QMessageBox::Ok);
    inModals([&] { s.button("B_Restore")->click(); }, {otherFile, choosePath(copy)});
    shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(0).contains("置き換えます"), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(1).startsWith("次のバックアップの内容で始め直しました。"),
             qPrintable(shown.at(1)));
    QVERIFY(shown.at(1).contains("復元前"));
    // Started again on the copy: its customers and its default duration.
    QCOMPARE(count("SELECT count(*) FROM t_c"), 1);
    QCOMPARE(DefaultServiceMinutes, 60);
    QVERIFY(s.program.mainWindow()->databaseUsable());
}

// The first start of the day writes a copy beside the database and the
// main menu says where; a run that changed nothing leaves no copy at its
// end, one that changed something does; "復元" lists the copies newest
// first and puts the one picked back.
void TestDataMenu::automaticBackupsOfTheDayAndOfTheEndAreListedByRestore() {
    if (TestServer::wanted())
        QSKIP("the file's own: a server's database is backed up by its administrator");
    saveAutoBackupSettings({});
    TestDataFolder dataFolder; // the same office for the three runs below
    QString folder, database;
    auto copies = [&] { return backupCopies(folder, database); };
    // A run of the program on the folder: started as the office starts it,
    // `body` run in it, then ended.
    auto run = [](const std::function<void(Program &)> &body) {
        DefaultServiceMinutes = 0;
        Program program;
        program.mainWindow()->useStore({});
        QTRY_COMPARE(DefaultServiceMinutes, 45);
        body(program);
    };
    auto exec = [](const QString &sql) {
        QVERIFY(DM->FDConnection1.ensureOpen());
        QSqlQuery q(DM->FDConnection1.database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    };
    run([&](Program &program) {
        database = DM->FDConnection1.fileName();
        folder = QFileInfo(database).dir().filePath("backup");
        QCOMPARE(copies().size(), 1);
        QCOMPARE(copies().first().taken.date(), QDate::currentDate());
        const QLabel *note = program.mainWindow()->L_DBNote;
        QVERIFY2(note->text().startsWith("自動バックアップ：" + QDir::toNativeSeparators(folder)),
                 qPrintable(note->text()));
        QCOMPARE(note->property("problem").toBool(), false);
    });
    // Nothing changed: the end leaves no copy.
    const QList<BackupCopy> morning = copies();
    QCOMPARE(morning.size(), 1);
    // Yesterday's copy, as yesterday's run would have left it.
    const QString yesterday =
        QDir(folder).filePath(backupFileName(database, morning.first().taken.addDays(-1)));
    QVERIFY(QFile::copy(morning.first().path, yesterday));
    QTest::qWait(1100); // copies are named to the second
    run([&](Program &) {
        QCOMPARE(copies().size(), 2); // the day's copy was there already
        exec("INSERT INTO t_c (cname1, cname2) VALUES ('青木', '青木一郎')");
    });
    // The end's copy takes the place of the morning's: one copy a day.
    const QList<BackupCopy> two = copies();
    QCOMPARE(two.size(), 2);
    QVERIFY(two.first().taken > morning.first().taken);
    QCOMPARE(two.last().path, yesterday);
    run([&](Program &program) {
        exec("DELETE FROM t_c");
        QCOMPARE(count("SELECT count(*) FROM t_c"), 0);
        // The list: the newest copy first, with its date and size; the
        // newest holds the customer added before the end of the last run.
        MessageBox::queueAnswer(QMessageBox::Ok);
        MessageBox::queueAnswer(QMessageBox::Ok);
        inModal([&] { program.mainWindow()->findChild<QPushButton *>("B_Restore")->click(); },
                inBackupList([&](QTreeWidget *list, QDialog *d) {
                    QCOMPARE(list->topLevelItemCount(), 2);
                    const QString when = list->topLevelItem(0)->text(0);
                    QVERIFY2(when.startsWith(two.first().taken.toString("yyyy/MM/dd")),
                             qPrintable(when));
                    QVERIFY(!list->topLevelItem(0)->text(1).isEmpty());
                    QCOMPARE(list->currentItem(), list->topLevelItem(0));
                    d->findChild<QPushButton *>("B_RestoreCopy")->click();
                }));
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).contains(QDir::toNativeSeparators(two.first().path)),
                 qPrintable(shown.at(0)));
        QTRY_COMPARE(DefaultServiceMinutes, 45);
        QCOMPARE(count("SELECT count(*) FROM t_c"), 1);
    });
    // A folder that cannot be made: the main menu says so, in red, and the
    // work goes on; the next day (here: the next start) it is tried again.
    const QString notAFolder = QFileInfo(database).dir().filePath("tovesta.mdb/backup");
    saveAutoBackupSettings({true, notAFolder});
    QTest::qWait(1100);
    run([&](Program &program) {
        const QLabel *note = program.mainWindow()->L_DBNote;
        QVERIFY2(note->text().startsWith("今日の自動バックアップをとれませんでした。"),
                 qPrintable(note->text()));
        QVERIFY(note->text().contains("事業所情報"));
        QCOMPARE(note->property("problem").toBool(), true);
        QVERIFY(program.mainWindow()->databaseUsable());
        exec("INSERT INTO t_c (cname1, cname2) VALUES ('井上', '井上二郎')");
    });
    // The end of that run failed too: told at the next start, once.
    run([&](Program &program) {
        const QString text = program.mainWindow()->L_DBNote->text();
        QVERIFY2(text.contains("の終了時の自動バックアップをとれませんでした。"), qPrintable(text));
    });
    saveAutoBackupSettings({});
    run([&](Program &program) {
        QCOMPARE(program.mainWindow()->L_DBNote->property("problem").toBool(), false);
    });
}

KEPO_TEST_MAIN(TestDataMenu)
#include "tst_datamenu.moc"
