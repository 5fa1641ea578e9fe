#pragma once

namespace kepo {

// A conversion still open when the focus moves to another control (a click
// into another field) is committed into the control it was typed in, by Qt.
// Some input methods (ibus) then commit the same text a second time a moment
// later, and that copy lands in the control that took the focus: a name
// typed once would be stored twice. The copy is dropped: a commit without a
// pre-edit of its own that is the first input the newly focused control
// receives, shortly after the focus came from a control whose composition
// ended with that same text. Every other commit without a pre-edit (a
// full-width space typed with the input method on, a mark) is taken as
// before, as are typing and pasting. Installed once for the whole program.
void guardCompositionsOnFocusChange();

} // namespace kepo
