#include "MasterDialog.h"

#include "data/Dataset.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace kepo {

MasterDialog::MasterDialog(const QString &title, const QSize &clientSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(title);
    setFont(gothicFont(13));
    setFixedSize(clientSize);
    setModal(true);
}

int MasterDialog::showOn(Dataset *dataset, bool refresh,
                         const std::function<void(int)> &afterShow) {
    if (dataset->isOpen())
        dataset->close();
    if (!dataset->open()) // the store's message has been shown
        return Rejected;
    if (refresh) {
        dataset->refresh();
        dataset->first();
    }
    const int result = exec();
    if (afterShow)
        afterShow(result);
    dataset->close();
    return result;
}

bool MasterDialog::savePendingForClose(Dataset *dataset,
                                       std::initializer_list<RequiredEdit> required) {
    if (!dataset->isEditing())
        return true;
    for (const RequiredEdit &r : required) {
        if (r.edit->text().isEmpty()) {
            MessageBox::warning(this, r.message);
            r.edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return dataset->post();
}

void MasterDialog::keyPressEvent(QKeyEvent *event) {
    // QDialog would reject on Escape; these windows close only by their buttons.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MasterDialog::closeEvent(QCloseEvent *event) {
    // A close from outside (Alt+F4) would skip the close-time check.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void MasterDialog::showEvent(QShowEvent *event) {
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void setImeMode(QLineEdit *edit, ImeMode mode) {
    switch (mode) {
    case ImeMode::Hiragana:
    case ImeMode::Katakana:
        edit->setInputMethodHints(Qt::ImhNone);
        break;
    case ImeMode::Off:
        edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText |
                                  Qt::ImhNoAutoUppercase);
        break;
    }
}

QLabel *fieldLabel(const QString &caption, QWidget *buddy, bool required) {
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    QString name = caption;
    if (name.endsWith(QChar(0xFF1A))) // the full-width colon of the caption
        name.chop(1);
    buddy->setAccessibleName(name);
    if (required) {
        label->setProperty("required", true);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0xd0, 0x00, 0x00));
        label->setPalette(p);
    }
    return label;
}

} // namespace kepo
