#include "CompositionGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>

namespace kepo {

namespace {

// Qt commits the composition as the focus leaves, in the same step as the
// focus change; the copy comes within milliseconds of it, and a person takes
// far longer to type into the new field.
constexpr qint64 kCommitBeforeFocusMovesMs = 500;
constexpr qint64 kCopyArrivesWithinMs = 1000;

class CompositionGuard : public QObject {
public:
    explicit CompositionGuard(QApplication *app) : QObject(app) {
        app->installEventFilter(this);
        connect(app, &QApplication::focusChanged, this, &CompositionGuard::focusMoved);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::InputMethod)
            return inputMethodEvent(watched, static_cast<QInputMethodEvent *>(event));
        if (event->type() == QEvent::KeyPress) {
            // Keys typed into a control end what came before.
            if (watched == m_target)
                m_target.clear();
            if (watched == m_ended)
                m_ended.clear();
        }
        return false;
    }

private:
    bool inputMethodEvent(QObject *watched, const QInputMethodEvent *event) {
        const QString &preedit = event->preeditString();
        const QString &commit = event->commitString();
        const bool empty = preedit.isEmpty() && commit.isEmpty() && event->replacementLength() == 0;
        // An input method empties the pre-edit of a control it enters before
        // anything else: that is no input yet.
        if (watched == m_target && !empty) {
            m_target.clear();
            if (preedit.isEmpty() && commit == m_copyText &&
                m_sinceFocusMoved.elapsed() <= kCopyArrivesWithinMs)
                return true; // the second copy of the composition that was left
        }
        if (!preedit.isEmpty()) {
            m_composing = watched;
            m_ended.clear();
        } else if (watched == m_composing) {
            m_composing.clear();
            if (!commit.isEmpty()) { // committed where it was shown, not dropped
                m_ended = watched;
                m_endedText = commit;
                m_sinceEnded.start();
            }
        }
        return false;
    }

    void focusMoved(QWidget *old, QWidget *now) {
        m_target.clear();
        if (old && now && old == m_ended && m_sinceEnded.elapsed() <= kCommitBeforeFocusMovesMs) {
            m_target = now;
            m_copyText = m_endedText;
            m_sinceFocusMoved.start();
        }
        m_ended.clear();
    }

    QPointer<QObject> m_composing; // the control showing a pre-edit
    QPointer<QObject> m_ended;     // the control whose composition was committed last
    QString m_endedText;           // the text committed then
    QElapsedTimer m_sinceEnded;
    QPointer<QObject> m_target; // the control that took the focus right after
    QString m_copyText;         // the text a second commit there would bring
    QElapsedTimer m_sinceFocusMoved;
};

} // namespace

void guardCompositionsOnFocusChange() {
    static CompositionGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new CompositionGuard(qobject_cast<QApplication *>(QCoreApplication::instance()));
}

} // namespace kepo
