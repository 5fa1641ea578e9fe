// The plan list editor: the month filter's bounds, panel counts from the
// window's height, a new visit's defaults, saving on close, a visit moved
// to another month leaving the list, and the visits' results.
#include "ModalSteps.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "data/base/Clock.h"
#include "plan/TF_ShowPlan.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "ui/Theme.h"

#include <QCalendarWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Each test function, and each data row, runs with a fresh TestDb, a new list window and one
// customer; cleanup tears down the window before the database whose data module (db->dm())
// supplies the list's FD_Plan dataset.
class TestShowPlan : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so no visit, customer or window state
    // carries from one case to the next.
    void init();
    // Clears the fixed current time set by the results test, then releases the window before the
    // database it reads.
    void cleanup();
    void monthFilter_data();
    void monthFilter();
    void choosingAnotherMonthRefilters();
    void panelCount_data();
    void panelCount();
    void panelsAddedByEnlargingShowTheirRows();
    void newVisitDefaultsAndSaveOnClose();
    void customerListOpensAsWideAsItsEntries();
    void visitMovedToAnotherMonthLeavesTheList();
    void resultsShownByNameAndEditedByTheirRules();
    void holidayDatesRedWithTheirNames(); // last: it loads the program's theme

private:
    // Opens the list as the schedule menu does and runs `steps` in it; the
    // test fails when it does not open.
    int open(const std::function<void()> &steps,
             std::source_location where = std::source_location::current()) {
        // Stays -1 unless execute() actually ran and returned inside the modal helper.
        int result = -1;
        inModalWindow(
            w.get(), [&] { result = w->execute(); }, steps, where);
        return result;
    }
    // findChild returns nullptr when the panel has no child of that name and type, so a misspelt
    // control name fails at the first use of the pointer.
    template <typename T> T *control(int panel, const char *name) {
        return w->panels()->panel(panel)->findChild<T *>(name);
    }
    // Lists the open FD_Plan records as "date hour:minute" with plain integers, so 8:55 and 14:0,
    // not 14:00.
    QStringList listed();

    // Created in init and reset in cleanup; the window is held by pointer so cleanup can destroy
    // it first.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<kepo::TF_ShowPlan> w;
    // The customer "甲" added in init; most visits in the tests belong to it.
    int cid = 0;
};

void TestShowPlan::init() {
    db = std::make_unique<TestDb>();
    w = std::make_unique<kepo::TF_ShowPlan>();
    cid = db->addCustomer("甲", "甲山", "ア");
}

void TestShowPlan::cleanup() {
    kepo::setCurrentDateTime({});
    w.reset();
    db.reset();
}

// Reads the dataset directly, record by record, so it reflects the filter and order even when the
// window is not shown.
QStringList TestShowPlan::listed() {
    QStringList out;
    kepo::Dataset *plan = db->dm()->FD_Plan;
    for (int r = 0; r < plan->recordCount(); ++r)
        out << QString("%1 %2:%3")
                   .arg(plan->valueAt(r, "sdate").toDate().toString(Qt::ISODate))
                   .arg(plan->valueAt(r, "ss1").toInt())
                   .arg(plan->valueAt(r, "ss2").toInt());
    return out;
}

// Each row probes a month edge: a 29-day February, a 28-day February, a December whose next day is
// in the following year, and a January whose previous day is in the year before.
void TestShowPlan::monthFilter_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::newRow("leap February 2016") << 2016 << 2;
    QTest::newRow("February 2023") << 2023 << 2;
    QTest::newRow("December 2024") << 2024 << 12;
    QTest::newRow("January 2030") << 2030 << 1;
}

