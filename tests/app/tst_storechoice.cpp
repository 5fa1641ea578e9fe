// Where a start of the program keeps its data: the command line first, then
// the server this user registered, else the database file.
#include "TestPrograms.h"
#include "app/StoreChoice.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace kepo;

// Each test function starts with no registered server, because init forgets it, so a row of
// chosenOnce sees only the server the row itself registers.
class TestStoreChoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { forgetServerSettings(); }
    void chosenOnce_data();
    void chosenOnce();
    void theStoredConnectionNeverHoldsAPassword();

private:
    // Holds the user-scope settings for the whole run; it lives as long as the test object, so
    // everything storeServerSettings writes lands in a folder of its own.
    QTemporaryDir m_settings;
};

void TestStoreChoice::initTestCase() {
    // The user's settings in a folder of the test's own.
    QVERIFY(m_settings.isValid());
    // Both the native and the INI format are pointed at the folder, so a default QSettings writes
    // there whichever format the platform uses; the check after this confirms the default file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    QVERIFY(QSettings().fileName().startsWith(m_settings.path()));
}

void TestStoreChoice::chosenOnce_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("server"); // describe() of the chosen server; empty: the file
    QTest::addColumn<QString>("error");  // part of the message; empty: the program starts

    // Expected describe() text of the server chosenOnce registers when a row's registered column
    // is true: user office, host db.office, port 5433, database kepo.
    const QString office = "office@db.office:5433/kepo";
    QTest::newRow("nothing set: the file") << QStringList{} << false << ""
                                           << "";
    QTest::newRow("registered: that server") << QStringList{} << true << office << "";
    QTest::newRow("--file over the registered server") << QStringList{"--file"} << true << ""
                                                       << "";
    QTest::newRow("--server over the file")
        << QStringList{"--server", "host=pg.local port=6000 dbname=desk2 user=desk"} << false
        << "desk@pg.local:6000/desk2"
        << "";
    // The expected texts show what describe() fills in: with no user the "user@" part is dropped,
    // a missing port shows as 5432, and a missing host shows as localhost.
    QTest::newRow("--server over the registered server")
        << QStringList{"--server=host=pg.local dbname=other"} << true << "pg.local:5432/other"
        << "";
    QTest::newRow("--server with a quoted name")
        << QStringList{"--server", "dbname='事業所 本店' user=desk"} << false
        << "desk@localhost:5432/事業所 本店"
        << "";
    // 65536 is one past the largest port; 4294967297 is 2^32 + 1, which would become 1 if cut to
    // 32 bits; both must be refused and quoted back.
    QTest::newRow("port past 65535")
        << QStringList{"--server", "dbname=kepo port=65536"} << true << ""
        << "ポート番号「65536」";
    QTest::newRow("port past 32 bits")
        << QStringList{"--server", "dbname=kepo port=4294967297"} << false << ""
        << "ポート番号「4294967297」";
    QTest::newRow("a lone -") << QStringList{"--server", "dbname=kepo port=-"} << false << ""
                              << "ポート番号「-」";
    QTest::newRow("no database") << QStringList{"--server", "host=pg.local"} << true << ""
                                 << "データベース名（dbname）がありません";
    QTest::newRow("empty") << QStringList{"--server", ""} << false << ""
                           << "データベース名（dbname）がありません";
    QTest::newRow("a password on the line")
        << QStringList{"--server", "dbname=kepo password=secret"} << false << ""
        << "「password」は使えません";
    // "--server" is the last argument here, so there is no value for it to take.
    QTest::newRow("no value") << QStringList{"--server"} << false << ""
                              << "起動の指定";
    QTest::newRow("both") << QStringList{"--server", "dbname=kepo", "--file"} << false << ""
                          << "どちらか一方だけ";
    QTest::newRow("twice") << QStringList{"--server", "dbname=a", "--server", "dbname=b"} << false
                           << ""
                           << "一度だけ";
    QTest::newRow("unknown option") << QStringList{"--serve", "dbname=kepo"} << true << ""
                                    << "「--serve」は使えません";
    QTest::newRow("a stray word") << QStringList{"tovesta.mdb"} << true << ""
                                  << "「tovesta.mdb」は使えません";
}

void TestStoreChoice::chosenOnce() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, registered);
    QFETCH(QString, server);
    QFETCH(QString, error);
    if (registered) {
        ServerSettings office;
        office.host = "db.office";
        office.port = 5433;
        office.database = "kepo";
        office.user = "office";
        storeServerSettings(office);
    }
    // "kepo" goes first as the program's own name, so the options begin at the second entry, as on
    // a real command line.
    const StoreChoice choice = chooseStore(QStringList{"kepo"} + arguments);
    if (error.isEmpty()) {
        QVERIFY2(choice.ok(), qPrintable(choice.error));
    } else {
        QVERIFY(!choice.ok());
        QVERIFY2(choice.error.contains(error), qPrintable(choice.error));
        // Never half a choice: a refused line names no store to start on.
        QVERIFY(!choice.server.isSet());
        return;
    }
    // An unset server means the database file, which is compared as the empty string used in the
    // server column.
    QCOMPARE(choice.server.isSet() ? choice.server.describe() : QString(), server);
    // The command line is for this start: what was registered stays as it was.
    QCOMPARE(storedServerSettings().isSet(), registered);
}

// Stores settings that carry a password, then reads the raw settings file to check that only the
// connection itself reached the disk.
void TestStoreChoice::theStoredConnectionNeverHoldsAPassword() {
    ServerSettings s;
    s.host = "db.office";
    s.database = "kepo";
    s.user = "desk";
    s.password = "very-secret-1";
    storeServerSettings(s);
    const QString file = QSettings().fileName();
    { QSettings().sync(); }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.contains("db.office"), bytes.constData());
    QVERIFY(!bytes.contains("very-secret-1"));
    // Lower-casing the bytes catches a key spelled Password, PASSWORD or any other case.
    QVERIFY(!bytes.toLower().contains("password"));
    // Reading the stored settings back gives an empty password too.
    QCOMPARE(storedServerSettings().password, QString());
}

KEPO_TEST_GUILESS_MAIN(TestStoreChoice)
#include "tst_storechoice.moc"
