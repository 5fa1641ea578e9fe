#pragma once

#include "TypeText.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `steps` once the modal loop of `window` has started (after `open`
// has shown it), as a user working in the window would. Steps are expected
// to close the window; if they leave it open (a failed check returned
// early), it is closed so that the test ends. Returns whether the steps
// closed it themselves.
inline bool driveModal(QDialog *window, const std::function<void()> &steps,
                       const std::function<void()> &open) {
    bool closedBySteps = true;
    QTimer::singleShot(0, window, [&] {
        steps();
        if (window->isVisible()) {
            closedBySteps = false;
            window->done(QDialog::Rejected);
        }
    });
    open();
    return closedBySteps;
}

// Clears an edit the way a user does: select all, delete.
inline void clearByKeys(QWidget *edit) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
}
