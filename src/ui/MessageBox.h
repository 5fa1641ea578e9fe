#pragma once

#include <QMessageBox>
#include <QString>

// Every message box of the program goes through here. Tests queue the
// answers ahead; the real box is still built and shown, and the queued
// button is clicked once it runs, so the text and buttons are the real ones.
namespace kepo::MessageBox {

// A validation message: plain box, OK button.
void warning(QWidget *parent, const QString &text);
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

// Tests: the next box is answered with `answer`. A box without that button
// is closed unanswered and noted among the shown texts.
void queueAnswer(QMessageBox::StandardButton answer);
// Tests: the texts of the boxes that came up since the last call, and clears
// them. Answers queued but taken by no box are dropped and noted at the end,
// so a box that never came cannot go unnoticed.
QStringList takeShownTexts();

} // namespace kepo::MessageBox
