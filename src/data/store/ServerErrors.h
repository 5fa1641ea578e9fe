#pragma once

#include <QString>

class QSqlError;

namespace kepo {

// A refusal or failure of the PostgreSQL server as a sentence for the office
// staff, like describeStoreError does for the file: a refused rule names the
// field with the same sentence as on the file (the constraint names are the
// same on both stores); a lost connection, a lock that was not had in time,
// a full disk, a missing permission says what happened and what to do. The
// server's own text stays underneath.
QString describeServerError(const QSqlError &error);

// The server's refusal of a rule in the file's words ("CHECK constraint
// failed: cname1_max_4", "NOT NULL constraint failed: t_c.cname1",
// "UNIQUE constraint failed: t_closeddate.ddate"), so one table of
// sentences serves both stores; empty when the text is not such a refusal.
QString asFileRefusal(const QString &serverText);

// True when `nativeCode` is a server's SQLSTATE (five characters) rather
// than SQLite's numeric result code.
bool isServerCode(const QString &nativeCode);

} // namespace kepo
