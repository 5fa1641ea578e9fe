/*
 * Registers four handlers with the data layer. Errors and warnings become message boxes over
 * whichever window is active at that moment, and the changed-elsewhere question returns the user's
 * answer. The busy flag sets or restores the wait cursor.
 */
#include "ErrorDisplay.h"

#include "data/base/DataHooks.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCursor>

namespace kepo {

void installErrorDisplay() {
    setErrorHandler([](const QString &message) {
        MessageBox::critical(QApplication::activeWindow(), message);
    });
    setWarningHandler(
        [](const QString &message) { MessageBox::warning(QApplication::activeWindow(), message); });
    setChangedElsewhereHandler([](const QString &message) {
        return MessageBox::readAnewQuestion(QApplication::activeWindow(), message);
    });
    // Override cursors stack, so each busy(true) needs a matching busy(false) or the wait cursor
    // stays.
    setBusyHandler([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

} // namespace kepo
