#pragma once

#include "data/file/InUseMarks.h"

#include <QStringList>

namespace kepo {

// This copy of the program on the data folder, from start to exit. Other
// copies may work on the same database at the same time, so each copy
// keeps its day-chart pictures in a folder of its own (jpg/<copy>) and
// cleans only what is its own or was left by copies that no longer run.
class ThisCopy {
public:
    ThisCopy() = default;
    ~ThisCopy(); // removes this copy's pictures and its mark
    ThisCopy(const ThisCopy &) = delete;
    ThisCopy &operator=(const ThisCopy &) = delete;

    // Once the data folder is laid out: marks the database as in use by
    // this copy, points JpgFolder at this copy's picture folder, removes the
    // pictures of copies that ended without their own exit (killed, power
    // lost) and, when no other copy runs, what an interrupted compaction
    // left beside the database; returns the names of those leftovers.
    QStringList start();

    QString id() const { return m_mark.id(); }

private:
    InUseMark m_mark;
    QString m_pictures;
};

} // namespace kepo
