#pragma once

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

// Writes of rows a window read earlier check, inside their own write
// transaction, that nobody changed those rows in between (another copy of
// the program on the same file, another desk). What was read is kept as a
// fingerprint: a hash over every value of the rows in key order, so the
// check needs no column or table of its own and is plain SQL on any store.
namespace kepo {

// A set of rows: a SELECT (in key order) and its bound values.
struct RowSet {
    QString select;
    QVariantList values;
};

// Every visit of one day, every visit of a month (all columns: the plan, the
// result and the expansion's mark; by number).
RowSet dayVisits(const QDate &day);
// The crews of every car on one day.
RowSet dayCrews(const QDate &day);
RowSet monthVisits(int year, int month);

// The fingerprint of the rows as they are now; empty with `error` set when
// the store could not be read. A set without rows has a fingerprint too.
QByteArray fingerprintOf(QSqlDatabase db, const RowSet &rows, QSqlError *error);

enum class StillAsRead { Yes, Changed, Failed };

// Inside a write transaction: whether the rows are still as they were when
// `asRead` was taken.
StillAsRead stillAsRead(QSqlDatabase db, const RowSet &rows, const QByteArray &asRead,
                        QSqlError *error);

// What the user is told when the rows changed: what changed (`what` names
// the rows: "この日の予定"; `theirs` lists the other desk's changes where
// known), that nothing was written (`notDone`, by default that this
// desk's changes were not registered), this desk's own changes so they can
// be made again, and the choice between reading anew and keeping the window.
QString changedElsewhereMessage(const QString &what, const QStringList &theirs,
                                const QStringList &ours, const QString &notDone = {});

} // namespace kepo
