#pragma once

#include <QSqlDatabase>
#include <QSqlError>

namespace kepo {

// Begins a write transaction as a writer (BEGIN IMMEDIATE): the lock that
// every later statement of it needs is taken first, so a transaction never
// finds out half-way that another program holds the file. Waiting for that
// lock is the connection's bounded wait, during which the window paints.
// On a server the transaction takes the program's writer lock first, so
// writes of several desks run one after another there too (the wait is
// the same bound, as the server's lock_timeout).
// End it with db.commit() or db.rollback(). False with the error when the
// lock could not be had.
bool beginWrite(QSqlDatabase &db, QSqlError *error);

} // namespace kepo
