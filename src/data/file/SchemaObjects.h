#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// What a database file of this program may hold: the tables, columns and
// indexes of the template of the file's own version, nothing more. A file
// written by another tool may carry a trigger or a view, an extra table, an
// index or a column; the program cannot know what such an object was meant
// to do, so a file holding one is refused as it is (it is never dropped
// silently), and a cleaned copy can be made beside it.
namespace kepo {

// The SQL text of the template of schema `version` (the current template,
// or the one an earlier version of the program wrote); empty for a version
// the program never wrote.
QString templateSqlOfVersion(int version);

// The objects of `db` that the template of `version` lacks or has
// otherwise, one line each in the user's words ("トリガー「z」（表 t_c）").
// Empty when the file holds only the template's objects. `error` is set
// when the file's schema could not be read.
QStringList foreignObjects(sqlite3 *db, int version, QString *error);

// The message for a file holding foreign objects: which file, which
// objects, that the file was left as it is.
QString describeForeignObjects(const QString &path, const QStringList &objects);

// Writes a cleaned copy of the database file `path` beside it: the template
// of the file's version with every row of its tables (keys and key
// counters kept), nothing else. The copy is written under a temporary name
// and renamed once complete and checked; `path` is only read. On success
// `written` is the copy's path; otherwise `error` says why.
bool makeCleanedCopy(const QString &path, const QString &when, QString *written, QString *error);

// Puts the cleaned copy `copy` in the place of the database file `path`
// (the file a link leads to, for a link): the original keeps its bytes
// under a name beside it (`kept`, with "整理前" and `when`). Both are renames
// in one folder; on failure everything is as it was and `error` says why.
bool useCleanedCopy(const QString &path, const QString &copy, const QString &when, QString *kept,
                    QString *error);

} // namespace kepo
