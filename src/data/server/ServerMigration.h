#pragma once

#include <QSqlDatabase>
#include <QString>

// A database on a server made by an earlier version of the program is
// brought to the current schema when a desk connects, as a file is when it
// is opened: every pending step in one transaction, under the writer lock,
// so the database is either wholly at the new version or as it was, and two
// desks never run the same step. A step is resources/migrations-server/
// NNNN.sql: a query listing the rows that break the step's new rules
// (table, key, rule), then, after a line "-- then", the statements that
// change the schema. Rows that break the rules leave the database as it
// was; the user is told which rows to correct.
namespace kepo {

struct ServerMigration {
    enum Outcome {
        UpToDate,    // nothing to do
        Migrated,    // raised to the current version
        RowsRefused, // rows break the new rules: left as it was
        Failed,      // the server refused (a user who may not change tables): left as it was
    };
    Outcome outcome = UpToDate;
    QString message; // RowsRefused: the rows, for the user; Failed: the server's words
};

// The oldest version of a server database the program can bring up.
constexpr int kOldestServerVersion = 3;

ServerMigration migrateServerSchema(QSqlDatabase &db);

} // namespace kepo
