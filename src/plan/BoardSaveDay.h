#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Registering a day of the board: the date's visits are replaced by the
// visits on the board, all at once or not at all.
namespace kepo {

// One visit as the board registers it.
struct PlannedVisit {
    int cid = 0;
    int carid = 0;
    int nid = 0;
    int ss1 = 0;
    int ss2 = 0;
    int sss = 0;
    QString setc1;
    QString setc2;
};

// A note as it is stored: comma, apostrophe, double quote, semicolon,
// percent, asterisk, question mark and backslash become their look-alikes
// (，’”；％＊？￥). One character for one, so the note keeps its length.
QString SqlNoteEncode(const QString &note);

// Replaces the visits of `date` by `visits` (in this order; each gets a new
// sid) in one transaction. Visits of the date that the board could not show,
// because their customer, car or service content row is missing, are kept.
// On failure nothing has changed, and `error` holds the store's message.
bool saveDay(QSqlDatabase db, const QDate &date, const QList<PlannedVisit> &visits, QString *error);

enum class DaySave { Saved, ChangedElsewhere, Failed };

// The same for a board that read the day with fingerprint `asRead`
// (fingerprintOf(dayVisits(date))): when the day's visits are no longer as
// read (another desk registered the day meanwhile), nothing is written and
// ChangedElsewhere comes back.
DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<PlannedVisit> &visits, QString *error);

} // namespace kepo
