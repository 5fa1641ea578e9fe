#include "Connection.h"

#include "data/base/DataHooks.h"
#include "data/file/CandidateTable.h"
#include "data/file/DatabaseFile.h"
#include "data/file/SchemaObjects.h"
#include "data/file/SqliteOpen.h"
#include "data/server/ConnectFailure.h"
#include "data/server/ServerStore.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/ServerErrors.h"
#include "data/store/StoreErrors.h"
#include "data/text/Collation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kepo {

namespace {

int g_busyWaitMs = 10000;

// SQLite calls this while another connection holds the lock it needs. The
// wait is bounded, and the user-interface thread keeps painting (user input
// waits until the statement is done).
int onBusy(void *context, int count) {
    auto *clock = static_cast<QElapsedTimer *>(context);
    if (count == 0)
        clock->start();
    if (clock->elapsed() >= g_busyWaitMs)
        return 0;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    sqlite3_sleep(10);
    return 1;
}

// Why `db` may only be read: the server keeps this user's transactions
// read-only, or the user may not write the visits; empty when it may write.
QString serverReadOnlyReason(QSqlDatabase &db, const ServerSettings &server) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT current_setting('transaction_read_only') = 'on', "
                               "has_table_privilege('t_s', 'INSERT, UPDATE, DELETE')")) ||
        !q.next())
        return {};
    if (!q.value(0).toBool() && q.value(1).toBool())
        return {};
    return QStringLiteral("データベースのサーバーは、ユーザー「%1」には読み取りだけを許して"
                          "います（%2）。\n%3\n予定や台帳の表示と印刷はできますが、登録はでき"
                          "ません。登録するときは、書き込めるユーザーで接続するか、サーバーの"
                          "管理者に連絡してください。")
        .arg(server.user.isEmpty() ? QStringLiteral("（既定）") : server.user,
             q.value(0).toBool() ? QStringLiteral("読み取り専用の接続")
                                 : QStringLiteral("書き込みの権限がありません"),
             server.describe());
}

} // namespace

void Connection::setBusyWait(int milliseconds) {
    g_busyWaitMs = milliseconds;
}

int Connection::busyWait() {
    return g_busyWaitMs;
}

