#pragma once

#include "CrewChecks.h"
#include "Visit.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Registering a day of the board: the date's visits become the visits on
// the board, all at once or not at all. A visit keeps its key (sid) from
// one registering to the next, so what refers to a visit stays with it.
namespace kepo {

// A note as it is stored: comma, apostrophe, double quote, semicolon,
// percent, asterisk, question mark and backslash become their look-alikes
// (，’”；％＊？￥). One character for one, so the note keeps its length.
QString SqlNoteEncode(const QString &note);

// Makes `visits` the visits of `date` in one transaction: a visit with a sid
// updates that stored visit of the date, one without is added (a new sid, in
// the list's order), and the date's visits not in the list are deleted.
// Visits of the date that the board could not show, because their customer,
// car or service content row is missing, are kept. On failure (a sid that is
// not a visit of the date among them) nothing has changed, and `error` holds
// the store's message.
bool saveDay(QSqlDatabase db, const QDate &date, const QList<Visit> &visits, QString *error);

// The columns of a visit's plan as registering writes them: customer, car,
// service content, start, duration and notes.
const QStringList &visitPlanColumns();

// Whether a visit the expansion made counts as changed by hand once its plan
// goes from `stored` to `wanted` (the same columns in the same order): it
// does once its plan differs (a null counts as empty text: a note stored as
// null is an empty note), and for good once it did (`wasHand`). Entering a
// result alone changes no plan. Registering a day and the plan list mark a
// visit by it.
bool changedByHand(bool wasHand, const QVariantList &stored, const QVariantList &wanted);

enum class DaySave { Saved, ChangedElsewhere, Failed };

// The same for a board that read the day with fingerprint `asRead`
// (fingerprintOf(dayVisits(date))): when the day's visits are no longer as
// read (another desk registered the day meanwhile), nothing is written and
// ChangedElsewhere comes back.
DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<Visit> &visits, QString *error);

// The crews of the day as well, in the same transaction: the day's crews
// become `seats`, unless they are no longer as read (`crewsAsRead`,
// fingerprintOf(dayCrews(date))), which is ChangedElsewhere too.
DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<Visit> &visits, const QByteArray &crewsAsRead,
                      const QList<crew::Seat> &seats, QString *error);

} // namespace kepo
