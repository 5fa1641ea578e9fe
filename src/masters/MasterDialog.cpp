/*
 * Shared behaviour of the master windows, plus the factories that build their controls. showOn
 * wraps a modal exec in opening and closing the window's dataset. Escape and window-system closes
 * are routed to the close button a subclass sets, so that button's own handler decides whether the
 * window closes, typically after savePendingForClose. The free functions create captions, bound
 * edits, value labels, the navigator, and the layout that puts a list beside a fixed-width column
 * of fields.
 */
#include "MasterDialog.h"

#include "data/records/Dataset.h"
#include "ui/DBNavigator.h"
#include "ui/DataBinding.h"
#include "ui/EnterClicks.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"
#include "ui/ScreenPlacement.h"
#include "ui/TextInput.h"
#include "ui/ValueLabel.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

MasterDialog::MasterDialog(const QString &title, const QSize &clientSize, QWidget *parent)
    : QDialog(parent) {
    setUpResizableDialog(this, {}, title, clientSize);
    setModal(true);
}

int MasterDialog::showOn(Dataset *dataset, bool refresh,
                         const std::function<void(int)> &afterShow) {
    // Closing first makes open read the store again even when the dataset was left open.
    if (dataset->isOpen())
        dataset->close();
    if (!dataset->open()) // the store's message has been shown
        return Rejected;
    if (refresh) {
        dataset->refresh();
        dataset->first();
    }
    // exec blocks until the window closes; afterShow runs while the dataset is still open, so it
    // can still read its rows.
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
    // Required edits are checked in the order given and the first empty one stops the check, so
    // only one message appears.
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
    // Only a bare Escape is taken over; with a modifier, or with no close button set, QDialog
    // handles the key and rejects as usual.
    if (m_closeButton && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        m_closeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MasterDialog::closeEvent(QCloseEvent *event) {
    // A close from outside (Alt+F4) goes through the close-time check.
    if (event->spontaneous()) {
        event->ignore();
        if (m_closeButton)
            m_closeButton->click();
    } else
        QDialog::closeEvent(event);
}

void MasterDialog::showEvent(QShowEvent *event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
}

void setImeMode(QLineEdit *edit, ImeMode mode) {
    switch (mode) {
    case ImeMode::Hiragana:
        edit->setInputMethodHints(Qt::ImhNone);
        break;
    case ImeMode::Katakana:
        edit->setInputMethodHints(Qt::ImhNone);
        katakanaInput(edit);
        break;
    case ImeMode::Off:
        edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText |
                                  Qt::ImhNoAutoUppercase);
        break;
    }
}

// The accessible name drops the trailing colon, so a caption 氏名： names its buddy 氏名. The required
// property serves style sheets, and the red palette colours the caption where no style sheet does.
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

QPushButton *dialogButton(const QString &caption, const char *objectName) {
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    // Not an auto-default button, so Enter in one of the dialog's edits does not press it.
    b->setAutoDefault(false);
    enterClicks(b);
    return b;
}

QLineEdit *fieldEdit(Dataset *dataset, const QString &field, ImeMode mode) {
    auto *e = new QLineEdit;
    // A field cname gives the edit the name DBE_cname.
    e->setObjectName(QStringLiteral("DBE_") + field);
    bindEdit(e, dataset, field);
    setImeMode(e, mode);
    return e;
}

QLabel *fieldValue(Dataset *dataset, const QString &field, const QString &caption, int width) {
    auto *l = new QLabel;
    l->setObjectName(QStringLiteral("DBT_") + field);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setFixedWidth(width);
    setValueCaption(l, caption);
    bindLabel(l, dataset, field);
    return l;
}

DBNavigator *recordNavigator(Dataset *dataset) {
    auto *n =
        new DBNavigator(dataset, DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                     DBNavigator::Last | DBNavigator::Post | DBNavigator::Cancel);
    n->setObjectName(QStringLiteral("DBNavigator1"));
    return n;
}

QFormLayout *fieldForm() {
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(10);
    return form;
}

// The list side takes stretch 1 and the right column a fixed width, so enlarging the window widens
// only the list. The right layout's margins are zeroed so its contents use the whole column.
QHBoxLayout *listBesideFields(QWidget *list, QWidget *navigator, QLayout *right, int rightWidth) {
    auto *left = new QVBoxLayout;
    left->addWidget(list, 1);
    left->addWidget(navigator);
    auto *column = new QWidget;
    column->setFixedWidth(rightWidth);
    right->setContentsMargins(0, 0, 0, 0);
    column->setLayout(right);
    auto *panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addWidget(column);
    return panes;
}

} // namespace kepo
