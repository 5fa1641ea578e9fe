#pragma once

#include <QString>

class QWidget;

// Types `text` into a widget as a user would: Latin-1 characters as key
// presses, everything else (Japanese, emoji) as the input method's commit.
void typeText(QWidget *widget, const QString &text);
