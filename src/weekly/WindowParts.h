#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Parts the weekly and plan windows share.
namespace kepo {

inline constexpr int kFirstPlanYear = 2016;
inline constexpr int kLastPlanYear = 2030;

// A push button named `name` that Enter never presses by default; Enter
// presses it when it has the focus.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption);

// The band at the top of a window with "閉じる(&X)" at its right.
QFrame *closeBand(QWidget *parent, QPushButton **close);

// The year list "2016" ... "2030" with "年" and the month list "01" ... "12"
// with "月", added to `row`.
struct MonthLists {
    QComboBox *year;
    QComboBox *month;
};
MonthLists addMonthLists(QWidget *parent, QHBoxLayout *row);

} // namespace kepo
