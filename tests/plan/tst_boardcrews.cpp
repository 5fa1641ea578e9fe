// Who rides each car on the board: the crew under the car's name in its
// lane title, and the crew window from a double click on the title or
// Ctrl+J on a visit, each change one step of the board's history and
// registered with the day.
#include "BoardFixture.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "plan/CrewDialog.h"
#include "ui/MessageBox.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

using kepo::TMyPanel;

namespace {

QListWidgetItem *itemOf(QListWidget *list, const QString &name) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(name))
            return list->item(i);
    return nullptr;
}

} // namespace

class TestBoardCrews : public QObject {
    Q_OBJECT
private slots:
    void crewWindowChangesTheLaneAndIsRegistered();
    void crewWindowSetsAMiddayChangeOfCar();
};

void TestBoardCrews::crewWindowChangesTheLaneAndIsRegistered() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9);
    f.db.exec("update t_c set ccare = 3 where cid = ?", {a});
    f.db.exec("insert into t_staff (stname, stkana, stjob, stdrive) values "
              "('青木', 'アオキ', 0, 1), ('伊藤', 'イトウ', 2, 0), ('上田', 'ウエダ', 2, 0)");
    f.db.exec("insert into t_leave (stid, lfrom, lto, lkind) values (2, ?, ?, 0)",
              {f.day.toString(Qt::ISODate), f.day.toString(Qt::ISODate)});
    f.db.exec("insert into tm_carcrew (carid, stid) values (1, 1), (2, 3)");
    QVERIFY(f.planDay([&](QWidget *) {
        TMyPanel *title = f.board->carp[1];
        QVERIFY(title);
        // The car's usual crew, not yet registered for the day.
        QCOMPARE(title->crewLine(), QStringLiteral("（既定）青木"));
        QCOMPARE(title->toolTip(), QStringLiteral("乗務員：（既定）青木"));
        // A double click on the title: 伊藤 is on leave, 上田 rides car 2.
        inModal([&] { BoardFixture::mouse(title, QEvent::MouseButtonDblClick); },
                [](QWidget *w) {
                    auto *dlg = qobject_cast<kepo::CrewDialog *>(w);
                    QVERIFY(dlg);
                    QVERIFY(itemOf(dlg->LB_Staff, "伊藤")->text().contains("休暇"));
                    QVERIFY(itemOf(dlg->LB_Staff, "上田")->text().contains("他の車両"));
                    QCOMPARE(itemOf(dlg->LB_Staff, "青木")->checkState(), Qt::Checked);
                    itemOf(dlg->LB_Staff, "上田")->setCheckState(Qt::Checked);
                    dlg->B_Ok->click();
                });
        QCOMPARE(title->crewLine(), QStringLiteral("青木・上田"));
        // A nurse and one care worker for a customer of 要介護: one short,
        // and 上田 rides car 2 all day as well.
        QCOMPARE(f.panel(0)->crewMarks(), QStringLiteral("人数不足・上田：他の車両 終日"));
        QVERIFY(f.panel(0)->toolTip().contains(QStringLiteral("3人")));
        QVERIFY(f.board->L_CrewMarks->isVisible());
        QCOMPARE(f.board->L_CrewMarks->text(), QStringLiteral("乗務 要注意 2件 / 確認 0件"));
        QCOMPARE(f.board->history()->count(), 1);
        f.board->history()->undo();
        QCOMPARE(title->crewLine(), QStringLiteral("（既定）青木"));
        QCOMPARE(f.panel(0)->crewMarks(), QStringLiteral("人数不足"));
        f.board->history()->redo();
        // Ctrl+J on a visit of the car; cancelled, nothing changes.
        TMyPanel *visit = f.panel(0);
        visit->setFocus();
        inModal([&] { QTest::keyClick(visit, Qt::Key_J, Qt::ControlModifier); },
                [](QWidget *w) {
                    auto *dlg = qobject_cast<kepo::CrewDialog *>(w);
                    QVERIFY(dlg);
                    itemOf(dlg->LB_Staff, "青木")->setCheckState(Qt::Unchecked);
                    dlg->B_Cancel->click();
                });
        QCOMPARE(f.board->history()->count(), 1);
        kepo::MessageBox::takeShownTexts();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Ok->click();
        const QStringList asked = kepo::MessageBox::takeShownTexts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(QStringLiteral("乗務員について確かめてください。\r\n"
                                                         "・09:00 山田：人数不足")),
                 qPrintable(asked.first()));
    }));
    QCOMPARE(f.db.joined("select carid || ':' || stid from t_crew where crdate = ? "
                         "order by carid, crid",
                         {f.day.toString(Qt::ISODate)}, " "),
             QStringLiteral("1:1 1:3 2:3"));
}

