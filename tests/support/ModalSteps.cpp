#include "ModalSteps.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

void fail(const QString &message, const std::source_location &where) {
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

struct Outcome {
    QStringList opened;
    int stepsRun = 0;
    bool closedBySteps = false; // by the last steps that ran
};

// Watches every turn of the event loops that `open` runs; each new modal
// window that is up is handed to the next steps, then closed if the steps
// left it open. While steps run, windows they open are theirs to drive.
Outcome watch(const std::function<void()> &open, const QList<WindowSteps> &steps) {
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    Outcome out;
    bool busy = false;
    QTimer watcher; // dies with this call: nothing fires in a later test
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        // Message boxes are answered through the queue of answers, and a
        // progress dialog only shows that work runs: neither is driven here.
        if (busy || !w || w == before || !w->isVisible() || qobject_cast<QMessageBox *>(w) ||
            qobject_cast<QProgressDialog *>(w))
            return;
        busy = true;
        out.opened << w->objectName();
        if (out.stepsRun < steps.size()) {
            steps[out.stepsRun](w);
            ++out.stepsRun;
            out.closedBySteps = !w || !w->isVisible();
        }
        if (w && w->isVisible())
            closeModal(w);
        busy = false;
    });
    watcher.start();
    open();
    return out;
}

} // namespace

QString windowClass(const QWidget *w) {
    return w ? QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1)
             : QString();
}

void closeModal(QWidget *w) {
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Rejected);
    else if (w)
        w->close();
}

QStringList inModals(const std::function<void()> &open, const QList<WindowSteps> &steps,
                     std::source_location where) {
    const Outcome out = watch(open, steps);
    if (out.stepsRun < steps.size())
        fail(QStringLiteral("%1 window(s) expected to open, %2 did (%3): the steps meant for the "
                            "others never ran")
                 .arg(steps.size())
                 .arg(out.stepsRun)
                 .arg(out.opened.join(QStringLiteral(", "))),
             where);
    return out.opened;
}

bool inModal(const std::function<void()> &open, const WindowSteps &steps,
             std::source_location where) {
    const Outcome out = watch(open, {steps});
    if (out.stepsRun == 0)
        fail(QStringLiteral("no window opened, so the steps meant to run in it never ran"), where);
    return out.stepsRun == 1 && out.closedBySteps;
}

bool inModalWindow(QWidget *expected, const std::function<void()> &open,
                   const std::function<void()> &steps, std::source_location where) {
    return inModal(
        open,
        [&](QWidget *w) {
            if (w != expected) {
                fail(QStringLiteral("%1 came up instead of %2")
                         .arg(windowClass(w), windowClass(expected)),
                     where);
                return;
            }
            steps();
        },
        where);
}

void pressKeyInNextMessageBox(Qt::Key key) {
    auto *watcher = new QTimer(qApp);
    watcher->setInterval(10);
    auto turns = std::make_shared<int>(0);
    QObject::connect(watcher, &QTimer::timeout, watcher, [watcher, key, turns] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*turns > 3000) // no box came: stop watching
                watcher->deleteLater();
            return;
        }
        watcher->stop();
        watcher->deleteLater();
        // After the box's own first turn, in which it counts as shown.
        QTimer::singleShot(0, box, [box, key] { QTest::keyClick(box, key); });
    });
    watcher->start();
}
