#pragma once

#include "TestDb.h"

#include "plan/TF_PlanCar.h"
#include "plan/TMyPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// A fresh database, the day board on it, and a cursor the test moves by
// exact pixels.
struct BoardFixture {
    TestDb db;
    std::unique_ptr<kepo::TF_PlanCar> board;
    QPoint cursor{400, 300};
    QDate day{2016, 2, 1};

    BoardFixture() {
        board = std::make_unique<kepo::TF_PlanCar>();
        board->cursorPos = [this] { return cursor; };
    }

    int customer(const QString &name, const QString &note1 = {}, const QString &note2 = {},
                 bool flagged = false) {
        const int cid = db.addCustomer(name, name + QStringLiteral("様"), {}, flagged);
        db.exec(QStringLiteral("UPDATE t_c SET cetc1 = ?, cetc2 = ? WHERE cid = ?"),
                {note1, note2, cid});
        return cid;
    }

    kepo::TMyPanel *panel(int i) const { return board->visitPanels().value(i); }

    static bool red(const kepo::TMyPanel *p) {
        return p->color() == kepo::TMyPanel::overlapColor();
    }

    // A mouse event straight to a panel, as the window system hands it over.
    static void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF local(3, 3);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                         : Qt::MouseButtons(button);
        QMouseEvent e(type, local, w->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QCoreApplication::sendEvent(w, &e);
    }

    void press(QWidget *w) { mouse(w, QEvent::MouseButtonPress); }
    void moveBy(QWidget *w, QPoint travel, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        cursor += travel;
        mouse(w, QEvent::MouseMove, Qt::NoButton, modifiers);
    }
    void release(QWidget *w) { mouse(w, QEvent::MouseButtonRelease); }
};

// Runs `act` on the modal window that the next blocking call opens.
inline void whenModal(std::function<void(QWidget *)> act) {
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            qFatal("no modal window is open");
        act(w);
    });
}

// Runs `act` once `window` is shown the next time, from inside its loop.
class WhenShown : public QObject {
public:
    WhenShown(QWidget *window, std::function<void()> act) : QObject(window), m_act(std::move(act)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_act();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_act;
};

// Records and cancels the modal window that the next blocking call opens, if
// one opens at all.
inline void cancelNextModal(QStringList *opened) {
    QTimer::singleShot(0, [opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            *opened << w->objectName();
            if (auto *b = w->findChild<QPushButton *>(QStringLiteral("B_Cancel")))
                b->click();
        }
    });
}