// 上田 rides car 2 in the morning and car 1 from noon, typed in the two
// cars' crew windows from the keyboard; a time that is no time, or an end
// before the start, keeps the window open and says which person.
void TestBoardCrews::crewWindowSetsAMiddayChangeOfCar() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("川口");
    f.db.addVisit(f.day, a, 1, 1, 9);
    f.db.addVisit(f.day, b, 1, 1, 14);
    f.db.exec("insert into t_staff (stname, stkana, stjob, stdrive) values "
              "('青木', 'アオキ', 0, 1), ('上田', 'ウエダ', 2, 0), ('江藤', 'エトウ', 2, 1)");
    f.db.exec("insert into tm_carcrew (carid, stid) values (1, 1), (1, 3), (2, 2)");
    QVERIFY(f.planDay([&](QWidget *) {
        auto typeTimes = [](kepo::CrewDialog *dlg, const char *name, const QString &from,
                            const QString &to) {
            QListWidgetItem *item = itemOf(dlg->LB_Staff, name);
            item->setCheckState(Qt::Checked);
            dlg->LB_Staff->setCurrentItem(item);
            QVERIFY(dlg->E_From->isEnabled());
            dlg->E_From->clear();
            typeText(dlg->E_From, from);
            dlg->E_To->clear();
            typeText(dlg->E_To, to);
        };
        inModal([&] { BoardFixture::mouse(f.board->carp[2], QEvent::MouseButtonDblClick); },
                [&](QWidget *w) {
                    auto *dlg = qobject_cast<kepo::CrewDialog *>(w);
                    QVERIFY(dlg);
                    typeTimes(dlg, "上田", QString(), QStringLiteral("２５：００"));
                    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                    dlg->B_Ok->click();
                    QCOMPARE(kepo::MessageBox::takeShownTexts(),
                             QStringList{QStringLiteral(
                                 "上田の時刻が読めません。9:30 のように入れてください。")});
                    QVERIFY(dlg->isVisible());
                    QCOMPARE(dlg->focusWidget(), dlg->E_To);
                    dlg->E_To->clear();
                    typeText(dlg->E_To, QStringLiteral("12時"));
                    QVERIFY(itemOf(dlg->LB_Staff, "上田")->text().endsWith("乗務 ～12:00"));
                    dlg->B_Ok->click();
                });
        QCOMPARE(f.board->carp[2]->crewLine(), QStringLiteral("上田～12:00"));
        inModal([&] { BoardFixture::mouse(f.board->carp[1], QEvent::MouseButtonDblClick); },
                [&](QWidget *w) {
                    auto *dlg = qobject_cast<kepo::CrewDialog *>(w);
                    QVERIFY(dlg);
                    QVERIFY(itemOf(dlg->LB_Staff, "上田")->text().contains("他の車両"));
                    typeTimes(dlg, "上田", QStringLiteral("13:00"), QStringLiteral("1200"));
                    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                    dlg->B_Ok->click();
                    QCOMPARE(kepo::MessageBox::takeShownTexts(),
                             QStringList{
                                 QStringLiteral("上田の終了は開始より後の時刻にしてください。")});
                    dlg->E_From->selectAll();
                    typeText(dlg->E_From, QStringLiteral("1200"));
                    dlg->E_To->selectAll();
                    QTest::keyClick(dlg->E_To, Qt::Key_Delete);
                    dlg->B_Ok->click();
                });
        QCOMPARE(f.board->carp[1]->crewLine(), QStringLiteral("青木・上田12:00～・江藤"));
        // The morning visit has a nurse and one care worker; the afternoon
        // one has 上田 as well, who has left car 2 by then.
        QCOMPARE(f.panel(0)->crewMarks(), QStringLiteral("人数不足"));
        QCOMPARE(f.panel(1)->crewMarks(), QString());
        QCOMPARE(f.board->history()->count(), 2);
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Ok->click();
        kepo::MessageBox::takeShownTexts();
    }));
    QCOMPARE(
        f.db.joined(
            "select carid || ':' || stid || ':' || coalesce(CAST(crfrom AS text), '') || '-' || "
            "coalesce(CAST(crto AS text), '') from t_crew where crdate = ? order by carid, stid",
            {f.day.toString(Qt::ISODate)}, " "),
        QStringLiteral("1:1:- 1:2:720- 1:3:- 2:2:-720"));
}

KEPO_TEST_MAIN(TestBoardCrews)
#include "tst_boardcrews.moc"
