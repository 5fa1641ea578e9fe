#pragma once

class QAbstractButton;

namespace kepo {

// Enter or Return on the focused `button` clicks it, as the space bar does.
// For buttons that are no dialog's default (Enter typed into an edit of the
// window must not press them) and for buttons outside dialogs, where Qt
// leaves Enter to the window.
void enterClicks(QAbstractButton *button);

} // namespace kepo
