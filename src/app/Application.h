#pragma once

namespace kepo {

// Starts the program: theme, windows and data module in their fixed order,
// the main window, the message loop; cleans up the chart pictures at the end.
int runApplication(int argc, char **argv);

} // namespace kepo
