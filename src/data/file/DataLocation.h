#pragma once

#include <QString>

namespace kepo {

// The machine-wide data folder that stands in for the common application
// data of the desktop: ProgramData on Windows, the first XDG data folder
// (XDG_DATA_HOME) elsewhere. The only platform-dependent path in the program.
QString commonApplicationDataFolder();

// Sets DataFolder, JpgFolder and DbFileName and creates the folders kepo,
// kepo/vezadud and vezadud/jpg when missing. Writes the template database
// when no database file exists; an existing file is never replaced or changed.
// Returns false with a message for the user when the database could not be
// written.
bool layOutDataFolder(QString *error);

} // namespace kepo
