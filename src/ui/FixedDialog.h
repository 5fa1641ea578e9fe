#pragma once

#include <QSize>
#include <QString>

class QDialog;

namespace kepo {

// The program's dialogs: a fixed client size, the 13-pixel Gothic face, a
// title bar without buttons (a window is left through its own buttons);
// on a screen too small for it, its contents scroll (fitToScreen).
void setUpFixedDialog(QDialog *dialog, const QString &objectName, const QString &title,
                      const QSize &clientSize);

// The same for a window laid out to grow: it opens at its designed size
// where that fits, the user may make it larger (its list grows) and, on a
// small screen, it is made smaller as far as its layout allows.
void setUpResizableDialog(QDialog *dialog, const QString &objectName, const QString &title,
                          const QSize &designedSize);

} // namespace kepo
