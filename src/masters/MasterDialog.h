#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kepo {

class Dataset;
class DBNavigator;

// The frame the master windows share: a dialog centred on the screen at its
// designed size, which the user may enlarge (the list grows), without a
// close box, left only through its own buttons.
// Escape and the window manager's close press the window's close button, so
// they pass the same close-time check and save.
class MasterDialog : public QDialog {
    Q_OBJECT
public:
    MasterDialog(const QString &title, const QSize &clientSize, QWidget *parent = nullptr);

protected:
    // The button Escape and the window manager's close press; without one,
    // Escape rejects the dialog as in any dialog.
    void setCloseButton(QPushButton *button) { m_closeButton = button; }

    // The opening steps: `dataset` is closed if open, opened (and read again
    // and put on its first row with `refresh`), the window is shown modally,
    // `afterShow` gets the result, then the dataset is closed. Returns the
    // window's result; Rejected when the dataset could not be opened.
    int showOn(Dataset *dataset, bool refresh, const std::function<void(int)> &afterShow = {});

    // An edit whose text must not be empty when the row is saved at closing,
    // with the message shown when it is.
    struct RequiredEdit {
        QLineEdit *edit;
        QString message;
    };
    // The close-time check: true when `dataset` has nothing pending or its
    // pending row was saved. An empty required edit gets its message and the
    // focus; a save the store refuses has already been reported. Either way
    // the row stays in edit with what the user typed.
    bool savePendingForClose(Dataset *dataset, std::initializer_list<RequiredEdit> required);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_closeButton = nullptr;
};

// How an edit's input method starts. Qt has no portable switch for the
// Japanese conversion modes, so Hiragana and Katakana leave the input method
// on as the user has it; a Katakana edit turns what it takes into full-width
// katakana (katakanaInput). Off asks for Latin input.
enum class ImeMode { Hiragana, Katakana, Off };
void setImeMode(QLineEdit *edit, ImeMode mode);

// A field caption "xxx：" that names `buddy` for keyboard and accessibility.
// Required fields' captions are red, by the theme and without it.
QLabel *fieldLabel(const QString &caption, QWidget *buddy, bool required = false);

// The controls the master windows are made of.
// A button that Enter in an edit does not press; Enter on the button does.
QPushButton *dialogButton(const QString &caption, const char *objectName);
// An edit bound to `field`, named DBE_<field>.
QLineEdit *fieldEdit(Dataset *dataset, const QString &field, ImeMode mode);
// A read-only display of a number the store assigns, named DBT_<field>.
QLabel *fieldValue(Dataset *dataset, const QString &field, const QString &caption, int width);
// The navigator of the lists: first, prior, next, last, post, cancel.
DBNavigator *recordNavigator(Dataset *dataset);
// Captions right-aligned before their fields.
QFormLayout *fieldForm();
// A list with its navigator on the left, `right` in a column of fixed width.
QHBoxLayout *listBesideFields(QWidget *list, QWidget *navigator, QLayout *right, int rightWidth);

} // namespace kepo
