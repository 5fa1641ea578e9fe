#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Several copies of the program may work on one database file (two desks,
// two windows of one desk). Each running copy puts a small mark beside the
// database, "tovesta.mdb.inuse-<copy>", saying on which computer, for which
// user and since when it runs, and holds a lock on it while it lives. A mark
// whose lock is free belongs to a copy that ended without removing it
// (killed, power lost): it is ignored and removed.
namespace kepo {

struct CopyInUse {
    QString id; // the copy's name: computer and process
    QString host;
    QString user;
    qint64 pid = 0;
    QDateTime started;
};

// This copy's mark; removed when the object goes.
class InUseMark {
public:
    InUseMark() = default;
    ~InUseMark();
    InUseMark(const InUseMark &) = delete;
    InUseMark &operator=(const InUseMark &) = delete;

    // Puts the mark beside `databaseFile`. False when it could not be
    // written (a read-only folder): the copy then works unmarked.
    bool place(const QString &databaseFile);
    void remove();
    QString id() const { return m_id; }

private:
    QString m_path;
    QString m_id;
    int m_fd = -1;
};

// The name this copy goes by: computer and process ("desk1-4711").
QString thisCopyId();

// The other copies that have `databaseFile` open now (not `ownId`); marks
// of copies that no longer run are removed on the way.
QList<CopyInUse> otherCopies(const QString &databaseFile, const QString &ownId);

// "desk1（yamada、12/13 10:31から）", one per line.
QString describeCopies(const QList<CopyInUse> &copies);

} // namespace kepo
