#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the user changed on the day board since it was read: the lines the
// user is shown when the day cannot be registered because another desk
// changed it, so that the changes can be made again after reading it anew.
namespace kepo {

class TMyPanel;

struct BoardVisit {
    int sid = 0; // 0: added on the board
    QString customer;
    int carid = 0;
    QString service;
    int ss1 = 0;
    int ss2 = 0;
    int sss = 0;
    QString setc1;
    QString setc2;
};

BoardVisit boardVisitOf(const TMyPanel &panel);

// "追加：…", "削除：…", "変更：… → …", in the order of `before`, then the
// added visits. Cars are named by `carNames` (carid → name).
QStringList describeBoardChanges(const QList<BoardVisit> &before, const QList<BoardVisit> &after,
                                 const QHash<int, QString> &carNames);

} // namespace kepo
