#pragma once

namespace kepo {

// A mouse wheel turned over a number, date or choice field that does not
// have the focus scrolls the window it sits in; it never changes the field
// (a value changed behind the user's back while they scroll). A field
// with the focus takes the wheel as before. Installed once for the whole
// program.
void keepWheelOffUnfocusedFields();

} // namespace kepo
