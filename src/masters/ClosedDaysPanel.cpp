/*
 * Edits the office's closed days and two calendar settings in memory, and writes them only when
 * save() is called. load() reads the stored calendar and settings into m_entries and the two
 * controls at the bottom. Adding and deleting change only m_entries, and showEntries() redraws the
 * list from it after each change. save() replaces the whole contents of t_closedrange and
 * t_closeddate with m_entries, then writes the settings and commits, all in one transaction; on
 * success the calendars reload, on failure all of it is rolled back and the panel keeps its state.
 */
#include "ClosedDaysPanel.h"
#include "data/base/Clock.h"

#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/store/StoreErrors.h"
#include "data/store/WriteTransaction.h"
#include "ui/DateInput.h"
#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>

namespace kepo {

namespace {

// Yearly ranges are edited as days of 2000, a leap year, so 2/29 can be chosen.
constexpr int kYearOfRanges = 2000;
constexpr int kNoteWidth = 20;

// The label's buddy takes the focus when the label's mnemonic is used, so each caption leads the
// keyboard to its edit.
QLabel *captionFor(const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// A yearly range shows as 毎年 plus rangeText; a single date shows year, month, day and its Japanese
// weekday name. A note, when there is one, follows after a full-width space.
QString ClosedDaysPanel::Entry::text() const {
    const QString what =
        yearly
            ? QStringLiteral("毎年 ") + rangeText(range)
            : QLocale(QLocale::Japanese).toString(date.date, QStringLiteral("yyyy/MM/dd（ddd）"));
    const QString &note = yearly ? range.note : date.note;
    return note.isEmpty() ? what : what + QStringLiteral("　") + note;
}

ClosedDaysPanel::ClosedDaysPanel(QWidget *parent) : QGroupBox(QStringLiteral("休業日"), parent) {
    setObjectName(QStringLiteral("GB_Closed"));

    LB_Closed = new QListWidget(this);
    LB_Closed->setObjectName(QStringLiteral("LB_Closed"));
    LB_Closed->setAccessibleName(QStringLiteral("休業日の一覧"));

    CB_Kind = new QComboBox(this);
    CB_Kind->setObjectName(QStringLiteral("CB_Kind"));
    CB_Kind->addItems({QStringLiteral("毎年"), QStringLiteral("日付")});
    CB_Kind->setAccessibleName(QStringLiteral("休業日の種類"));
    DE_From = new DateInput(this);
    DE_From->setObjectName(QStringLiteral("DE_From"));
    DE_To = new DateInput(this);
    DE_To->setObjectName(QStringLiteral("DE_To"));
    for (QDateEdit *e : {DE_From, DE_To})
        e->setCalendarPopup(true);
    E_Note = new QLineEdit(this);
    E_Note->setObjectName(QStringLiteral("E_Note"));
    limitInput(E_Note, kNoteWidth);
    B_Add = new QPushButton(QStringLiteral("追加(&A)"), this);
    B_Add->setObjectName(QStringLiteral("B_Add"));
    B_Delete = new QPushButton(QStringLiteral("削除(&D)"), this);
    B_Delete->setObjectName(QStringLiteral("B_Delete"));
    for (QPushButton *b : {B_Add, B_Delete})
        b->setAutoDefault(false);
    B_Delete->setAccessibleName(QStringLiteral("選んだ休業日を削除"));
    B_Add->setAccessibleName(QStringLiteral("休業日を追加"));

    CK_Holidays = new QCheckBox(QStringLiteral("祝日は休業日とする"), this);
    CK_Holidays->setObjectName(QStringLiteral("CK_Holidays"));
    CK_Holidays->setAccessibleName(CK_Holidays->text());
    CB_DefaultScope = new QComboBox(this);
    CB_DefaultScope->setObjectName(QStringLiteral("CB_DefaultScope"));
    CB_DefaultScope->addItems({QStringLiteral("この月の予定をすべて作り直す"),
                               QStringLiteral("選択した顧客の予定のみ作り直す")});

    // The list fills column 0 over the first five rows, with captions in column 1 and edits in
    // column 2; the holiday switch and the default scope run across all three columns below.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(LB_Closed, 0, 0, 5, 1);
    grid->addWidget(captionFor(QStringLiteral("種類："), CB_Kind), 0, 1);
    grid->addWidget(CB_Kind, 0, 2);
    grid->addWidget(captionFor(QStringLiteral("から："), DE_From), 1, 1);
    grid->addWidget(DE_From, 1, 2);
    grid->addWidget(captionFor(QStringLiteral("まで："), DE_To), 2, 1);
    grid->addWidget(DE_To, 2, 2);
    grid->addWidget(captionFor(QStringLiteral("備考："), E_Note), 3, 1);
    grid->addWidget(E_Note, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Add);
    buttons->addWidget(B_Delete);
    grid->addLayout(buttons, 4, 1, 1, 2);
    grid->addWidget(CK_Holidays, 5, 0, 1, 3);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(captionFor(QStringLiteral("月間展開の既定："), CB_DefaultScope));
    scopeRow->addWidget(CB_DefaultScope);
    scopeRow->addStretch();
    grid->addLayout(scopeRow, 6, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    // The edits' captions say from and to; the accessible names say what of.
    DE_From->setAccessibleName(QStringLiteral("休業の始まり"));
    DE_To->setAccessibleName(QStringLiteral("休業の終わり"));
    E_Note->setAccessibleName(QStringLiteral("休業日の備考"));
    CB_DefaultScope->setAccessibleName(QStringLiteral("月間展開の既定"));

    // addItems already put the combo on index 0 (yearly) before the connection, so no signal will
    // set up the edits; kindChanged runs once by hand instead.
    connect(CB_Kind, &QComboBox::currentIndexChanged, this, &ClosedDaysPanel::kindChanged);
    connect(B_Add, &QPushButton::clicked, this, &ClosedDaysPanel::addClicked);
    connect(B_Delete, &QPushButton::clicked, this, &ClosedDaysPanel::deleteClicked);
    kindChanged();
}

// Switching kind resets both edits. Yearly ranges show only month and day, are limited to
// kYearOfRanges and start at 12/29 to 1/3; single dates show the full date, start at today and use
// the fixed range. The end edit is disabled for single dates because addClicked reads only the
// start.
void ClosedDaysPanel::kindChanged() {
    const bool yearly = CB_Kind->currentIndex() == 0;
    for (QDateEdit *e : {DE_From, DE_To}) {
        e->setDisplayFormat(yearly ? QStringLiteral("M/d") : QStringLiteral("yyyy/MM/dd"));
        const QDate today = currentDate();
        e->setDate(yearly ? QDate(kYearOfRanges, 12, 29) : today);
        if (yearly)
            e->setDateRange(QDate(kYearOfRanges, 1, 1), QDate(kYearOfRanges, 12, 31));
        else
            e->setDateRange(QDate(2016, 1, 1), QDate(2099, 12, 31));
    }
    if (yearly)
        DE_To->setDate(QDate(kYearOfRanges, 1, 3));
    DE_To->setEnabled(yearly);
    DE_To->setToolTip(yearly ? QString() : QStringLiteral("日付の休業日は1日ずつ追加します"));
}

// Keeps the selection where it can: with three entries and row 2 selected, a deletion leaves two
// and min(2, 1) selects row 1. An empty list gives -1, which clears the selection.
void ClosedDaysPanel::showEntries() {
    const int row = LB_Closed->currentRow();
    LB_Closed->clear();
    for (const Entry &e : std::as_const(m_entries))
        LB_Closed->addItem(e.text());
    LB_Closed->setCurrentRow(std::min(row, int(m_entries.size()) - 1));
    B_Delete->setEnabled(!m_entries.isEmpty());
}

// Yearly ranges are appended before single dates, so the list shows every range first. On any
// failure the entries and controls are left as they were.
bool ClosedDaysPanel::load() {
    OfficeCalendar cal;
    CalendarSettings settings;
    QSqlError error;
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QSqlDatabase db = DM->FDConnection1.database();
    if (!readOfficeCalendar(db, &cal, &error) || !readCalendarSettings(db, &settings, &error)) {
        reportError(describeStoreError(error));
        return false;
    }
    m_entries.clear();
    for (const YearlyClosedRange &r : std::as_const(cal.yearly))
        m_entries.append({true, r, {}});
    for (const ClosedDate &d : std::as_const(cal.dates))
        m_entries.append({false, {}, d});
    CK_Holidays->setChecked(settings.holidaysClosed);
    // keepOthers true selects the second choice (only the selected customer's visits), false the
    // whole month; save() maps the index back the same way.
    CB_DefaultScope->setCurrentIndex(settings.keepOthers ? 1 : 0);
    showEntries();
    return true;
}

// Only single dates are checked for duplicates; a yearly range is appended as entered. Nothing is
// stored until save().
void ClosedDaysPanel::addClicked() {
    Entry e;
    e.yearly = CB_Kind->currentIndex() == 0;
    const QString note = E_Note->text().trimmed();
    if (e.yearly) {
        const QDate from = DE_From->date(), to = DE_To->date();
        e.range = {from.month(), from.day(), to.month(), to.day(), note};
    } else {
        e.date = {DE_From->date(), note};
        for (const Entry &x : std::as_const(m_entries))
            if (!x.yearly && x.date.date == e.date.date) {
                MessageBox::warning(this, QStringLiteral("その休業日は既に登録されています。"));
                return;
            }
    }
    m_entries.append(e);
    showEntries();
    // The new entry is last, so selecting the last row points at it; kind and dates stay as they
    // are for the next entry.
    LB_Closed->setCurrentRow(int(m_entries.size()) - 1);
    E_Note->clear();
}

// Removes the entry only from memory; the stored row goes when save() replaces the tables.
void ClosedDaysPanel::deleteClicked() {
    const int row = LB_Closed->currentRow();
    if (row < 0 || row >= m_entries.size()) {
        MessageBox::warning(this, QStringLiteral("削除する休業日を一覧で選んでください。"));
        return;
    }
    if (MessageBox::riskyQuestion(
            this, QStringLiteral("休業日「%1」を削除しますか？").arg(m_entries.at(row).text()),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_entries.removeAt(row);
    showEntries();
}

// Emptying both tables and inserting every entry makes the stored closed days match m_entries
// exactly, deletions included. The first failing statement stops the loop, and its error is the
// one reported.
bool ClosedDaysPanel::save() {
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QSqlDatabase db = DM->FDConnection1.database();
    QSqlError error;
    if (!beginWrite(db, &error)) {
        reportError(describeStoreError(error));
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("delete from t_closedrange")) &&
              q.exec(QStringLiteral("delete from t_closeddate"));
    for (const Entry &e : std::as_const(m_entries)) {
        if (!ok)
            break;
        if (e.yearly) {
            q.prepare(
                QStringLiteral("insert into t_closedrange (rfrom, rto, rnote) values (?, ?, ?)"));
            q.addBindValue(monthDayText(e.range.fromMonth, e.range.fromDay));
            q.addBindValue(monthDayText(e.range.toMonth, e.range.toDay));
            q.addBindValue(e.range.note.isEmpty() ? QVariant() : QVariant(e.range.note));
        } else {
            q.prepare(QStringLiteral("insert into t_closeddate (ddate, dnote) values (?, ?)"));
            q.addBindValue(e.date.date.toString(Qt::ISODate));
            q.addBindValue(e.date.note.isEmpty() ? QVariant() : QVariant(e.date.note));
        }
        ok = q.exec();
    }
    if (!ok)
        error = q.lastError();
    // Settings are written only when the closed days went in, inside the same transaction;
    // writeCalendarSettings sets error itself when it fails.
    ok = ok && writeCalendarSettings(
                   db, {CK_Holidays->isChecked(), CB_DefaultScope->currentIndex() == 1}, &error);
    if (ok && !db.commit()) {
        error = db.lastError();
        ok = false;
    }
    // Runs only after a successful commit, so the calendars read what is now stored.
    if (ok)
        reloadClosedDays(); // the calendars mark the new closed days
    // A failure at any step after beginWrite rolls back the deletes and inserts, so the stored
    // closed days stay as they were; m_entries is untouched and the user can save again.
    if (!ok) {
        db.rollback();
        reportError(describeStoreError(error) +
                    QStringLiteral(
                        "\n休業日の設定は保存されていません。入力した内容は画面に残っています。"));
    }
    return ok;
}

} // namespace kepo
