#include "CrewDialog.h"

#include "data/store/CodeNames.h"
#include "plan/day/DayPlan.h"
#include "ui/FixedDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

CrewDialog::CrewDialog(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("F_Crew"), QStringLiteral("乗務員"), QSize(360, 340));
    LB_Staff = new QListWidget(this);
    LB_Staff->setObjectName(QStringLiteral("LB_Staff"));
    LB_Staff->setAccessibleName(QStringLiteral("乗務員"));
    LB_Staff->setAccessibleDescription(
        QStringLiteral("スペースキーで、その人をこの車両に乗せるかを切り替えます"));
    auto *hint = new QLabel(QStringLiteral("この日、この車両に乗る人にチェックを付けます。"), this);
    auto *buttons = new QDialogButtonBox(this);
    B_Ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(hint);
    column->addWidget(LB_Staff, 1);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CrewDialog::fill(const DayPlan &day, int carid) {
    setWindowTitle(QStringLiteral("乗務員（%1）").arg(day.carName(carid)));
    LB_Staff->clear();
    const QList<crew::Seat> own = day.seatsOf(carid);
    for (int stid : day.staffOrder()) {
        const crew::Person &p = day.people().value(stid);
        const bool rides = std::any_of(own.cbegin(), own.cend(),
                                       [stid](const crew::Seat &s) { return s.stid == stid; });
        if (!p.active && !rides)
            continue;
        QStringList why;
        if (const QString off = crew::offToday(p, day.date()); !off.isEmpty())
            why << off;
        for (const crew::Seat &s : day.seats())
            if (s.stid == stid && s.carid != carid)
                why << QStringLiteral("他の車両 %1 %2")
                           .arg(day.carName(s.carid), crew::seatSpan(s));
        QString text = QStringLiteral("%1（%2）").arg(p.name, staffJobName(int(p.job)));
        if (!why.isEmpty())
            text += QStringLiteral("　") + why.join(QStringLiteral("、"));
        auto *item = new QListWidgetItem(text, LB_Staff);
        item->setData(Qt::UserRole, stid);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(rides ? Qt::Checked : Qt::Unchecked);
    }
    if (LB_Staff->count() > 0)
        LB_Staff->setCurrentRow(0);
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
        const int stid = item->data(Qt::UserRole).toInt();
        bool kept = false;
        for (const crew::Seat &s : before)
            if (s.stid == stid) {
                after.append(s); // a person who stays keeps their times
                kept = true;
            }
        if (!kept)
            after.append({carid, stid});
    }
    if (after == before && !day->crewIsUsual(carid))
        return false;
    day->setCrew(carid, after);
    return true;
}

} // namespace kepo
