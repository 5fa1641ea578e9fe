#pragma once

#include "plan/day/CrewChecks.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kepo {

class DayPlan;

// The crew window of one car on the board's day: every person with the
// office (and anyone already on the car), with a tick for those who ride
// it and, for those who cannot that day, why (休暇, 休み, 在籍でない, 他の
// 車両 09:00～12:00). A ticked person may be given the time they ride
// (開始, 終了; empty for the start or end of the day), for one who changes
// car at midday. OK makes the ticked people the car's crew, one step of the
// day's history; a person whose times were not touched keeps theirs.
class CrewDialog : public QDialog {
    Q_OBJECT
public:
    explicit CrewDialog(QWidget *parent = nullptr);

    // Shows the crew of `carid` on `day` modally; true when it was changed.
    bool editCrew(DayPlan *day, int carid);

    QListWidget *LB_Staff;
    QLineEdit *E_From;
    QLineEdit *E_To;
    QPushButton *B_Ok;
    QPushButton *B_Cancel;

    void accept() override;

private:
    void fill(const DayPlan &day, int carid);
    void showTimesOf(QListWidgetItem *item);
    void timeEdited();
    static void refreshText(QListWidgetItem *item);
};

} // namespace kepo
