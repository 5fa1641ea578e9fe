#pragma once

#include "data/store/StoreIdentity.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// What the program does on a PostgreSQL server where it does something
// else on its file: the checks after connecting, the template, and the few
// statements the two stores write differently. Everything else (every
// query of the windows, every write) is the same text on both stores.
namespace kepo {

struct ServerSettings;

// A value of a row as read. A missing value reads the same on both stores:
// as the file's driver gives it (a null text), never as a typed null that a
// server's driver gives and that reads as 0 when shown.
QVariant storedValue(const QSqlQuery &q, int column);


// Points `db`, a connection of the server's driver, at `server` as the
// program connects: the connection waits at most 10 s and is named "kepo"
// among the server's sessions.
void pointAtServer(QSqlDatabase &db, const ServerSettings &server);

// After connecting: a database without tables gets the template (in one
// transaction); a database of this program must be of this version and
// hold every table and column; each connection gets its own candidate
// list. False with a Japanese message when the database cannot be used
// (`refused` says it will stay unusable, as opposed to a passing fault).
bool prepareServerDatabase(QSqlDatabase &db, QString *message, bool *refused);

// Writes the server's template into `db` (tables, rules, initial rows and
// the version), inside the caller's transaction.
bool createServerSchema(QSqlDatabase &db, QString *error);

// The tables of this program that already exist on the server (empty when
// the database has none).
QStringList serverTables(QSqlDatabase &db, QString *error);

// Sets a table's key counter so that the next new row gets `lastUsed + 1`
// (a file keeps the last key used in sqlite_sequence; a server in the
// identity column's sequence).
bool setKeyCounter(QSqlDatabase &db, const QString &table, const QString &key, qint64 lastUsed,
                   QString *error);

// After a row was written with a key given by hand: the key counter is
// moved past the table's highest key, so the next new row does not collide
// (the file's AUTOINCREMENT does this by itself; a server's identity does not).
bool keepKeyCounterAhead(QSqlDatabase &db, const QString &table, const QString &key,
                         QSqlError *error);

// A SELECT of the numbers in a JSON array bound as `placeholder` (a list of
// keys bound as one value): the file's json_each, the server's
// json_array_elements_text.
QString numbersOfJsonArray(const QSqlDatabase &db, const QString &placeholder);

// A FROM item of the rows of a JSON array of objects bound as
// `placeholder`, with the columns `columns` of `table` by their names (many
// rows bound as one value): the file's json_each, the server's
// json_populate_recordset, which gives each value its column's type.
QString rowsOfJsonArray(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                        const QString &placeholder);

// A key counter as it stands, to be put back when the rows written since
// are rolled back: a server's sequence keeps counting through a rollback
// (the file's counter is part of the transaction), so a tried or refused
// import would otherwise leave gaps in the office's numbers. Only sound
// inside a write transaction (beginWrite), where no other desk takes keys.
struct KeyCounter {
    QString sequence; // empty on the file: nothing to put back
    qint64 lastValue = 0;
    bool called = false;
};
KeyCounter readKeyCounter(QSqlDatabase &db, const QString &table, const QString &key);
void putKeyCounterBack(QSqlDatabase &db, const KeyCounter &counter);

} // namespace kepo
