#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <source_location>

using WindowSteps = std::function<void(QWidget *)>;

// Runs `open`, which starts a modal loop (a click on a button, a call of a
// window's execute()), and `steps` from inside that loop on the window that
// came up, as a user working in it would.
//
// The test fails when no new modal window came up while `open` ran, so the
// steps did not run: a window that never opens cannot pass its checks. Steps
// are expected to close the window; one they leave open (a failed check
// returned early) is closed so that the test ends. Nothing is left armed
// once this returns, so a later window of the test is never driven by these
// steps. Returns whether the steps ran and closed the window themselves.
bool inModal(const std::function<void()> &open, const WindowSteps &steps,
             std::source_location where = std::source_location::current());

// As inModal(), and the window that comes up must be `expected`.
bool inModalWindow(QWidget *expected, const std::function<void()> &open,
                   const std::function<void()> &steps,
                   std::source_location where = std::source_location::current());

// Runs `open` and hands each modal window that comes up while it runs, one
// after the other (the same window shown again counts again), to the next of
// `steps`; windows past the last steps are closed unanswered. Returns the
// object names of all the windows that came up, in order. The test fails
// when fewer windows came up than there are steps.
QStringList inModals(const std::function<void()> &open, const QList<WindowSteps> &steps,
                     std::source_location where = std::source_location::current());

// The class name of a window without its namespace ("TF_PlanCar"), or empty.
QString windowClass(const QWidget *w);

// Closes a modal window as its window-system close does, unanswered.
void closeModal(QWidget *w);

// Presses `key` in the next message box once it is up, as a user at the
// keyboard answers it (Enter takes its default button). For checking what
// the keys answer; plain answers go through MessageBox::queueAnswer.
void pressKeyInNextMessageBox(Qt::Key key);
