#pragma once

#include <QByteArray>
#include <QString>

// Small fixture makers for database files in the states the program must
// survive: a damaged page, a cut-off file, a file of the first schema
// version, a second connection that holds the file.
namespace damaged {

// Marks the page that holds `marker` (a text written into some row) as a
// page of no known kind, so every read that reaches it fails as SQLite's
// "database disk image is malformed". False when the marker is not found.
bool breakPageHolding(const QString &file, const QByteArray &marker);

// Cuts the file down to its first `bytes` bytes.
bool truncateFile(const QString &file, qint64 bytes);

// Runs SQL on the file through a connection of its own (no checks, no
// program rules), for changes only another tool would make.
bool runOn(const QString &file, const QString &sql);

// Writes a database as the first version of the program made it (user_version 1).
bool writeVersion1Database(const QString &file);
// Writes a database as the second version made it (user_version 2: no week
// rules, closed days or pauses yet).
bool writeVersion2Database(const QString &file);
// Writes a database as the fifth version made it (user_version 5: no staff
// or crews yet).
bool writeVersion5Database(const QString &file);
// Writes a database as the sixth version made it (user_version 6: no
// results of visits or expansion's marks yet).
bool writeVersion6Database(const QString &file);
// Writes a database as the seventh version made it (user_version 7: no
// customer's card or office's position yet).
bool writeVersion7Database(const QString &file);

// A socket bound at `path`: a name that exists but cannot be opened as a
// file, for any user (a file without read permission is still readable by
// the system's administrator).
class SocketFile {
public:
    explicit SocketFile(const QString &path);
    ~SocketFile();
    bool made() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The SHA-256 of a file's bytes (empty when it cannot be read).
QByteArray digest(const QString &file);

} // namespace damaged

// Another program holding the database file: a connection of its own that
// took the write lock (BEGIN IMMEDIATE) or every lock (BEGIN EXCLUSIVE).
class FileHolder {
public:
    FileHolder(const QString &file, bool exclusive);
    ~FileHolder();
    bool holds() const { return m_holds; }
    void release();

private:
    QString m_name;
    bool m_holds = false;
};
