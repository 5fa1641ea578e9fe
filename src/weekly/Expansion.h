#pragma once

#include <QByteArray>

// Turning the weekly patterns into the dated visits of one month. The
// expansion window and the schedule menu drive this; tests call it directly.
namespace kepo {

// Empties the candidate list (t_createplan) and fills it again with every
// customer without the deletion flag who has a weekly row with at least one
// weekday ticked; each starts ticked. Closes FD_createplan first. Returns
// false when the store refused (already reported; the old list is kept).
bool refillCandidates();

// Rebuilds the month: deletes every visit dated in it, whoever it belongs to,
// then inserts one visit per weekly row of every ticked candidate without the
// deletion flag on each day whose weekday the row has ticked. All of it is one
// transaction: when any statement fails, the error is reported and the month
// stays exactly as it was. Visits of other months are never touched.
//
// With `monthAsRead` (fingerprintOf(monthVisits(year, month)) taken when the
// user chose the month), the month is rebuilt only if its visits are still as
// they were then; when another desk changed them, nothing is written, false
// comes back and `changedElsewhere` is set (nothing reported: the window asks).
bool expandMonth(int year, int month, const QByteArray &monthAsRead = {},
                 bool *changedElsewhere = nullptr);

// 1 = Sunday ... 7 = Saturday, the numbering of the weekly flags wno1 ... wno7.
int weekdayNumber(int isoDayOfWeek);

} // namespace kepo