Connection::Connection(QString connectionName) : m_name(connectionName) {
    // Two modules in one process (tests, benchmarks) each keep a connection of their own.
    for (int n = 2; QSqlDatabase::contains(m_name); ++n)
        m_name = connectionName + QLatin1Char('-') + QString::number(n);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setFileName(const QString &fileName) {
    close();
    m_fileName = fileName;
}

void Connection::setServer(const ServerSettings &server) {
    close();
    const QString driver = server.isSet() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (database().driverName() != driver) {
        QSqlDatabase::removeDatabase(m_name);
        QSqlDatabase::addDatabase(driver, m_name);
    }
    m_server = server;
}

QString Connection::storeName() const {
    return isServer() ? m_server.describe() : QDir::toNativeSeparators(m_fileName);
}

bool Connection::openServer() {
    QSqlDatabase db = database();
    if (!db.isValid()) {
        fail(
            Failure::Refused,
            QStringLiteral("データベースのサーバーにつなぐための部品（Qt の PostgreSQL ドライバー）"
                           "がありません。プログラムを入れ直してください。"));
        return false;
    }
    pointAtServer(db, m_server);
    if (!db.open()) {
        fail(Failure::Transient, describeConnectFailure(m_server, db.lastError()));
        return false;
    }
    // A statement that waits for a lock waits as long as on the file.
    QSqlQuery session(db);
    session.exec(QStringLiteral("SET lock_timeout = %1").arg(g_busyWaitMs));
    session.exec(QStringLiteral("SET client_min_messages = warning"));
    QString message;
    bool refused = false;
    if (!prepareServerDatabase(db, &message, &refused)) {
        db.close();
        fail(refused ? Failure::Refused : Failure::Transient, message);
        return false;
    }
    m_readOnlyReason = serverReadOnlyReason(db, m_server);
    return true;
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(m_name, false);
}

sqlite3 *Connection::handle() const {
    QVariant h = database().driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 **>(h.data());
    return nullptr;
}

bool Connection::isOpen() const {
    return database().isOpen();
}

qint64 Connection::changesMade() const {
    sqlite3 *db = isOpen() && !isServer() ? handle() : nullptr;
    return m_changesBefore + (db ? sqlite3_total_changes64(db) : 0);
}

void Connection::close() {
    QSqlDatabase db = database();
    if (db.isOpen()) {
        m_changesBefore = changesMade();
        db.close();
    }
#ifdef Q_OS_UNIX
    if (m_folderFd >= 0) {
        ::close(m_folderFd); // releases the mark
        m_folderFd = -1;
    }
#endif
}

void Connection::fail(Failure failure, const QString &message) {
    m_failure = failure;
    m_lastError = message;
}

bool Connection::ensureOpen() {
    if (open())
        return true;
    reportError(m_lastError);
    return false;
}

bool Connection::open() {
    QSqlDatabase db = database();
    if (db.isOpen())
        return true;
    m_failure = Failure::None;
    m_lastError.clear();
    m_readOnlyReason.clear();
    m_foreignObjects.clear();
    if (isServer()) {
        if (!openServer())
            return false;
        ++m_openings;
        return true;
    }
    if (m_fileName.isEmpty()) {
        fail(Failure::Refused, QStringLiteral("データベースファイルが設定されていません。"));
        return false;
    }
    const DbFileState state = checkDatabaseFile(m_fileName);
    if (state != DbFileState::Ok) {
        fail(Failure::Refused, describeDbFileState(state, m_fileName));
        return false;
    }
    m_readOnlyReason = describeWriteProtection(m_fileName);
    db.setConnectOptions(m_readOnlyReason.isEmpty() ? QString()
                                                    : QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(m_fileName);
    if (!db.open()) {
        fail(Failure::Transient, describeStoreError(db.lastError()));
        return false;
    }
    if (!checkOpened()) {
        db.close();
        return false;
    }
#ifdef Q_OS_UNIX
    // Other copies of the program see the folder in use (compaction waits
    // for them to end). Folder locks do not touch SQLite's own locks.
    const QString folder = QFileInfo(QFileInfo(m_fileName).canonicalFilePath()).absolutePath();
    m_folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (m_folderFd >= 0)
        ::flock(m_folderFd, LOCK_SH | LOCK_NB);
#endif
    ++m_openings;
    return true;
}

namespace {
bool fitsThisVersion(sqlite3 *raw) {
    return schemaCheck(raw).passed();
}
} // namespace

// The checks of a freshly opened file: pages, version, objects, tables and
// columns.
bool Connection::checkOpened() {
    sqlite3 *raw = handle();
    hardenSqlite(raw); // before the first statement reads the file's schema
    if (!raw || !registerJapaneseCollation(raw)) {
        fail(Failure::Transient, QStringLiteral("日本語の並び順を設定できませんでした。"));
        return false;
    }
    sqlite3_busy_handler(raw, onBusy, &m_busyClock);
    // The file alone is a complete backup whenever no write runs.
    sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                 nullptr);

    auto refuse = [this](const DbCheck &check) {
        const QString fault = describeFileFault(check.code, m_fileName);
        const int primary = check.code & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            fail(Failure::Refused, describeDamagedDatabase(m_fileName, check.detail));
        else
            fail(Failure::Transient, (fault.isEmpty() ? QStringLiteral("データベースファイルを"
                                                                       "確認できませんでした。")
                                                      : fault) +
                                         QStringLiteral("\n(%1)").arg(check.detail));
        return false;
    };
    const DbCheck pages = quickCheck(raw);
    if (!pages.passed())
        return refuse(pages);
    const int version = schemaVersion(raw);
    if (version > kSchemaVersion) {
        fail(Failure::Refused, describeNewerDatabase(m_fileName));
        return false;
    }
    // Nothing but the template's objects, before anything is written.
    QString unreadable;
    const QStringList foreign = kepo::foreignObjects(raw, std::max(version, 1), &unreadable);
    if (!unreadable.isEmpty())
        return refuse({sqlite3_errcode(raw) == SQLITE_OK ? SQLITE_CORRUPT : sqlite3_errcode(raw),
                       unreadable});
    if (!foreign.isEmpty()) {
        m_foreignObjects = foreign;
        fail(Failure::Refused, describeForeignObjects(m_fileName, foreign));
        return false;
    }
    MigrationResult migration;
    if (m_readOnlyReason.isEmpty()) {
        migration = migrateSchema(raw);
        if (migration.outcome == MigrationResult::Failed)
            return refuse({migration.code, migration.message});
        if (migration.outcome == MigrationResult::RowsRefused && fitsThisVersion(raw))
            reportWarning(
                QStringLiteral("データベースファイルに、このプログラムでは書き込まない値の行が"
                               "あります（別のソフトで書き込まれたものです）。\n%1\n"
                               "ファイルはこれまでの形のまま開き、新しい入力の規則は付けていま"
                               "せん。次の行を正しい値に直すか削除すると、次に起動したときに"
                               "規則が付きます。\n%2")
                    .arg(QDir::toNativeSeparators(m_fileName), migration.message));
    }
    const DbCheck tables = schemaCheck(raw);
    if (!tables.passed() && schemaVersion(raw) < kSchemaVersion) {
        // A file of an earlier version that could not be brought up lacks
        // tables or columns this version reads: it is not damaged, it is old.
        const QString where = QDir::toNativeSeparators(m_fileName);
        fail(Failure::Refused,
             migration.outcome == MigrationResult::RowsRefused
                 ? QStringLiteral("データベースファイルに、このプログラムでは書き込まない値の行が"
                                  "あります（別のソフトで書き込まれたものです）。\n%1\n"
                                  "このファイルは前の版のプログラムの形式で、新しい形にするには"
                                  "次の行を正しい値に直すか削除する必要があります。ファイルは"
                                  "変更していません。行を直してから、プログラムを起動し直して"
                                  "ください。\n%2")
                       .arg(where, migration.message)
                 : QStringLiteral("データベースファイルは前の版のプログラムの形式で、書き込め"
                                  "ないため新しい形にできません。\n%1\n%2\nファイルは変更して"
                                  "いません。書き込めるようにしてから、プログラムを起動し直して"
                                  "ください。")
                       .arg(where, m_readOnlyReason));
        return false;
    }
    if (!tables.passed())
        return refuse(tables);
    // Without a list of its own the copy shares the file's, as before.
    if (!makeCandidateTableOwn(raw))
        qWarning("t_createplan: %s", sqlite3_errmsg(raw));
    return true;
}

bool Connection::takeAlone() {
#ifdef Q_OS_UNIX
    if (m_folderFd < 0)
        return true; // no mark could be made: nothing to tell
    return ::flock(m_folderFd, LOCK_EX | LOCK_NB) == 0;
#else
    return true;
#endif
}

void Connection::shareAgain() {
#ifdef Q_OS_UNIX
    if (m_folderFd >= 0)
        ::flock(m_folderFd, LOCK_SH | LOCK_NB);
#endif
}

} // namespace kepo
