#pragma once

#include "TestDb.h"

#include "data/server/ServerSettings.h"

#include <cstdint>

// The benchmarks' own PostgreSQL server, started on first use the way the
// test suite starts its own (scripts/pg-test-server, in a temporary folder)
// and stopped when the benchmark run ends. A run that never asks for it
// starts no server.

// Starts the server if it is not running yet; ends the run with the reason
// when it cannot start.
void ensureBenchServer();

// A new, empty database on that server, owned by the desk role.
kepo::ServerSettings freshServerDatabase();

// The store a benchmark that runs on both works on, from its argument
// "server": 0 the file, 1 the server (started here on first use).
TestDb::Store benchStore(std::int64_t server);
