#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace kepo {

namespace {

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish)
            return false;
        auto *field = qobject_cast<QWidget *>(watched);
        if (!field || !(qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QComboBox *>(field)))
            return false;
        if (event->type() == QEvent::Polish) {
            // The wheel gives no focus either (the field would then take it).
            if (field->focusPolicy() == Qt::WheelFocus)
                field->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (field->hasFocus())
            return false;
        // Not taken here: the event goes on to the widgets around, whose
        // scroll area scrolls.
        event->ignore();
        return true;
    }
};

} // namespace

void keepWheelOffUnfocusedFields() {
    static WheelGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace kepo
