#pragma once

#include <QDateTime>
#include <QString>

namespace kepo {

class Connection;

// When the program takes its automatic backups, and what it tells of them.
// Nothing here asks or stops the work: the main menu's note line says where
// the copies go, and a copy that could not be written is told there once
// (a failure at the end of a run, at the next start).
namespace AutoBackups {

// After the open check of a file: the day's copy, if no desk took it yet.
// Returns what went wrong (with this copy, or at the end of the last run),
// for the main menu's note line; empty when nothing did.
QString atStart(Connection &connection, const QDateTime &now);

// When the program ends: a copy, if this run changed anything.
void atEnd(Connection &connection, const QDateTime &now);

// The note line while nothing has gone wrong: where the copies go, or that
// they are switched off; on a server, that the server keeps its own.
QString note(const QString &databasePath, bool server);

} // namespace AutoBackups

} // namespace kepo
