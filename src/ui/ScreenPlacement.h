#pragma once

class QWidget;

namespace kepo {

// Moves a top-level window, frame included, to the middle of the screen it
// is on (the primary screen before it is first shown).
void centreOnScreen(QWidget *window);

} // namespace kepo
