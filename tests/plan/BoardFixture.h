#pragma once

#include "ModalSteps.h"
#include "TestDb.h"

#include "plan/TF_PlanCar.h"
#include "plan/TMyPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>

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

    // Shows the board for the day as the schedule menu does, runs `steps` in
    // it and returns whether the day was saved; the test fails when the board
    // does not open.
    bool planDay(const WindowSteps &steps, const std::function<void()> &refreshBoldDays = {},
                 std::source_location where = std::source_location::current()) {
        bool saved = false;
        inModal([&] { saved = board->planDay(day, refreshBoldDays); }, steps, where);
        return saved;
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
