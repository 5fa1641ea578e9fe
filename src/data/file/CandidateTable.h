#pragma once

struct sqlite3;

namespace kepo {

// The expansion's candidate list (t_createplan: which customers to expand,
// ticked or not) belongs to the copy of the program that fills it: two desks
// preparing an expansion at once never see or change each other's ticks.
// Each connection gets a temporary table of the same name, made from the
// program's template, which its statements then use instead of the file's;
// it goes with the connection. The file's table stays (other tools, older
// versions) and is no longer written.
bool makeCandidateTableOwn(sqlite3 *db);

} // namespace kepo
