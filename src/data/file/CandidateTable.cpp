#include "CandidateTable.h"

#include "data/store/DatabaseCheck.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

namespace kepo {

bool makeCandidateTableOwn(sqlite3 *db) {
    // The definition of the program's own template, never the text the
    // file holds: a file's schema may have been written by another tool.
    static const QByteArray definition = [] {
        static const QRegularExpression table(
            QStringLiteral("CREATE TABLE t_createplan \\([^;]*\\);"));
        QString create = table.match(templateSchemaSql()).captured(0);
        create.replace(QStringLiteral("CREATE TABLE t_createplan"),
                       QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS t_createplan"));
        return create.toUtf8();
    }();
    if (definition.isEmpty())
        return false;
    return sqlite3_exec(db, definition.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace kepo
