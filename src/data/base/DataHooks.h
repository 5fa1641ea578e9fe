#pragma once

#include <QString>
#include <functional>

// The data layer knows no widgets. The application installs how an error is
// shown to the user and how the busy pointer is switched; tests install
// recorders. Without a handler, errors go to the debug log.
namespace kepo {

using ErrorHandler = std::function<void(const QString &message)>;
using BusyHandler = std::function<void(bool busy)>;
using WarningHandler = std::function<void(const QString &message)>;
// Rows about to be written were changed elsewhere since they were read: the
// handler tells the user `message` and returns true to read them anew, false
// to keep the window as it is with the user's input.
using ChangedElsewhereHandler = std::function<bool(const QString &message)>;

void setErrorHandler(ErrorHandler handler);
void setBusyHandler(BusyHandler handler);
void setWarningHandler(WarningHandler handler);
void setChangedElsewhereHandler(ChangedElsewhereHandler handler);

// Asks through the installed handler; without one the message is logged and
// the window keeps the user's input (false).
bool askReadAnew(const QString &message);

// Shows a validation message (plain box, OK) through the installed handler.
void reportWarning(const QString &message);

// Shows an error of the store or the file system through the installed handler.
void reportError(const QString &message);

// Busy pointer for the lifetime of the object (nests).
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

} // namespace kepo
