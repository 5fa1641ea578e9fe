/*
 * Makes Enter or Return click a focused button: enterClicks installs one shared event filter on
 * each button it is given. The filter turns an unmodified, non-repeated key press on an enabled
 * button into a click and consumes the key.
 */
#include "EnterClicks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace kepo {

namespace {

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Keypad Enter carries KeypadModifier, so that bit is masked off. Any other modifier, such
        // as Ctrl+Enter, lets the key pass on.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || key->isAutoRepeat())
            return false;
        button->click();
        return true;
    }
};

EnterFilter *filter() {
    static EnterFilter *f = new EnterFilter(QCoreApplication::instance());
    return f;
}

} // namespace

void enterClicks(QAbstractButton *button) {
    button->installEventFilter(filter());
}

} // namespace kepo
