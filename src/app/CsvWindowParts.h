#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// Pieces the CSV export and import windows share: a band with its title, a
// choice and a button that carry their caption (without its "(&X)") as
// accessible name.
namespace kepo {

// A band framed like the main menu's, titled `title`; the title label comes
// back in `titleLabel` for the caller's layout.
QFrame *csvBand(const QString &title, QWidget *parent, QLabel **titleLabel);

QRadioButton *csvChoice(const char *name, const QString &caption, QWidget *parent);

QPushButton *csvButton(const char *name, const QString &caption, QWidget *parent);

} // namespace kepo
