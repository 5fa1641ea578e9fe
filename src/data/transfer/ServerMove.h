#pragma once

#include "data/server/ServerSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kepo {

// One table as it was moved: its name and how many rows went over.
struct MovedTable {
    QString table;
    qint64 rows = 0;
};

struct ServerMoveResult {
    bool ok = false;
    QList<MovedTable> tables; // when ok, every table in the order moved
    QString message;          // what was done, table by table, or what went wrong
    // The file holds objects its template lacks: nothing moved (a cleaned
    // copy of the file may be moved instead).
    QStringList foreign;
    // The server's template rows were changed there (a car, the office
    // row ...): nothing moved, `message` asks whether to replace these.
    QStringList replaced;
};

// The tables a database file hands over to a server, each with its key
// (empty for a table whose key is no counter). The expansion's candidate
// list stays behind: each desk fills its own.
struct MovedTableKey {
    const char *table;
    const char *key;
};
const QList<MovedTableKey> &movedTables();

// Copies every table of the database file `file` into the database of
// `server`, keys kept, and sets each key counter where the file's stands,
// so that the next new row gets the key it would have got in the file.
//
// The file must be this program's database of the current version, whole
// (quick check) with every table; it is opened read-only and never written.
// The server's database must be empty, or hold only the program's template
// with no customers, weekly rows, visits, pauses or closed days (its
// template rows are then replaced by the file's). Where the template's rows
// were changed on the server, nothing is moved until the same changes are
// passed back as `acceptedReplacements` (the user was asked). Everything happens in one
// transaction on the server, committed only after each table's row count and
// keys on the server have been compared with the file's: on any failure the
// server's database is left as it was.
ServerMoveResult moveFileToServer(const QString &file, const ServerSettings &server,
                                  const QStringList &acceptedReplacements = {});

} // namespace kepo
