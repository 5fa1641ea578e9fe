/*
 * Sets up a template database in a temporary data folder, on file or on a fresh server database,
 * with a data module of its own. It gives tests helpers that run SQL and insert rows, ending the
 * process with qFatal on any failed statement. Construction lays out the folder before the module
 * exists; destruction clears the hooks, then the module, then the server database.
 */
#include "TestDb.h"

#include "TestServer.h"

#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QTest>

TestDb::TestDb(Store store) {
    if (!m_folder.layOut())
        qFatal("could not lay out the test data folder");
    m_dm = std::make_unique<kepo::TDM>();
    // Chosen defers to TestServer::wanted(); File and Server decide on their own.
    if (store == Store::Server || (store == Store::Chosen && TestServer::wanted())) {
        m_server = TestServer::freshDatabase();
        m_dm->FDConnection1.setServer(m_server);
    } else {
        m_dm->FDConnection1.setFileName(kepo::DbFileName);
    }
    // Both handlers capture this, so the destructor clears them before anything else goes.
    kepo::setErrorHandler([this](const QString &m) { errors << m; });
    kepo::setWarningHandler([this](const QString &m) { warnings << m; });
}

TestDb::~TestDb() {
    kepo::setErrorHandler({});
    kepo::setWarningHandler({});
    m_dm.reset();
    if (m_server.isSet())
        TestServer::dropDatabase(m_server);
}

QSqlQuery TestDb::exec(const QString &sql, const QVariantList &values) {
    m_dm->FDConnection1.ensureOpen();
    QSqlQuery q(m_dm->FDConnection1.database());
    // A statement without values runs as it is (a server prepares neither
    // BEGIN and COMMIT nor definitions such as CREATE TRIGGER).
    if (values.isEmpty()) {
        if (!q.exec(sql))
            qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // Returned before its first row; callers step through it with next().
        return q;
    }
    if (!q.prepare(sql))
        qFatal("prepare failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant TestDb::scalar(const QString &sql, const QVariantList &values) {
    QSqlQuery q = exec(sql, values);
    // A query with no rows gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

QString TestDb::joined(const QString &sql, const QVariantList &values, const QString &separator) {
    QSqlQuery q = exec(sql, values);
    QStringList parts;
    while (q.next())
        parts << q.value(0).toString();
    return parts.join(separator);
}

// The key an INSERT ... RETURNING gave back; both stores return it so.
int TestDb::newKey(QSqlQuery &q) {
    // An insert without RETURNING, or one that returned no row, ends the run here.
    if (!q.next())
        qFatal("the insert returned no key: %s", qPrintable(q.lastQuery()));
    return q.value(0).toInt();
}

int TestDb::addCustomer(const QString &name1, const QString &name2, const QVariant &kana,
                        bool flagged) {
    QSqlQuery q =
        exec(QStringLiteral("INSERT INTO t_c (cname1, cname2, ckana, cflag) VALUES (?,?,?,?) "
                            "RETURNING cid"),
             {name1, name2, kana, flagged ? 1 : 0});
    return newKey(q);
}

int TestDb::addVisit(const QDate &date, int cid, int carid, int nid, int hour, int minute,
                     int minutes, const QString &note1, const QString &note2) {
    QSqlQuery q =
        exec(QStringLiteral("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, "
                            "setc1, setc2) VALUES (?,?,?,?,?,?,?,?,?) RETURNING sid"),
             {date.toString(Qt::ISODate), cid, carid, nid, hour, minute, minutes, note1, note2});
    return newKey(q);
}

void TestDb::fillGenerated(int customers, int visits, const QDate &from, int days) {
    // Fixed seed, so every run inserts the same visits and counts and timings stay comparable.
    QRandomGenerator rng(20261213);
    // One transaction around all inserts; a fatal failure inside it leaves the transaction
    // uncommitted.
    exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= customers; ++i)
        addCustomer(QStringLiteral("客%1").arg(i % 1000), QStringLiteral("顧客%1").arg(i),
                    QStringLiteral("コキャク%1").arg(i));
    // Visits go through one prepared statement without RETURNING, since their keys are not needed;
    // each turn binds seven values in placeholder order.
    QSqlQuery q(m_dm->FDConnection1.database());
    q.prepare(QStringLiteral("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss) "
                             "VALUES (?,?,?,?,?,?,?)"));
    for (int i = 0; i < visits; ++i) {
        // The day falls from `from` to from + days - 1, cid from 1 to customers, car from 1 to 11,
        // nid from 1 to 3.
        q.addBindValue(from.addDays(rng.bounded(days)).toString(Qt::ISODate));
        q.addBindValue(1 + int(rng.bounded(customers)));
        q.addBindValue(1 + int(rng.bounded(11)));
        q.addBindValue(1 + int(rng.bounded(3)));
        // Start hour 8 to 19, minute 0 to 55 in steps of 5, length 30 to 90; for example draws 3,
        // 7 and 4 give 11:35 for 50 minutes.
        q.addBindValue(8 + int(rng.bounded(12)));
        q.addBindValue(5 * int(rng.bounded(12)));
        q.addBindValue(30 + 5 * int(rng.bounded(13)));
        if (!q.exec())
            qFatal("fill failed: %s", qPrintable(q.lastError().text()));
    }
    exec(QStringLiteral("COMMIT"));
    // A server that runs for a while has looked at its tables by now.
    if (onServer())
        exec(QStringLiteral("ANALYZE t_c, t_s"));
}