// Visits on the first and last day are listed, ordered by date, hour and
// minute; those of the days around the month are not.
void TestShowPlan::monthFilter() {
    QFETCH(int, year);
    QFETCH(int, month);
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    // The day before the first and the day after the last must both be filtered out; the other
    // visits are added out of order so only the filter's sorting can give the expected list.
    db->addVisit(first.addDays(-1), cid);
    db->addVisit(last, cid, 1, 1, 9, 30);
    db->addVisit(first, cid, 1, 1, 14, 0);
    db->addVisit(last, cid, 1, 1, 9, 5);
    db->addVisit(first, cid, 1, 1, 8, 55);
    db->addVisit(last.addDays(1), cid);
    // The filter is set and the dataset opened without running the window, which isolates the
    // month bounds from the UI.
    w->selectMonth(year, month);
    w->SetFilter();
    QVERIFY(db->dm()->FD_Plan->open());
    const QString f = first.toString(Qt::ISODate), l = last.toString(Qt::ISODate);
    QCOMPARE(listed(), QStringList({f + " 8:55", f + " 14:0", l + " 9:5", l + " 9:30"}));
}

void TestShowPlan::choosingAnotherMonthRefilters() {
    db->addVisit(QDate(2025, 3, 31), cid);
    db->addVisit(QDate(2025, 4, 1), cid);
    db->addVisit(QDate(2026, 4, 30), cid);
    open([&] {
        auto *year = w->findChild<QComboBox *>("CB_Year");
        auto *month = w->findChild<QComboBox *>("CB_Month");
        // The year box starts at 2016, so index 9 is 2025; activated is emitted by hand because
        // setCurrentIndex alone does not emit it, and the list refilters on that signal.
        year->setCurrentIndex(2025 - 2016);
        emit year->activated(year->currentIndex());
        // Index 3 is April; changing only the year afterwards keeps April, so 2026-04-30 becomes
        // the only match and 2025-03-31 never shows.
        month->setCurrentIndex(3);
        emit month->activated(3);
        QCOMPARE(listed(), QStringList{"2025-04-01 9:0"});
        year->setCurrentIndex(2026 - 2016);
        emit year->activated(year->currentIndex());
        QCOMPARE(listed(), QStringList{"2026-04-30 9:0"});
        // Panel 0 follows the refiltered list and shows its single remaining record.
        QCOMPARE(w->panels()->panel(0)->findChild<QDateEdit *>("C_sid")->date(),
                 QDate(2026, 4, 30));
    });
}

// 683 and 684 straddle the height at which a seventh panel fits; 655 and 754 are the outer cases.
void TestShowPlan::panelCount_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("panels");
    QTest::newRow("655") << 655 << 6;
    QTest::newRow("683") << 683 << 6;
    QTest::newRow("684") << 684 << 7;
    QTest::newRow("754") << 754 << 7;
}

void TestShowPlan::panelCount() {
    QFETCH(int, height);
    QFETCH(int, panels);
    QCOMPARE(kepo::TF_ShowPlan::panelCountFor(height), panels);
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Fifteen visits give more rows than the most panels tested, so every counted panel has a row
    // to show.
    for (int i = 0; i < 15; ++i)
        db->addVisit(first, cid, 1, 1, 8 + i % 12);
    open([&] {
        w->resize(859, height);
        // The resize must be taken exactly; a minimum or maximum height on the window would make
        // the count check meaningless.
        QCOMPARE(w->height(), height);
        QCOMPARE(w->panels()->panelCount(), panels);
        QVERIFY(w->panels()->panel(panels - 1)->isVisible());
        // The panel after the last counted one may not exist at all or may exist hidden; either is
        // accepted.
        QVERIFY(!w->panels()->panel(panels) || !w->panels()->panel(panels)->isVisible());
    });
}

