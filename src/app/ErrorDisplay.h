#pragma once

namespace kepo {

// Routes the data layer's errors and validation messages to message boxes
// over the active window, and its busy state to the busy pointer.
void installErrorDisplay();

} // namespace kepo
