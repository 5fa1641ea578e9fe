#pragma once

#include "TestDb.h"

#include <QString>

// Makes the store refuse some writes, as a full disk or a rule of another
// tool would: a trigger `timing` ("BEFORE INSERT ON t_s") that aborts with
// `message` when `condition` (SQL on NEW or OLD; empty = always) holds.
// Written for the store the test database is on; returns the statement
// that lifts the refusal again.
QString refuseWrites(TestDb &db, const QString &timing, const QString &condition,
                  const QString &message);
