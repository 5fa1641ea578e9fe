#pragma once

#include <QMessageBox>
#include <QString>

// Every message box of the program goes through here. Tests queue the
// answers ahead; the real box is still built and shown, and the queued
// button is clicked once it runs, so the text and buttons are the real ones.
namespace kepo::MessageBox {

// A validation message: plain box, OK button.
void warning(QWidget *parent, const QString &text);
// A notice that is no failure (nothing to print, nothing found): an
// information box with an OK button.
void information(QWidget *parent, const QString &text);
// An error of the store or the file system.
void critical(QWidget *parent, const QString &text);
// A question titled "確認"; returns the button pressed.
QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::Icon icon = QMessageBox::Question);
// A question whose OK or Yes deletes or throws work away: the harmless
// answer (Cancel or No) is the default button, so that Enter alone, or
// Escape followed by Enter, never discards anything.
QMessageBox::StandardButton riskyQuestion(QWidget *parent, const QString &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::Icon icon = QMessageBox::Question);

// Rows were changed on another desk since the window read them: `text`
// (what changed, what was not done) with Yes = read anew, No = keep the
// window as it is; No, which loses nothing, is the default.
bool readAnewQuestion(QWidget *parent, const QString &text);

// Tests: the next box is answered with `answer`. A box without that button
// is closed unanswered and noted among the shown texts.
void queueAnswer(QMessageBox::StandardButton answer);
// Tests: the texts of the boxes that came up since the last call, and clears
// them. Answers queued but taken by no box are dropped and noted at the end,
// so a box that never came cannot go unnoticed.
QStringList takeShownTexts();
// Tests: the icons of the boxes shown since the last call, and clears them.
QList<QMessageBox::Icon> takeShownIcons();

} // namespace kepo::MessageBox
