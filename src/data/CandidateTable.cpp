/*
 * Creates a temporary t_createplan from the definition stored in the file, so the temp table gets
 * the same columns and constraints as the file's table.
 */
#include "CandidateTable.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

namespace kepo {

bool makeCandidateTableOwn(sqlite3 *db) {
    // The definition as the file holds it, so a later schema version's
    // columns and rules come along.
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM main.sqlite_master "
                           "WHERE type = 'table' AND name = 't_createplan'",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    QString definition;
    // No row means the table is absent. The empty definition then fails the pattern below, and
    // false is returned.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        definition =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    // Matches the start of the definition with the table name quoted or bare, keywords in any
    // case. For example, create table "t_createplan" (… becomes CREATE TEMP TABLE IF NOT EXISTS
    // t_createplan (….
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"t_createplan\"|t_createplan)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!definition.contains(head))
        return false;
    // IF NOT EXISTS lets a second call succeed and leaves an existing temp table and its rows as
    // they are.
    definition.replace(head, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS t_createplan"));
    return sqlite3_exec(db, definition.toUtf8().constData(), nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

} // namespace kepo
