#pragma once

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

// Types text key by key, including characters outside Latin-1 (QTest's
// keyClicks sends Latin-1 only).
inline void typeText(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        i += n - 1;
    }
}

// Clears an edit the way a user does: select all, delete.
inline void clearByKeys(QWidget *edit) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
}
