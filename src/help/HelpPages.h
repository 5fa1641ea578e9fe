#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace kepo::help {

// The manual is one page per task (resources/help/<page>.html, compiled
// into the program under :/help). The first page is the table of contents.
inline const QString kContents = QStringLiteral("index");

// The page of the task `window` serves: the window's own, or that of the
// window it was opened from (a message box over the board opens the
// board's); the contents where none has one.
QString pageFor(const QWidget *window);

QUrl pageUrl(const QString &page);

} // namespace kepo::help
