/*
 * Each running copy announces that it has a database open by writing a key=value mark file beside
 * it, named after the database plus ".inuse-" and the copy's id. On Unix the writer keeps an
 * exclusive flock on its mark for as long as the mark stands. otherCopies tests every other mark
 * with a non-blocking shared lock, deletes marks no longer held, and reads the rest for
 * describeCopies.
 */
#include "InUseMarks.h"
#include "data/base/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kepo {

namespace {

const QString kMarkInfix = QStringLiteral(".inuse-");

QString userName() {
    // USER is usually set on Unix-like systems and USERNAME on Windows; if neither is set, the
    // name stays empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

QString hostName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("?") : host;
}

// Whether the copy that wrote the mark still holds it. Without file locks
// (other systems) every mark counts as alive.
bool markIsHeld(const QString &path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock fails only while some descriptor holds an exclusive one, so failure means the
    // writer still holds the mark. A mark that cannot be opened counts as not held and is deleted
    // by the caller.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
#else
    Q_UNUSED(path);
    return true;
#endif
}

CopyInUse readMark(const QString &path, const QString &id) {
    CopyInUse copy;
    copy.id = id;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return copy;
    // At most 4096 bytes are read. section splits at the first '=' only, so a value may contain
    // '='. Unknown keys are ignored, an unreadable file leaves only id set, and a pid that is not
    // a number reads as 0.
    const QStringList lines = QString::fromUtf8(f.read(4096)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            copy.host = value;
        else if (key == QLatin1String("user"))
            copy.user = value;
        else if (key == QLatin1String("pid"))
            copy.pid = value.toLongLong();
        else if (key == QLatin1String("started"))
            copy.started = QDateTime::fromString(value, Qt::ISODate);
    }
    return copy;
}

} // namespace

QString thisCopyId() {
    QString host = hostName();
    // Characters other than letters, digits, '.', '_' and '-' become '_', so host "desk 3" with
    // pid 4120 gives "desk_3-4120", which can go in a file name.
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return host + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

InUseMark::~InUseMark() {
    remove();
}

bool InUseMark::place(const QString &databaseFile) {
    remove();
    m_id = thisCopyId();
    m_path = databaseFile + kMarkInfix + m_id;
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_path.clear();
        return false;
    }
    f.write(QStringLiteral("host=%1\nuser=%2\npid=%3\nstarted=%4\n")
                .arg(hostName(), userName())
                .arg(QCoreApplication::applicationPid())
                .arg(currentDateTime().toString(Qt::ISODate))
                .toUtf8());
    f.close();
#ifdef Q_OS_UNIX
    // The lock is taken on a separate read-only descriptor kept in m_fd, because closing that
    // descriptor releases the flock. O_CLOEXEC keeps child processes from inheriting it.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
#endif
    return true;
}

void InUseMark::remove() {
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
#endif
    // m_path is cleared last, so a second call returns at once.
    m_path.clear();
}

QList<CopyInUse> otherCopies(const QString &databaseFile, const QString &ownId) {
    const QFileInfo db(databaseFile);
    QDir dir = db.absoluteDir();
    const QString prefix = db.fileName() + kMarkInfix;
    QList<CopyInUse> copies;
    for (const QString &name :
         dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name)) {
        // The id is whatever follows the prefix, and this copy's own mark is skipped by that id.
        const QString id = name.mid(prefix.size());
        if (id == ownId)
            continue;
        const QString path = dir.filePath(name);
        if (!markIsHeld(path)) {
            dir.remove(name); // a copy that ended without removing its mark
            continue;
        }
        copies.append(readMark(path, id));
    }
    return copies;
}

QString describeCopies(const QList<CopyInUse> &copies) {
    QStringList lines;
    for (const CopyInUse &c : copies) {
        QStringList about;
        if (!c.user.isEmpty())
            about << c.user;
        if (c.started.isValid())
            about << c.started.toString(QStringLiteral("M/d H:mm")) + QStringLiteral("から");
        // Each copy gets one line: the host, or the id when the mark had no host, then the user
        // and start time in brackets when they are known.
        lines << (c.host.isEmpty() ? c.id : c.host) +
                     (about.isEmpty()
                          ? QString()
                          : QStringLiteral("（%1）").arg(about.join(QStringLiteral("、"))));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kepo
