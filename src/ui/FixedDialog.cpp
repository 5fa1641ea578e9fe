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
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFont(gothicFont(13));
    dialog->setFixedSize(clientSize);
    fitToScreen(dialog);
}

} // namespace kepo
