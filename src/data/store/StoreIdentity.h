#pragma once

#include <QLatin1String>
#include <QSqlDatabase>
#include <QtGlobal>

// What every part of the data layer may ask of a store without knowing more
// of it: whose database it is, and whether it is a server. It includes
// nothing of the program's own, so anything may include it.
namespace kepo {

// Whose database it is: 'KEPO' (the file's PRAGMA application_id; a
// server's kepo_schema row), and the key of the server's writer lock.
constexpr quint32 kApplicationId = 1262833743;

// True when `db` is a connection to a server (PostgreSQL), not the file.
inline bool isServer(const QSqlDatabase &db) {
    return db.driverName() == QLatin1String("QPSQL");
}

} // namespace kepo
