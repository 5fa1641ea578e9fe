/*
 * Keeps the installed handlers in function-local statics, shared by every caller. Each report goes
 * through its handler, or to qWarning when none is set. BusyScope counts nesting in busyDepth, so
 * the busy handler is told true only when the outermost scope opens and false only when it closes.
 */
#include "DataHooks.h"

#include <QDebug>

namespace kepo {

namespace {
ErrorHandler &errorHandler() {
    static ErrorHandler h;
    return h;
}
BusyHandler &busyHandler() {
    static BusyHandler h;
    return h;
}
WarningHandler &warningHandler() {
    static WarningHandler h;
    return h;
}
ChangedElsewhereHandler &changedElsewhereHandler() {
    static ChangedElsewhereHandler h;
    return h;
}
int busyDepth = 0;
} // namespace

void setErrorHandler(ErrorHandler handler) {
    errorHandler() = std::move(handler);
}
void setBusyHandler(BusyHandler handler) {
    busyHandler() = std::move(handler);
}

void setWarningHandler(WarningHandler handler) {
    warningHandler() = std::move(handler);
}

void setChangedElsewhereHandler(ChangedElsewhereHandler handler) {
    changedElsewhereHandler() = std::move(handler);
}

bool askReadAnew(const QString &message) {
    if (changedElsewhereHandler())
        return changedElsewhereHandler()(message);
    qWarning().noquote() << message;
    return false;
}

void reportWarning(const QString &message) {
    if (warningHandler())
        warningHandler()(message);
    else
        qWarning().noquote() << message;
}

void reportError(const QString &message) {
    if (errorHandler())
        errorHandler()(message);
    else
        qWarning().noquote() << message;
}

// With nested scopes the depth goes 0→1 (true), 1→2, 2→1, then 1→0 (false). The handler is looked
// up again at destruction, so one installed while a scope is open still receives the closing
// false.
BusyScope::BusyScope() {
    if (busyDepth++ == 0 && busyHandler())
        busyHandler()(true);
}

BusyScope::~BusyScope() {
    if (--busyDepth == 0 && busyHandler())
        busyHandler()(false);
}

} // namespace kepo
