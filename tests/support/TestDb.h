#pragma once

#include "TestDataFolder.h"

#include "data/server/ServerSettings.h"

#include "data/records/TDM.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A fresh database from the template in a temporary data folder, with the
// data module connected to it. Errors and validation messages that the data
// layer would show are collected instead.
//
// The database is the data folder's file, or a fresh database on the test
// server (TestServer) when the run asks for the server (KEPO_TEST_STORE=server)
// or the caller does; the server's database is removed again at the end.
class TestDb {
public:
    enum class Store { Chosen, File, Server };

    explicit TestDb(Store store = Store::Chosen);
    ~TestDb();

    bool onServer() const { return m_server.isSet(); }

    kepo::TDM *dm() const { return m_dm.get(); }
    QStringList errors;
    QStringList warnings;

    // Runs one statement with positional values; fails the test on error.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of a query.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The first column of every row of a query, in the query's order, joined by `separator`.
    QString joined(const QString &sql, const QVariantList &values = {},
                   const QString &separator = QStringLiteral(","));

    int addCustomer(const QString &name1, const QString &name2, const QVariant &kana = {},
                    bool flagged = false);
    int addVisit(const QDate &date, int cid, int carid = 1, int nid = 1, int hour = 9,
                 int minute = 0, int minutes = 45, const QString &note1 = {},
                 const QString &note2 = {});

    // Fills the database as an office of some years would: `customers`
    // customers and `visits` visits spread over `days` days from `from`.
    void fillGenerated(int customers, int visits, const QDate &from, int days);

private:
    static int newKey(QSqlQuery &q);

    TestDataFolder m_folder;
    kepo::ServerSettings m_server;
    std::unique_ptr<kepo::TDM> m_dm;
};
