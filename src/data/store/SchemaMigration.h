#pragma once

#include "StoreIdentity.h"

#include <QString>
#include <QtGlobal>

struct sqlite3;

// Files made by earlier versions of the program are brought to the current
// schema when they are opened. Each step raises PRAGMA user_version by one;
// all pending steps run in one write transaction, so the file is either
// wholly at the new version or as it was. A step keeps application_id, every
// row, and every AUTOINCREMENT counter as it stood (the template's counters
// run ahead of its rows).
namespace kepo {

// The version of the template (PRAGMA user_version in resources/schema.sql).
constexpr int kSchemaVersion = 8;

struct MigrationResult {
    enum Outcome {
        UpToDate,    // nothing to do
        Migrated,    // raised to kSchemaVersion
        RowsRefused, // rows break the new rules: the file stays as it was
        Failed,      // the store failed (locked, read-only, ...): the file stays as it was
    };
    Outcome outcome = UpToDate;
    int code = 0;    // SQLite's result code when Failed
    QString message; // RowsRefused: the rows to correct, for the user; Failed: SQLite's text
};

MigrationResult migrateSchema(sqlite3 *db);

// The file's PRAGMA user_version; -1 when it cannot be read.
int schemaVersion(sqlite3 *db);

} // namespace kepo
