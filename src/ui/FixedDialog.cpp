/*
 * Gives a dialog the program's shared look: an optional object name, the title, a title bar
 * without buttons, the 13-pixel Gothic font and a size. fitToScreen is applied last so that it
 * sees the final size.
 */
#include "FixedDialog.h"

#include "Fonts.h"
#include "ScreenFit.h"

#include <QDialog>

namespace kepo {

void setUpFixedDialog(QDialog *dialog, const QString &objectName, const QString &title,
                      const QSize &clientSize) {
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    // CustomizeWindowHint with only WindowTitleHint drops the system menu and the close button.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFont(gothicFont(13));
    dialog->setFixedSize(clientSize);
    fitToScreen(dialog);
}

void setUpResizableDialog(QDialog *dialog, const QString &objectName, const QString &title,
                          const QSize &designedSize) {
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMaximizeButtonHint);
    dialog->setFont(gothicFont(13));
    // resize rather than setFixedSize, so the user may still grow the window.
    dialog->resize(designedSize);
    fitToScreen(dialog, SmallScreen::ScrollBelowMinimum);
}

} // namespace kepo
