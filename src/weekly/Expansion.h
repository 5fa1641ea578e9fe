#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Turning the weekly patterns into the dated visits of one month. The
// expansion window and the schedule menu drive this; tests call it directly.
namespace kepo {

// Empties the candidate list (t_createplan) and fills it again with every
// customer without the deletion flag who has a weekly row with at least one
// weekday ticked; each starts ticked. Closes FD_createplan first. Returns
// false when the store refused (already reported; the old list is kept).
bool refillCandidates();

// Which visits of the month an expansion replaces.
enum class ExpansionScope {
    WholeMonth, // every visit dated in the month, whoever it belongs to
    TickedOnly, // the visits of the ticked candidates only ("選択した顧客の予定のみ作り直す")
};

// What an expansion does with the visits added or changed by hand since it
// made them: a visit with a result (実施 or 中止) is always kept, whatever
// this says.
enum class HandWork {
    Keep,    // they stay as they are (the default)
    Replace, // they are deleted and the month made anew, as the patterns say
};

// What an expansion of one month will do, for the confirmation.
struct ExpansionPreview {
    struct ClosedDay {
        QDate day;
        QString reason; // "元日", "年末年始（12/29～1/3）"
        int visits = 0; // visits left out on that day
    };
    struct PausedCustomer {
        int cid = 0;
        QString name;
        QString pause; // "2027/01/05～2027/01/20 入院"
        int visits = 0;
    };
    int toCreate = 0;
    int toDelete = 0;
    // The visits of the month the run keeps: those with a result, and those
    // added or changed by hand (handWork counts them whether or not they are
    // kept: `hand` says which).
    int keptResults = 0;
    int handWork = 0;
    HandWork hand = HandWork::Keep;
    QList<ClosedDay> closedDays;  // in date order
    QList<PausedCustomer> paused; // in customer order
    int skippedVisits() const;

    // The confirmation as the user reads it: the counts, the days and the
    // customers left out and why, the question.
    QString confirmation(ExpansionScope scope) const;
};

// Works out the month's expansion without writing anything. False when the
// store refused (already reported).
bool previewExpansion(int year, int month, ExpansionScope scope, ExpansionPreview *out,
                      HandWork hand = HandWork::Keep);

// Rebuilds the month: deletes the visits dated in it that `scope` replaces,
// then inserts one visit per weekly row of every ticked candidate without the
// deletion flag on each day whose weekday the row has ticked and whose week
// its week rule visits, except on days the office is closed and inside the
// customer's pauses. All of it is one transaction: when any statement fails,
// the error is reported and the month stays exactly as it was. Visits of
// other months are never touched.
//
// Each visit it makes carries its mark: the weekly row and the date it was
// made from and for (t_s.swid, swdate), not changed by hand (shand 0). Of the
// visits `scope` replaces, it keeps every visit with a result, and with
// HandWork::Keep every visit added by hand (no mark) or changed by hand
// since (shand 1); only the visits it made and nobody touched go. A visit
// without a mark whose customer, date, car, service, times and notes are
// exactly what a weekly row makes that day counts as that row's visit (an
// earlier version made it). It never makes a second visit for a weekly row
// and date whose visit it keeps.
//
// With `monthAsRead` (fingerprintOf(monthVisits(year, month)) taken when the
// user chose the month), the month is rebuilt only if its visits are still as
// they were then; when another desk changed them, nothing is written, false
// comes back and `changedElsewhere` is set (nothing reported: the window asks).
bool expandMonth(int year, int month, ExpansionScope scope = ExpansionScope::WholeMonth,
                 const QByteArray &monthAsRead = {}, bool *changedElsewhere = nullptr,
                 HandWork hand = HandWork::Keep);

// 1 = Sunday ... 7 = Saturday, the numbering of the weekly flags wno1 ... wno7.
int weekdayNumber(int isoDayOfWeek);

} // namespace kepo
