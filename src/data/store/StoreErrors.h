#pragma once

#include "ColumnCatalogue.h"     // columnCaption, tableCaption
#include "ConstraintSentences.h" // describeConstraint

#include <QString>

class QSqlError;

namespace kepo {

// Turns a refusal of the store into a sentence for the office staff, with the
// store's own message kept underneath for support. The constraint names of
// the schema (cetc2_max_20, cname1_not_empty, ...) say what was refused; a
// failure of the file itself (locked, read-only, disk error, disk full,
// damaged) says what happened to the database file (DbFileName) and what to
// do. `nativeCode` is SQLite's result code as text, when known.
QString describeStoreError(const QSqlError &error);
QString describeStoreError(const QString &driverText, const QString &nativeCode = {});

// The column whose rule the store refused a row for (a width, an empty or
// missing value, a range); empty when the refusal names none.
QString refusedColumn(const QSqlError &error);

// The sentence for a row whose values the store refused (a rule of the
// schema, or on a server a value of the wrong kind), on either store; empty
// when the failure is not about the row's values (the store itself failed).
QString describeRefusedRow(const QSqlError &error);

// What happened to the database file for SQLite's result code `code`
// (primary or extended): a sentence and what to do, naming `file`; empty for
// codes that are not about the file.
QString describeFileFault(int code, const QString &file);

// An UPDATE or DELETE found no row with its key: another copy of the program
// (or another tool) deleted it meanwhile.
QString rowGoneMessage(const QString &table);

} // namespace kepo