// Panels that come into being when the window grows have the same choice
// lists as the first ones and show their own visits.
void TestShowPlan::panelsAddedByEnlargingShowTheirRows() {
    // The third customer is created with the flag set, so the checks also cover a flagged customer
    // in the choice list.
    const QList<int> cids = {cid, db->addCustomer("乙", "乙川", "イ"),
                             db->addCustomer("丙", "丙田", "ウ", true)};
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (int i = 0; i < 15; ++i)
        db->addVisit(first, cids.at(i % 3), 1 + i % 11, 1, 8 + i % 12, 0, 45,
                     QString("メモ%1").arg(i));
    // The expected entry counts of the customer, car and service boxes are read from their tables,
    // not fixed in the test.
    const int customers = db->scalar("select count(*) from t_c").toInt();
    const int cars = db->scalar("select count(*) from tm_car").toInt();
    const int services = db->scalar("select count(*) from tm_n").toInt();
    open([&] {
        QVERIFY(w->isVisible());
        QCOMPARE(w->panels()->panelCount(), 6);
        // Growing from the opening six panels to 754 pixels adds a seventh, matching the
        // panelCount rows.
        w->resize(859, 754);
        QCOMPARE(w->panels()->panelCount(), 7);
        kepo::Dataset *plan = db->dm()->FD_Plan;
        for (int i = 0; i < 7; ++i) {
            kepo::RecordPanel *p = w->panels()->panel(i);
            // Waits for layout to settle until the panel's visible region covers its whole size.
            QTRY_COMPARE(p->visibleRegion().boundingRect().size(), p->size()); // shown whole
            const int row = p->row();
            // Panels map to consecutive rows starting at the list's top row.
            QCOMPARE(row, w->panels()->topRow() + i);
            const struct {
                const char *combo;
                const char *field;
                int entries;
            } lists[] = {{"C_cid", "cid", customers},
                         {"C_carid", "carid", cars},
                         {"C_nid", "nid", services}};
            for (const auto &l : lists) {
                auto *box = p->findChild<QComboBox *>(l.combo);
                QCOMPARE(box->count(), l.entries);
                QCOMPARE(box->currentData().toInt(), plan->valueAt(row, l.field).toInt());
            }
            // Number, short name and full name: namesakes differ.
            QCOMPARE(p->findChild<QComboBox *>("C_cid")->currentText(),
                     db->scalar("select cid || ' ' || cname1 || ' ' || cname2 from t_c "
                                "where cid = ?",
                                {plan->valueAt(row, "cid")})
                         .toString());
            QCOMPARE(p->findChild<QLineEdit *>("C_setc1")->text(),
                     plan->valueAt(row, "setc1").toString());
        }
    });
}

