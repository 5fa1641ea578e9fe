#pragma once

#include <QString>

namespace kepo {

class Connection;

// Rewrites the database without free space, in place: VACUUM on the
// program's connection. The rollback journal makes it whole or not at all,
// and the file keeps its inode, so its permissions, its owner and a link
// that leads to it stay as they were.
//
// Refused, with the file untouched, when the file is not this program's
// database, is damaged, is read-only, or another copy of the program has it
// open. Every dataset must be closed. On failure `error` says what happened.
bool compactDatabase(Connection &connection, QString *error);

// Takes the database for the program's open connection alone (release it
// with connection.shareAgain()). False, with a message naming the file and
// the button `action` to press again, while another copy of the program has
// the file open.
bool takeDatabaseAlone(Connection &connection, const QString &action, QString *error);

} // namespace kepo
