/*
 * A dialog for ticking who rides a car on one day, with optional start and end times per person.
 * fill builds one checkable item per staff member, either active or already seated on the car, and
 * keeps the person, times and listed text in item roles. showTimesOf and timeEdited keep the two
 * time fields in step with the current item. accept refuses unreadable or reversed times. editCrew
 * runs fill and exec, then builds the new seats from the ticked items and passes them to setCrew.
 * Item data is written with the list's signals blocked, so itemChanged only ever means a tick
 * changed.
 */
#include "CrewDialog.h"

#include "data/store/CodeNames.h"
#include "plan/day/DayPlan.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

// What an item of the list keeps besides its tick.
enum Role {
    StaffRole = Qt::UserRole, // the person's number
    FromRole,                 // the seat's start in minutes; -1 the start of the day, -2 not a time
    ToRole,                   // the same for its end
    TextRole,                 // the person as listed, without the time
    EditedRole,               // the times were typed in this window
    FromTypedRole,            // the texts typed, as typed
    ToTypedRole,
};

// An unreadable time is stored as this value and stays in the item until accept reports it.
constexpr int kNotATime = -2;

// Minutes become "h:mm": 570 gives "9:30" and 605 gives "10:05". Either negative marker gives
// empty text, so the field shows its placeholder.
QString clockText(int minutes) {
    return minutes < 0 ? QString()
                       : QStringLiteral("%1:%2")
                             .arg(minutes / 60)
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The placeholder and accessible description both say what an empty field means. Input is limited
// to 8 characters.
QLineEdit *timeEdit(QWidget *parent, const char *name, const QString &caption,
                    const QString &empty) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(caption);
    edit->setAccessibleDescription(
        QStringLiteral("9:30 のように入れます。空欄は%1です").arg(empty));
    edit->setPlaceholderText(empty);
    limitInput(edit, 8);
    edit->setFixedWidth(80);
    return edit;
}

} // namespace

CrewDialog::CrewDialog(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("F_Crew"), QStringLiteral("乗務員"), QSize(360, 380));
    LB_Staff = new QListWidget(this);
    LB_Staff->setObjectName(QStringLiteral("LB_Staff"));
    LB_Staff->setAccessibleName(QStringLiteral("乗務員"));
    LB_Staff->setAccessibleDescription(
        QStringLiteral("スペースキーで、その人をこの車両に乗せるかを切り替えます"));
    auto *hint = new QLabel(QStringLiteral("この日、この車両に乗る人にチェックを付けます。"), this);
    E_From = timeEdit(this, "E_From", QStringLiteral("開始"), QStringLiteral("始めから"));
    E_To = timeEdit(this, "E_To", QStringLiteral("終了"), QStringLiteral("終わりまで"));
    auto *fromLabel = new QLabel(QStringLiteral("開始(&S)"), this);
    fromLabel->setBuddy(E_From);
    auto *toLabel = new QLabel(QStringLiteral("終了(&E)"), this);
    toLabel->setBuddy(E_To);
    auto *timeHint = new QLabel(
        QStringLiteral("途中で車両を替える人だけ、乗る時刻を入れます（空欄は終日）。"), this);
    timeHint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    B_Ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto *times = new QHBoxLayout;
    times->addWidget(fromLabel);
    times->addWidget(E_From);
    times->addSpacing(12);
    times->addWidget(toLabel);
    times->addWidget(E_To);
    times->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(hint);
    column->addWidget(LB_Staff, 1);
    column->addWidget(timeHint);
    column->addLayout(times);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LB_Staff, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { showTimesOf(current); });
    // A tick changed on a person other than the current one leaves the fields alone, because they
    // show only the current person.
    connect(LB_Staff, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item == LB_Staff->currentItem())
            showTimesOf(item);
    });
    connect(E_From, &QLineEdit::textEdited, this, &CrewDialog::timeEdited);
    connect(E_To, &QLineEdit::textEdited, this, &CrewDialog::timeEdited);
}

// The list's itemChanged stands for a tick changed: what this window
// keeps in an item is set with the list's signals blocked.
void CrewDialog::refreshText(QListWidgetItem *item) {
    // Without the blocker, setText would emit itemChanged and re-enter showTimesOf.
    const QSignalBlocker quiet(item->listWidget());
    QString text = item->data(TextRole).toString();
    const int from = item->data(FromRole).toInt();
    const int to = item->data(ToRole).toInt();
    // The span is added only for a ticked person whose times are both readable and who has at
    // least one bound. A whole-day rider (-1, -1) shows no span. Only the times are filled into
    // the Seat passed to seatSpan.
    if (item->checkState() == Qt::Checked && from != kNotATime && to != kNotATime &&
        (from >= 0 || to >= 0))
        text += QStringLiteral("　乗務 ") + crew::seatSpan({0, 0, from, to});
    if (text != item->text())
        item->setText(text);
}

// The time fields follow the current person; only a ticked person has times.
void CrewDialog::showTimesOf(QListWidgetItem *item) {
    // A null item, when the list is empty, leaves both fields disabled and cleared.
    const bool rides = item && item->checkState() == Qt::Checked;
    E_From->setEnabled(rides);
    E_To->setEnabled(rides);
    if (item)
        refreshText(item);
    if (!rides) {
        E_From->clear();
        E_To->clear();
        return;
    }
    // Times typed here are shown as typed, so a time not understood can be mended.
    const bool typed = item->data(EditedRole).toBool();
    E_From->setText(typed ? item->data(FromTypedRole).toString()
                          : clockText(item->data(FromRole).toInt()));
    E_To->setText(typed ? item->data(ToTypedRole).toString()
                        : clockText(item->data(ToRole).toInt()));
}

