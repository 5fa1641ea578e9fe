#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kepo {

// A database file refused for objects its template lacks (`foreign`,
// already told to the user): asks whether to make a cleaned copy beside it
// (No is the default), makes it, then asks `useQuestion` (an empty one:
// only says where the copy is). Returns the copy's path when it was made and the user
// chose to use it; empty otherwise (a copy made but not chosen stays where
// it was made, and the user was told where).
QString offerCleanedCopy(QWidget *parent, const QString &path, const QStringList &foreign,
                         const QString &useQuestion);

} // namespace kepo
