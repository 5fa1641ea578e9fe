#pragma once

#include "data/ServerSettings.h"

// The benchmarks' own PostgreSQL server, started on first use the way the
// test suite starts its own (scripts/pg-test-server, in a temporary folder)
// and stopped when the benchmark run ends. A run that never asks for it
// starts no server.

// Starts the server if it is not running yet; ends the run with the reason
// when it cannot start.
void ensureBenchServer();

// A new, empty database on that server, owned by the desk role.
kepo::ServerSettings freshServerDatabase();
