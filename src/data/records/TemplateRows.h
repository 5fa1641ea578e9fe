#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The rows a new database starts with (the office row, its calendar
// settings, three service contents, eleven cars) are the template's; an
// office changes them in the windows. A transfer that puts another
// database's rows in their place (the move to a server, the old file's
// import) replaces nothing the office has changed without asking.
namespace kepo {

// What of the template's rows `db` holds otherwise (a row changed, added
// or removed), one line each for the user; empty when they are untouched.
// `error` is set when they could not be read.
QStringList changedTemplateRows(QSqlDatabase &db, QString *error);

// The question before replacing them: what would be replaced.
QString replaceTemplateRowsQuestion(const QString &where, const QStringList &changed);

} // namespace kepo
