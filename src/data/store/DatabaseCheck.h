#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The checks a database of this program passes before any window works on
// it: SQLite's quick check of the pages, and every table and column of the
// template present.
namespace kepo {

struct DbCheck {
    int code = 0;   // SQLite's result code; 0 when the check passed
    QString detail; // what was found, in SQLite's words or the table's name
    bool passed() const { return code == 0; }
};

// PRAGMA quick_check: a damaged page is SQLITE_CORRUPT with SQLite's first
// finding; a file that could not be read (locked, disk error) gives its own code.
DbCheck quickCheck(sqlite3 *db);

// Every table and every column of the template database exists in the file.
DbCheck schemaCheck(sqlite3 *db);

// The same for a database on a server (its current schema).
DbCheck schemaCheck(QSqlDatabase &db);

// The SQL text of the template database (the program's resource).
QString templateSchemaSql();

// Runs one or more statements; false with SQLite's message and code on failure.
bool execScript(sqlite3 *db, const QByteArray &sql, QString *error, int *code = nullptr);

// The message for a damaged database of this program: which file, that it
// was left as it is, and what to do.
QString describeDamagedDatabase(const QString &path, const QString &detail);

// The message for a database written by a newer version of the program:
// which file, that it was left as it is, and what to do.
QString describeNewerDatabase(const QString &path);

} // namespace kepo
