#include "TestPrograms.h"
#include "TestServer.h"

#include "data/server/ServerStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> databasesMade{0};

// A run that asked for the server but made no database there has tested the
// file a second time and nothing on the server: it fails when it ends.
struct ServerUsedCheck {
    ~ServerUsedCheck() {
        if (TestServer::wanted() && databasesMade == 0) {
            std::fprintf(stderr, "This test ran with KEPO_TEST_STORE=server but made no database "
                                 "on the test server: it did not run on the server.\n");
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }
} serverUsedCheck;

const char kDriver[] = "QPSQL";

// The server as described once per process.
struct Described {
    kepo::ServerSettings desk;
    kepo::ServerSettings admin;
    QString error; // why the server cannot be used; empty when it can
};

QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) &&
        value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// KEY=VALUE lines, values in single quotes where they hold spaces.
bool readEnvFile(const QString &path, QHash<QString, QString> *values, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1 (%2); did the test server start?")
                     .arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        values->insert(line.left(eq).trimmed(), unquoted(line.mid(eq + 1)));
    }
    return true;
}

Described describe() {
    Described d;
    QHash<QString, QString> values;
    const QString envFile = qEnvironmentVariable("KEPO_TEST_SERVER_ENV");
    if (!envFile.isEmpty()) {
        if (!readEnvFile(envFile, &values, &d.error))
            return d;
    } else {
        for (const char *name : {"KEPO_TEST_SERVER", "KEPO_TEST_SERVER_ADMIN"})
            if (qEnvironmentVariableIsSet(name))
                values.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    if (!values.contains(QStringLiteral("KEPO_TEST_SERVER"))) {
        d.error = envFile.isEmpty()
                      ? QStringLiteral("neither KEPO_TEST_SERVER_ENV nor KEPO_TEST_SERVER is set")
                      : QStringLiteral("%1 holds no KEPO_TEST_SERVER").arg(envFile);
        return d;
    }
    // The password file must be known before the first connection: the
    // server's client library reads it when it connects.
    const QString passFile = values.value(QStringLiteral("PGPASSFILE"));
    if (!passFile.isEmpty())
        qputenv("PGPASSFILE", QFile::encodeName(passFile));

    QString why;
    if (!kepo::parseServerSettings(values.value(QStringLiteral("KEPO_TEST_SERVER")), &d.desk,
                                   &why)) {
        d.error = QStringLiteral("KEPO_TEST_SERVER cannot be read: %1").arg(why);
        return d;
    }
    const QString admin = values.value(QStringLiteral("KEPO_TEST_SERVER_ADMIN"));
    if (!admin.isEmpty() && !kepo::parseServerSettings(admin, &d.admin, &why)) {
        d.error = QStringLiteral("KEPO_TEST_SERVER_ADMIN cannot be read: %1").arg(why);
        return d;
    }
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) {
        d.error = QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed "
                                 "(Debian package libqt6sql6-psql)");
        return d;
    }
    ServerSession probe(d.desk);
    if (!probe.isOpen())
        d.error = QStringLiteral("the server at %1 does not answer: %2")
                      .arg(d.desk.describe(), probe.lastError());
    return d;
}

const Described &described() {
    static const Described d = describe();
    return d;
}

const Described &usable() {
    const Described &d = described();
    if (!d.error.isEmpty())
        qFatal("The test server cannot be used: %s", qPrintable(d.error));
    return d;
}

// Letters, digits and underscores, as an unquoted name would be.
QString databaseName() {
    static std::atomic<int> counter{0};
    QString program = kepotest::currentTest();
    if (program.isEmpty())
        program = QStringLiteral("kepo");
    program = program.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")),
                                        QStringLiteral("_"));
    const QString suffix =
        QStringLiteral("_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // The server keeps 63 bytes of a name.
    return program.left(63 - suffix.size()) + suffix;
}

void run(ServerSession &session, const QString &sql) {
    QSqlQuery q(session.database());
    if (!q.exec(sql))
        qFatal("On the test server, %s failed: %s", qPrintable(sql),
               qPrintable(q.lastError().text()));
}

} // namespace

bool TestServer::wanted() {
    return qEnvironmentVariable("KEPO_TEST_STORE") == QLatin1String("server");
}

bool TestServer::available(QString *why) {
    const Described &d = described();
    if (why)
        *why = d.error;
    return d.error.isEmpty();
}

kepo::ServerSettings TestServer::freshDatabase() {
    kepo::ServerSettings db = usable().desk;
    db.database = databaseName();
    ServerSession session(usable().desk);
    if (!session.isOpen())
        qFatal("The test server does not answer: %s", qPrintable(session.lastError()));
    const QString name =
        session.database().driver()->escapeIdentifier(db.database, QSqlDriver::TableName);
    // Made by the desk role, so owned by it: its schema `public` is the desk's.
    run(session, QStringLiteral("CREATE DATABASE %1").arg(name));
    ++databasesMade;
    return db;
}

void TestServer::dropDatabase(const kepo::ServerSettings &database) {
    // As the superuser where known: closing what is still connected may mean
    // ending the server's own workers (autovacuum) on that database.
    const Described &d = usable();
    ServerSession session(d.admin.isSet() ? d.admin : d.desk);
    if (!session.isOpen())
        qFatal("The test server does not answer: %s", qPrintable(session.lastError()));
    const QString name =
        session.database().driver()->escapeIdentifier(database.database, QSqlDriver::TableName);
    run(session, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

kepo::ServerSettings TestServer::admin(const QString &database) {
    kepo::ServerSettings s = usable().admin;
    if (!s.isSet())
        qFatal("The test server's description names no superuser (KEPO_TEST_SERVER_ADMIN)");
    if (!database.isEmpty())
        s.database = database;
    return s;
}

ProgramStore::ProgramStore() {
    if (TestServer::wanted())
        m_server = TestServer::freshDatabase();
}

ProgramStore::~ProgramStore() {
    if (m_server.isSet())
        TestServer::dropDatabase(m_server);
}

ServerSession::ServerSession(const kepo::ServerSettings &server) {
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("testserver_session_%1").arg(++counter);
    m_db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_name);
    kepo::pointAtServer(m_db, server);
    // Not named as the program's: a test tells the program's sessions by name.
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    m_db.open();
}

ServerSession::~ServerSession() {
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString ServerSession::lastError() const {
    return m_db.lastError().text();
}
