#pragma once

class QWidget;

namespace kepo {

class Connection;

// The main menu's "バックアップ": asks for a folder, writes a copy of the
// database there named with the date and time, and says where it went or
// what went wrong.
void takeBackup(QWidget *parent, Connection &connection);

// The main menu's "復元": asks for a backup copy, asks before replacing the
// database with it, puts it in place and says where the database as it was
// has been kept, or why nothing was changed. True when the database was
// replaced: the connection is closed, and the caller starts again on it.
bool restoreBackup(QWidget *parent, Connection &connection);

} // namespace kepo