void TestShowPlan::newVisitDefaultsAndSaveOnClose() {
    const int flagged = db->addCustomer("乙", "乙川", "イ", true);
    // Without this default the new visit's duration box would not show 60.
    db->dm()->FD_Plan->setDefault("sss", 60); // the office's duration, as start-up sets it
    // The panel's date is compared with whatever default the dataset holds, not with today's date.
    const QDate created = db->dm()->FD_Plan->defaultValue("sdate").toDate();
    const int result = open([&] {
        QTest::mouseClick(w->findChild<QPushButton *>("B_AddNew"), Qt::LeftButton);
        QCOMPARE(db->dm()->FD_Plan->state(), kepo::Dataset::Insert);
        QCOMPARE(control<QDateEdit>(0, "C_sid")->date(), created);
        QCOMPARE(control<QComboBox>(0, "C_carid")->currentText(), QString("未割り当て"));
        QCOMPARE(control<QComboBox>(0, "C_nid")->currentText(), QString("入浴"));
        QCOMPARE(control<QComboBox>(0, "C_ss1")->currentText(), QString("9"));
        QCOMPARE(control<QComboBox>(0, "C_ss2")->currentText(), QString("0"));
        QCOMPARE(control<QComboBox>(0, "C_sss")->currentText(), QString("60"));
        auto *customer = control<QComboBox>(0, "C_cid");
        // A new visit starts with no customer chosen; both customers, flagged or not, are offered.
        QCOMPARE(customer->currentIndex(), -1);
        QCOMPARE(customer->count(), 2); // the flagged customer can be chosen too
        // Two Down presses from no selection land on the second entry, the flagged customer.
        QTest::keyClick(customer, Qt::Key_Down);
        QTest::keyClick(customer, Qt::Key_Down);
        QCOMPARE(customer->currentText(), QString("%1 乙 乙川").arg(flagged));
        QTest::keyClicks(control<QLineEdit>(0, "C_setc2"), "2F");
        // Closing posts the pending insert and accepts the dialog; the row check below and the
        // closed dataset show both happened.
        QTest::mouseClick(w->findChild<QPushButton *>("B_Close"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db->scalar("select sdate || ' ' || cid || ' ' || carid || ' ' || nid || ' ' || ss1 || "
                        "':' || ss2 || ' ' || sss || ' ' || setc2 from t_s")
                 .toString(),
             QString("%1 %2 11 1 9:0 60 2F").arg(created.toString(Qt::ISODate)).arg(flagged));
    QVERIFY(!db->dm()->FD_Plan->isOpen());
}

// The customer box is narrow in its row; its open list shows the longest
// entry whole.
void TestShowPlan::customerListOpensAsWideAsItsEntries() {
    // The long full name makes this entry wider than the box, which the test checks before opening
    // the list.
    const int longest = db->addCustomer("長谷川", QString(10, QChar(0x9577)), "ハ");
    open([&] {
        auto *customer = control<QComboBox>(0, "C_cid");
        QVERIFY(customer);
        const int entry = customer->findData(longest);
        QVERIFY(entry >= 0);
        const int textWidth =
            customer->view()->fontMetrics().horizontalAdvance(customer->itemText(entry));
        // Precondition: if the box were already wide enough, the popup check below would prove
        // nothing.
        QVERIFY(customer->width() < textWidth);
        customer->showPopup();
        QTRY_VERIFY(customer->view()->isVisible());
        // The viewport width, not the popup frame, is what must fit the text.
        const int shown = customer->view()->viewport()->width();
        QVERIFY2(shown >= textWidth, qPrintable(QString("%1 < %2").arg(shown).arg(textWidth)));
        customer->hidePopup();
        QTest::mouseClick(w->findChild<QPushButton *>("B_Close"), Qt::LeftButton);
    });
}

void TestShowPlan::visitMovedToAnotherMonthLeavesTheList() {
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Panel 0 shows this 8 o'clock visit on the first; the 10 o'clock visit on the next day is the
    // one left afterwards.
    const int moved = db->addVisit(first, cid, 1, 1, 8);
    db->addVisit(first.addDays(1), cid, 1, 1, 10);
    open([&] {
        QCOMPARE(db->dm()->FD_Plan->recordCount(), 2);
        // Setting the date puts the dataset in Edit; posting moves the visit out of the month, so
        // it leaves the filtered list.
        control<QDateEdit>(0, "C_sid")->setDate(first.addMonths(1));
        QCOMPARE(db->dm()->FD_Plan->state(), kepo::Dataset::Edit);
        db->dm()->FD_Plan->post();
        // The refresh after posting may come later, hence the retrying compare.
        QTRY_COMPARE(db->dm()->FD_Plan->recordCount(), 1);
        QCOMPARE(control<QComboBox>(0, "C_ss1")->currentText(), QString("10"));
        QVERIFY(!w->panels()->panel(1)->isVisible());
    });
    // The visit was moved in the database, not deleted.
    QCOMPARE(db->scalar("select sdate from t_s where sid = ?", {moved}).toString(),
             first.addMonths(1).toString(Qt::ISODate));
}

// A visit's result shows by its names on the panel's third line and is
// edited there under the rules of a result (each refusal told, nothing
// written); changing the plan of a visit the month's expansion made marks
// it as changed by hand, entering its result does not.
void TestShowPlan::resultsShownByNameAndEditedByTheirRules() {
    // With the clock at 2027-01-20 noon, the visits on the 5th and 6th are past and the one on the
    // 25th is still ahead, which the refusal for 実施 relies on.
    kepo::setCurrentDateTime(QDateTime(QDate(2027, 1, 20), QTime(12, 0)));
    db->exec("INSERT INTO t_w (wid, cid) VALUES (5, ?)", {cid});
    const int made = db->addVisit(QDate(2027, 1, 5), cid);
    // Marks the visit as made by the expansion (swid 5, swdate equal to sdate, shand 0) and gives
    // it a result; srfrom 545 is 9×60+5 minutes, shown as 9:05.
    db->exec("UPDATE t_s SET sstate = 2, scancel = 4, srfrom = 545, srnote = '雨', swid = 5, "
             "swdate = sdate, shand = 0 WHERE sid = ?",
             {made});
    const int byHand = db->addVisit(QDate(2027, 1, 6), cid);
    const int later = db->addVisit(QDate(2027, 1, 25), cid);
    // Joins six result columns with "|", writing "-" for null, e.g. "1|4|545|-|-|0"; srnote is not
    // among them.
    auto stored = [&](int sid) {
        QStringList shown;
        for (const char *c : {"sstate", "scancel", "srfrom", "srto", "scnote", "shand"})
            shown << QString("coalesce(CAST(%1 AS TEXT), '-')").arg(c);
        return db->scalar("SELECT " + shown.join(" || '|' || ") + " FROM t_s WHERE sid = ?", {sid})
            .toString();
    };
    // Chooses an entry by its text as a user would, emitting activated, and fails with the missing
    // text when no entry matches.
    auto choose = [&](int panel, const char *name, const QString &text) {
        auto *box = control<QComboBox>(panel, name);
        const int entry = box->findText(text);
        QVERIFY2(entry >= 0, qPrintable(text));
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    };
    open([&] {
        kepo::Dataset *plan = db->dm()->FD_Plan;
        QCOMPARE(control<QComboBox>(0, "C_sstate")->currentText(), QString("中止"));
        QCOMPARE(control<QComboBox>(0, "C_scancel")->currentText(), QString("天候"));
        QCOMPARE(control<QComboBox>(0, "C_srfrom")->currentText(), QString("9:05"));
        QCOMPARE(control<QComboBox>(0, "C_srto")->currentText(), QString());
        QCOMPARE(control<QComboBox>(0, "C_sbath")->currentText(), QString("全身浴"));
        QCOMPARE(control<QComboBox>(0, "C_steam")->currentText(), QString("看護職員＋介護職員"));
        QCOMPARE(control<QLineEdit>(0, "C_srnote")->text(), QString("雨"));
        // Panel 1 shows the visit on the 6th, whose state is still 0.
        QCOMPARE(control<QComboBox>(1, "C_sstate")->currentText(), QString("未入力"));
        // Each control is named by its caption.
        const QStringList names{"状態",     "入浴区分", "訪問者",           "実績開始",
                                "実績終了", "中止理由", "その他の中止理由", "実績メモ"};
        QStringList named;
        for (const char *c : {"C_sstate", "C_sbath", "C_steam", "C_srfrom", "C_srto", "C_scancel",
                              "C_scnote", "C_srnote"})
            named << w->panels()->panel(0)->findChild<QWidget *>(c)->accessibleName();
        QCOMPARE(named, names);

        // A result alone is no change of the plan.
        choose(0, "C_sstate", "実施");
        QVERIFY(plan->post());
        // Only the state changed; cancel reason, start time and shand 0 are kept, and srto and
        // scnote remain null.
        QCOMPARE(stored(made), QString("1|4|545|-|-|0"));

        // Each case names a panel, the choices made on it and the start of the one message its
        // post must show.
        const struct {
            int panel;
            QList<std::pair<const char *, QString>> choices;
            QString refusal;
        } refused[] = {
            {2, {{"C_sstate", "実施"}}, "日付（2027/01/25）の予定はまだ先なので"},
            {1, {{"C_sstate", "中止"}}, "「中止理由」を入力してください。"},
            {1,
             {{"C_sstate", "中止"}, {"C_scancel", "その他"}},
             "「その他の中止理由」を入力してください。"},
            {1,
             {{"C_srfrom", "10:00"}, {"C_srto", "9:30"}},
             "「実績終了」は「実績開始」より後にしてください。"},
        };
        for (const auto &r : refused) {
            for (const auto &[name, text] : r.choices)
                choose(r.panel, name, text);
            // Queues the answer so the refusal's message box returns without blocking, and records
            // its text for takeShownTexts.
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            QVERIFY(!plan->post());
            const QStringList shown = kepo::MessageBox::takeShownTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(r.refusal), qPrintable(shown.first()));
            // A refused post leaves the record in Edit; cancel discards the choices so the next
            // case starts from the stored values.
            QCOMPARE(plan->state(), kepo::Dataset::Edit);
            plan->cancel();
        }
        // Nothing from the refused cases reached either visit.
        QCOMPARE(stored(byHand), QString("0|-|-|-|-|-"));
        QCOMPARE(stored(later), QString("0|-|-|-|-|-"));
        choose(1, "C_sstate", "中止");
        choose(1, "C_scancel", "その他");
        typeText(control<QLineEdit>(1, "C_scnote"), "家族が不在");
        QVERIFY(plan->post());
        // A valid cancellation is written with reason and note; shand stays null for a visit the
        // expansion did not make.
        QCOMPARE(stored(byHand), QString("2|5|-|-|家族が不在|-"));

        // The plan of a visit the expansion made, changed here: hand work.
        choose(0, "C_ss1", "10");
        // Changing the hour of the expansion's visit sets shand to 1, while its result fields stay
        // as they were.
        QVERIFY(plan->post());
        QTest::mouseClick(w->findChild<QPushButton *>("B_Close"), Qt::LeftButton);
    });
    QCOMPARE(stored(made), QString("1|4|545|-|-|1"));
}

// Pixels of the holiday red (the theme's #d00000, antialiased) in a picture.
static int redPixels(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields a bool, which adds 0 or 1; the loose thresholds also catch
            // antialiased edge pixels.
            n += c.red() > 150 && c.green() < 70 && c.blue() < 70;
        }
    return n;
}

// A visit on a holiday shows its date in red with the holiday's name as tool
// tip; the date's pop-up calendar marks holidays too.
void TestShowPlan::holidayDatesRedWithTheirNames() {
    // The theme is a global stylesheet, cleared only at the end of this test, so it would
    // otherwise affect any test after it.
    kepo::applyTheme(*qApp);
    db->addVisit(QDate(2027, 1, 11), cid);
    db->addVisit(QDate(2027, 1, 12), cid);
    w->selectMonth(2027, 1);
    w->SetFilter();
    QVERIFY(db->dm()->FD_Plan->open());
    // The window must be exposed for grab() to render the date edits with their colours.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *holiday = control<QDateEdit>(0, "C_sid");
    auto *ordinary = control<QDateEdit>(1, "C_sid");
    QCOMPARE(holiday->date(), QDate(2027, 1, 11));
    QCOMPARE(ordinary->date(), QDate(2027, 1, 12));
    // The holiday name is set both as tool tip and as accessible description; an ordinary date
    // gets neither.
    QCOMPARE(holiday->toolTip(), QString("成人の日"));
    QCOMPARE(ordinary->toolTip(), QString());
    QCOMPARE(holiday->accessibleDescription(), QString("成人の日"));
    QCOMPARE(ordinary->accessibleDescription(), QString());
    // More than ten red pixels tolerates antialiasing while still rejecting stray pixels.
    QVERIFY(redPixels(holiday->grab().toImage()) > 10);
    QCOMPARE(redPixels(ordinary->grab().toImage()), 0);

    // The mark follows a date the user enters.
    ordinary->setDate(QDate(2027, 3, 22));
    QCOMPARE(ordinary->toolTip(), QString("振替休日"));
    // The repaint after a date change may be deferred, hence the retrying checks.
    QTRY_VERIFY(redPixels(ordinary->grab().toImage()) > 10);
    ordinary->setDate(QDate(2027, 1, 12));
    QCOMPARE(ordinary->toolTip(), QString());
    QTRY_COMPARE(redPixels(ordinary->grab().toImage()), 0);

    QCalendarWidget *popup = holiday->calendarWidget();
    // The pop-up calendar is turned to January 2027 before its date formats are read.
    popup->setCurrentPage(2027, 1);
    QCOMPARE(popup->dateTextFormat(QDate(2027, 1, 11)).toolTip(), QString("成人の日"));
    QCOMPARE(popup->dateTextFormat(QDate(2027, 1, 12)).toolTip(), QString());

    // Cancels the edit left by setDate before hiding and closing, then clears the global
    // stylesheet.
    db->dm()->FD_Plan->cancel();
    w->hide();
    db->dm()->FD_Plan->close();
    qApp->setStyleSheet(QString());
}

KEPO_TEST_MAIN(TestShowPlan)
#include "tst_showplan.moc"
