#pragma once

#include <QDate>
#include <QDateTime>

namespace kepo {

// The program's "now": what every window means by today (the calendar's
// first day, the print ranges, a new row's date) and what the backups are
// named by. It runs with the computer's clock unless a test sets it.
QDateTime currentDateTime();
QDate currentDate();

// Fixes "now" at `now`, for a test that needs a known day; an invalid
// QDateTime lets the clock run with the computer's again.
void setCurrentDateTime(const QDateTime &now);

} // namespace kepo
