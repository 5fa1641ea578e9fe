#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace kepo {

// A database file the user chose to bring in (a copy to restore, a file to
// move to a server), opened read-only and checked as a database of this
// program before anything of it is used: a file that is one, whose pages
// are whole, written by this version of the program or an earlier one, with
// no object its version's template lacks (nothing of it runs) and, at this
// version, every table and column of the template. Everything read from it
// is of one moment, even while another copy of the program writes it. The
// messages are the same wherever a file is chosen; the caller adds what it
// did not do.
class ChosenDatabase {
public:
    ChosenDatabase() = default;
    ChosenDatabase(const ChosenDatabase &) = delete;
    ChosenDatabase &operator=(const ChosenDatabase &) = delete;
    ~ChosenDatabase();

    // False with the message for the user in `error`.
    bool open(const QString &path, QString *error);
    void close();

    sqlite3 *handle() const { return m_db; }
    // The schema version the file was written at (0 for the first).
    int version() const { return m_version; }
    // The objects the file was refused for, when it was.
    QStringList foreign() const { return m_foreign; }

private:
    sqlite3 *m_db = nullptr;
    int m_version = 0;
    QStringList m_foreign;
};

} // namespace kepo
