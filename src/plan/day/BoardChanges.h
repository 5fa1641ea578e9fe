#pragma once

#include "Visit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the user changed on the day board since it was read: the lines the
// user is shown when the day cannot be registered because another desk
// changed it, so that the changes can be made again after reading it anew.
namespace kepo {

// "追加：…", "削除：…", "変更：… → …", in the order of `before`, then the
// added visits. Cars are named by `carNames` (carid → name).
QStringList describeBoardChanges(const QList<Visit> &before, const QList<Visit> &after,
                                 const QHash<int, QString> &carNames);

} // namespace kepo
