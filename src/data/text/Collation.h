#pragma once

#include <QString>

struct sqlite3;

namespace kepo {

// Registers the collation "ja" (ICU's Japanese order) on a connection. It is
// named in ORDER BY clauses only, never declared on a column, so the file
// stays usable by SQLite tools that do not know it.
bool registerJapaneseCollation(sqlite3 *db);

// The same Japanese order for texts on screen (sorting a list by a column):
// negative, zero or positive as `a` sorts before, with or after `b`.
int compareJapanese(const QString &a, const QString &b);

} // namespace kepo
