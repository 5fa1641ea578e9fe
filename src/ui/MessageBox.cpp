/*
 * Shows every message box through run(), which builds a real QMessageBox and runs it modally.
 * Three static lists let tests drive it. Queued answers are taken one per box, and each box that
 * reaches its event loop records its text and icon before any queued button is clicked.
 * takeShownTexts and takeShownIcons hand these records over and clear them.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QQueue>
#include <QTimer>

namespace kepo::MessageBox {

namespace {

QQueue<QMessageBox::StandardButton> &answers() {
    static QQueue<QMessageBox::StandardButton> q;
    return q;
}

QStringList &shown() {
    static QStringList s;
    return s;
}

QList<QMessageBox::Icon> &shownIcons() {
    static QList<QMessageBox::Icon> icons;
    return icons;
}

QMessageBox::StandardButton run(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The answer is taken before exec, so boxes consume queued answers in the order they are
    // opened.
    const bool answered = !answers().isEmpty();
    const QMessageBox::StandardButton answer =
        answered ? answers().dequeue() : QMessageBox::NoButton;
    // The text counts as shown once the box is up, inside its own loop.
    QTimer::singleShot(0, &box, [&box, text, icon, answered, answer] {
        if (!box.isVisible())
            return;
        shown().append(text);
        shownIcons().append(icon);
        if (!answered)
            return;
        // box.button returns null when the box lacks that button, as with a queued Yes on an OK
        // box. The box is then rejected, and the mismatch is noted with the button's value in hex.
        if (QAbstractButton *b = box.button(answer)) {
            b->click();
        } else {
            shown().append(QStringLiteral("(this box has no button %1 to answer with)")
                               .arg(int(answer), 0, 16));
            box.reject();
        }
    });
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}

QString appTitle() {
    return QStringLiteral("Kepo's 訪問入浴配車管理アプリケーション");
}

} // namespace

void warning(QWidget *parent, const QString &text) {
    run(QMessageBox::Warning, parent, appTitle(), text, QMessageBox::Ok);
}

void information(QWidget *parent, const QString &text) {
    run(QMessageBox::Information, parent, appTitle(), text, QMessageBox::Ok);
}

void critical(QWidget *parent, const QString &text) {
    // Errors take their own fixed title instead of the application title.
    run(QMessageBox::Critical, parent, QStringLiteral("エラー"), text, QMessageBox::Ok);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    return run(icon, parent, QStringLiteral("確認"), text, buttons);
}

QMessageBox::StandardButton riskyQuestion(QWidget *parent, const QString &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::Icon icon) {
    const QMessageBox::StandardButton harmless =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    return run(icon, parent, QStringLiteral("確認"), text, buttons, harmless);
}

bool readAnewQuestion(QWidget *parent, const QString &text) {
    return riskyQuestion(parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) ==
           QMessageBox::Yes;
}

void queueAnswer(QMessageBox::StandardButton answer) {
    answers().enqueue(answer);
}

QStringList takeShownTexts() {
    // Taking the list empties it, so each call reports only the boxes shown since the previous
    // call.
    QStringList s = shown();
    shown().clear();
    // An answer no box took stands for a box that never came.
    while (!answers().isEmpty())
        s.append(
            QStringLiteral("(no box came for the answer %1)").arg(int(answers().dequeue()), 0, 16));
    return s;
}

QList<QMessageBox::Icon> takeShownIcons() {
    QList<QMessageBox::Icon> icons = shownIcons();
    shownIcons().clear();
    return icons;
}

} // namespace kepo::MessageBox
