// A database file the user chose (a copy to restore, a file to move to a
// server) is opened read-only and checked before anything of it is used,
// with one set of messages wherever it is chosen.
#include "DamagedDb.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"
#include "data/base/ProgramValues.h"
#include "data/file/ChosenDatabase.h"
#include "data/store/SchemaMigration.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kepo::ChosenDatabase;

class TestChosenDatabase : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void aGoodCopyOpensAtItsVersion();
};

void TestChosenDatabase::refusals_data() {
    QTest::addColumn<QString>("change"); // SQL run on a good copy, or a step named below
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("written by a newer version")
        << QString("PRAGMA user_version = %1").arg(kepo::kSchemaVersion + 1) << "より新しい版"
        << false;
    QTest::newRow("a trigger of its own")
        << "CREATE TRIGGER z AFTER INSERT ON t_c BEGIN DELETE FROM t_s; END"
        << "トリガー「z」" << true;
    QTest::newRow("a table of the template missing") << "DROP TABLE t_pause"
                                                     << "選んだファイルは壊れています" << false;
    QTest::newRow("a damaged page") << "damage"
                                    << "選んだファイルは壊れています" << false;
    QTest::newRow("cut off") << "truncate"
                             << "選んだファイル" << false;
    QTest::newRow("not a database") << "text"
                                    << "選んだファイル" << false;
}

void TestChosenDatabase::refusals() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    QFETCH(bool, foreign);
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QTemporaryDir dir;
    const QString copy = dir.filePath("tovesta_20261213_153005.mdb");
    QVERIFY(QFile::copy(kepo::DbFileName, copy));
    QVERIFY(damaged::runOn(copy, "INSERT INTO t_c (cname1, cname2) VALUES ('印', '目印の顧客様')"));
    if (change == "damage") {
        QVERIFY(damaged::breakPageHolding(copy, "目印の顧客様"));
    } else if (change == "truncate") {
        QVERIFY(damaged::truncateFile(copy, 1000));
    } else if (change == "text") {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("氏名,住所\n");
    } else {
        QVERIFY(damaged::runOn(copy, change));
    }
    const QByteArray before = damaged::digest(copy);
    ChosenDatabase chosen;
    QString error;
    QVERIFY(!chosen.open(copy, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY(!chosen.handle());
    QCOMPARE(!chosen.foreign().isEmpty(), foreign);
    QCOMPARE(damaged::digest(copy), before); // read, never written
}

// A copy of this version and one of an earlier version open, at their
// versions; nothing of them is written.
void TestChosenDatabase::aGoodCopyOpensAtItsVersion() {
    TestDataFolder folder;
    QVERIFY(folder.layOut());
    QTemporaryDir dir;
    const QString current = dir.filePath("now.mdb");
    QVERIFY(QFile::copy(kepo::DbFileName, current));
    const QString older = dir.filePath("older.mdb");
    QVERIFY(damaged::writeVersion2Database(older));
    for (const auto &[file, version] : {std::pair{current, kepo::kSchemaVersion}, {older, 2}}) {
        const QByteArray before = damaged::digest(file);
        ChosenDatabase chosen;
        QString error;
        QVERIFY2(chosen.open(file, &error), qPrintable(error));
        QVERIFY(chosen.handle());
        QCOMPARE(chosen.version(), version);
        chosen.close();
        QCOMPARE(damaged::digest(file), before);
    }
}

KEPO_TEST_GUILESS_MAIN(TestChosenDatabase)
#include "tst_chosendatabase.moc"
