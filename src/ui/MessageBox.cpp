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

QMessageBox::StandardButton run(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    shown().append(text);
    if (!answers().isEmpty()) {
        const QMessageBox::StandardButton answer = answers().dequeue();
        QTimer::singleShot(0, &box, [&box, answer] {
            if (QAbstractButton *b = box.button(answer))
                b->click();
            else
                box.reject();
        });
    }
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

void critical(QWidget *parent, const QString &text) {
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

void queueAnswer(QMessageBox::StandardButton answer) {
    answers().enqueue(answer);
}

QStringList takeShownTexts() {
    QStringList s = shown();
    shown().clear();
    return s;
}

} // namespace kepo::MessageBox
