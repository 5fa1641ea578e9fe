/*
 * Puts SQLite files into the states tests need by working beneath the program's store.
 * breakPageHolding and truncateFile edit bytes directly, while runOn and the writeVersion
 * functions use a raw sqlite3 connection of their own. SocketFile puts a bound socket where a file
 * is expected, and digest lets a test compare a file's bytes before and after. FileHolder keeps a
 * transaction open on its own Qt connection, so the file stays locked until release or
 * destruction.
 */
#include "DamagedDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace damaged {

bool breakPageHolding(const QString &file, const QByteArray &marker) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0 || bytes.size() < 100)
        return false;
    // Bytes 16 and 17 of the file header hold the page size big-endian; the value 1 stands for
    // 65536, which two bytes cannot hold.
    const int pageSize = (uchar(bytes[16]) << 8 | uchar(bytes[17])) == 1
                             ? 65536
                             : (uchar(bytes[16]) << 8 | uchar(bytes[17]));
    // With 4096-byte pages and the marker at offset 9000, page is 2 and its header starts at 8192;
    // only page 0 has its header after the 100-byte file header.
    const qint64 page = at / pageSize;
    // The first byte of a b-tree page header says its kind (2, 5, 10, 13).
    const qint64 header = page * pageSize + (page == 0 ? 100 : 0);
    f.seek(header);
    if (f.write(QByteArray(1, char(0x7f))) != 1)
        return false;
    // A new change counter tells a connection that is already open to read
    // the pages again instead of using the ones it holds in memory.
    for (qint64 at : {24, 92}) {
        f.seek(at);
        const QByteArray b = f.read(4);
        // Offsets 24 and 92 hold the change counter and the counter value the header is valid for;
        // raising both by one keeps them equal.
        const quint32 n = (quint32(uchar(b[0])) << 24 | quint32(uchar(b[1])) << 16 |
                           quint32(uchar(b[2])) << 8 | quint32(uchar(b[3]))) +
                          1;
        const char next[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        f.seek(at);
        f.write(next, 4);
    }
    return true;
}

bool truncateFile(const QString &file, qint64 bytes) {
    return QFile::resize(file, bytes);
}

bool runOn(const QString &file, const QString &sql) {
    sqlite3 *db = nullptr;
    // The handle is closed whatever open returned; without SQLITE_OPEN_CREATE a missing file fails
    // instead of becoming a new empty database.
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

namespace {
bool writeFromScript(const QString &file, const QString &resource) {
    QFile schema(resource);
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    ok = ok &&
         sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
} // namespace

bool writeVersion1Database(const QString &file) {
    return writeFromScript(file, QStringLiteral(":/templates/schema-v1.sql"));
}

bool writeVersion2Database(const QString &file) {
    return writeFromScript(file, QStringLiteral(":/templates/schema-v2.sql"));
}

bool writeVersion5Database(const QString &file) {
    return writeFromScript(file, QStringLiteral(":/templates/schema-v5.sql"));
}

bool writeVersion6Database(const QString &file) {
    return writeFromScript(file, QStringLiteral(":/templates/schema-v6.sql"));
}

bool writeVersion7Database(const QString &file) {
    return writeFromScript(file, QStringLiteral(":/templates/schema-v7.sql"));
}

SocketFile::SocketFile(const QString &path) {
    m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
    // A failed bind closes the socket and leaves m_fd at -1 for made(); qstrncpy cuts a path too
    // long for sun_path and still ends it with a zero.
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SocketFile::~SocketFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray digest(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace damaged

FileHolder::FileHolder(const QString &file, bool exclusive)
    : m_name(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    // With no busy timeout, BEGIN fails at once when another connection already holds the lock,
    // and holds() reports false instead of waiting.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open())
        return;
    QSqlQuery q(db);
    m_holds =
        q.exec(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
}

FileHolder::~FileHolder() {
    release();
    QSqlDatabase::removeDatabase(m_name);
}

void FileHolder::release() {
    // Passing false fetches the connection without reopening it, so a second call, as the
    // destructor makes after an earlier release, only clears m_holds.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    m_holds = false;
}
