#pragma once

#include <QString>

// Values set once at start-up and read everywhere: where the data lives and
// the office's default service duration.
namespace kepo {

inline QString DataFolder;            // .../kepo/vezadud, no trailing separator
inline QString JpgFolder;             // DataFolder/jpg: the day-chart pictures
inline QString DbFileName;            // DataFolder/tovesta.mdb
inline int DefaultServiceMinutes = 0; // t_j.jtime as last read; 0 until read
// The template's office row: what new rows take while t_j could not be read.
constexpr int kTemplateServiceMinutes = 45;

} // namespace kepo
