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

} // namespace kepo
