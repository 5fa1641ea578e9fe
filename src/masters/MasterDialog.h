#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

namespace kepo {

class Dataset;

// The frame the master windows share: a fixed-size dialog centred on the
// screen, without title-bar buttons, left only through its own buttons
// (Escape and the window manager's close do nothing).
class MasterDialog : public QDialog {
    Q_OBJECT
public:
    MasterDialog(const QString &title, const QSize &clientSize, QWidget *parent = nullptr);

protected:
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
};

// How an edit's input method starts. Qt has no portable switch for the
// Japanese conversion modes, so Hiragana and Katakana leave the input method
// on as the user has it; Off asks for Latin input.
enum class ImeMode { Hiragana, Katakana, Off };
void setImeMode(QLineEdit *edit, ImeMode mode);

// A field caption "xxx：" that names `buddy` for keyboard and accessibility.
// Required fields' captions are red, by the theme and without it.
QLabel *fieldLabel(const QString &caption, QWidget *buddy, bool required = false);

} // namespace kepo