void CrewDialog::timeEdited() {
    QListWidgetItem *item = LB_Staff->currentItem();
    // Typing is ignored unless the current person is ticked; the fields are disabled otherwise.
    if (!item || item->checkState() != Qt::Checked)
        return;
    const QSignalBlocker quiet(LB_Staff);
    // Text that parseClock cannot read becomes kNotATime, and accept then stops on it.
    item->setData(FromRole, crew::parseClock(E_From->text()).value_or(kNotATime));
    item->setData(ToRole, crew::parseClock(E_To->text()).value_or(kNotATime));
    item->setData(FromTypedRole, E_From->text());
    item->setData(ToTypedRole, E_To->text());
    // EditedRole tells editCrew to take this item's times rather than the person's existing seats.
    item->setData(EditedRole, true);
    refreshText(item);
}

void CrewDialog::fill(const DayPlan &day, int carid) {
    setWindowTitle(QStringLiteral("乗務員（%1）").arg(day.carName(carid)));
    // With the list's signals blocked, setCheckState and setCurrentRow below trigger none of the
    // connected handlers. That is why showTimesOf is called explicitly at the end.
    const QSignalBlocker quiet(LB_Staff);
    LB_Staff->clear();
    const QList<crew::Seat> own = day.seatsOf(carid);
    for (int stid : day.staffOrder()) {
        const crew::Person &p = day.people().value(stid);
        const auto seat = std::find_if(own.cbegin(), own.cend(),
                                       [stid](const crew::Seat &s) { return s.stid == stid; });
        const bool rides = seat != own.cend();
        // An inactive person is listed only while already seated on this car, so that they can be
        // unticked.
        if (!p.active && !rides)
            continue;
        QStringList why;
        if (const QString off = crew::offToday(p, day.date()); !off.isEmpty())
            why << off;
        // Seats on other cars are shown as reasons beside the name, with that car and its span.
        for (const crew::Seat &s : day.seats())
            if (s.stid == stid && s.carid != carid)
                why << QStringLiteral("他の車両 %1 %2")
                           .arg(day.carName(s.carid), crew::seatSpan(s));
        QString text = QStringLiteral("%1（%2）").arg(p.name, staffJobName(int(p.job)));
        if (!why.isEmpty())
            text += QStringLiteral("　") + why.join(QStringLiteral("、"));
        auto *item = new QListWidgetItem(LB_Staff);
        item->setData(StaffRole, stid);
        item->setData(TextRole, text);
        // A person not seated on this car starts at -1 for both times, which means the whole day.
        item->setData(FromRole, rides ? seat->from : -1);
        item->setData(ToRole, rides ? seat->to : -1);
        item->setData(EditedRole, false);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(rides ? Qt::Checked : Qt::Unchecked);
        refreshText(item);
    }
    if (LB_Staff->count() > 0)
        LB_Staff->setCurrentRow(0);
    showTimesOf(LB_Staff->currentItem());
}

// A ticked person's times must be times, the end after the start.
void CrewDialog::accept() {
    for (int i = 0; i < LB_Staff->count(); ++i) {
        QListWidgetItem *item = LB_Staff->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int from = item->data(FromRole).toInt();
        const int to = item->data(ToRole).toInt();
        QLineEdit *wrong = nullptr;
        QString text;
        // An unreadable start is reported before an unreadable end.
        if (from == kNotATime || to == kNotATime) {
            wrong = from == kNotATime ? E_From : E_To;
            text = QStringLiteral("%1の時刻が読めません。9:30 のように入れてください。");
        } else if (from >= 0 && to >= 0 && to <= from) {
            wrong = E_To;
            text = QStringLiteral("%1の終了は開始より後の時刻にしてください。");
        }
        if (wrong) {
            // The list's signals are not blocked here, so making the item current refills the
            // fields with its typed text before the field gets the focus.
            LB_Staff->setCurrentItem(item);
            // The name shown in the message is the listed text up to the full-width opening
            // parenthesis.
            const QString name = item->data(TextRole).toString().section(QChar(u'（'), 0, 0);
            MessageBox::warning(this, text.arg(name));
            wrong->setFocus();
            wrong->selectAll();
            return;
        }
    }
    QDialog::accept();
}

bool CrewDialog::editCrew(DayPlan *day, int carid) {
    fill(*day, carid);
    if (exec() != QDialog::Accepted)
        return false;
    const QList<crew::Seat> before = day->seatsOf(carid);
    QList<crew::Seat> after;
    for (int i = 0; i < LB_Staff->count(); ++i) {
        const QListWidgetItem *item = LB_Staff->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int stid = item->data(StaffRole).toInt();
        // Times edited in this window replace whatever seats the person had on this car.
        if (item->data(EditedRole).toBool()) {
            after.append({carid, stid, item->data(FromRole).toInt(), item->data(ToRole).toInt()});
            continue;
        }
        bool kept = false;
        // An unedited person keeps every seat they already had on this car, however many.
        for (const crew::Seat &s : before)
            if (s.stid == stid) {
                after.append(s); // a person who stays keeps their times
                kept = true;
            }
        // A newly ticked person gets a seat that gives only the car and the person.
        if (!kept)
            after.append({carid, stid});
    }
    // An unchanged list returns false without calling setCrew, unless crewIsUsual(carid) holds;
    // then setCrew is called even with the same seats. A true result always means setCrew ran.
    if (after == before && !day->crewIsUsual(carid))
        return false;
    day->setCrew(carid, after);
    return true;
}

} // namespace kepo
