#pragma once

#include <QByteArray>

// A disk that fails as a real one does, for the files a test names: SQLite's
// default file system wrapped so that writes to a file whose name ends in a
// given text answer "disk full" once the file would grow past a size, or
// land with a byte changed (a copy that no longer reads back as written).
// Every SQLite connection opened while it lives goes through it, the
// program's own included; files not named are written as usual.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    bool installed() const { return m_installed; }

    // Writes to files ending in `nameEnd` that reach past `bytes` answer
    // SQLITE_FULL.
    void fillUpAfter(const QByteArray &nameEnd, qint64 bytes);
    // Writes to files ending in `nameEnd` change the first byte of each page
    // after the first (its kind).
    void corruptWrites(const QByteArray &nameEnd);
    // Writes go through as usual again.
    void heal();
    // How many writes it refused or changed since installed.
    int faults() const;

private:
    bool m_installed = false;
};
