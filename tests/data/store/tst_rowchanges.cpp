// Two desks on one file, each with its own data module: a row written back
// by one desk after the other desk changed it is never overwritten unseen.
// The writer is told what changed, nothing of it is written, and it chooses
// to read the row anew or keep its input.
#include "SecondDesk.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/DataHooks.h"
#include "data/store/StoreErrors.h"

#include <QtTest>

using kepo::Dataset;
using kepo::TDM;

class TestRowChanges : public QObject {
    Q_OBJECT
private slots:
    void changedRowIsNotOverwritten_data();
    void changedRowIsNotOverwritten();
    void otherRowsDoNotStopAWrite();
    void rowDeletedElsewhereIsToldOnPost();
};

namespace {

Dataset *datasetOf(TDM *dm, const QString &name) {
    return dm->findChild<Dataset *>(name);
}

// A customer with a weekly row and a visit: one row in every table a window edits.
void prepare(TestDb &db) {
    const int cid = db.addCustomer("山田", "山田太郎", "ヤマダ");
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) values (?, 1, 1, 9, 0, 45, 1)",
            {cid});
    db.addVisit(QDate(2024, 2, 5), cid, 2, 1, 14, 0, 30, "前", "から");
}

bool openOn(TDM *dm, const QString &name) {
    if (name == "FD_w" && !dm->FD_cust->open())
        return false;
    Dataset *d = datasetOf(dm, name);
    return d->open() && d->first();
}

struct Asked {
    QStringList messages;
    bool answer = false;
    Asked() {
        kepo::setChangedElsewhereHandler([this](const QString &m) {
            messages << m;
            return answer;
        });
    }
    ~Asked() { kepo::setChangedElsewhereHandler({}); }
};

} // namespace

void TestRowChanges::changedRowIsNotOverwritten_data() {
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QVariant>("ourValue");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QVariant>("theirValue");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("readAnew");
    const struct {
        const char *dataset, *table, *ours;
        QVariant ourValue;
        const char *theirs;
        QVariant theirValue;
    } rows[] = {
        {"FD_cust", "t_c", "cname2", "山田花子", "cetc1", "午前"},
        {"FD_w", "t_w", "wetc1", "車椅子", "ws1", 10},
        {"FD_Plan", "t_s", "setc1", "雨天", "ss1", 15},
        {"FD_n", "tm_n", "nname2", "訪問入浴介護", "nname1", "入浴A"},
        {"FD_car", "tm_car", "carname2", "一号車", "caretc1", "点検"},
        {"FD_jigyo", "t_j", "jtel", "03-1111-2222", "jname", "みなと事業所"},
    };
    for (const auto &r : rows)
        for (const char *action : {"post", "delete"})
            for (bool readAnew : {false, true}) {
                if (QByteArray(r.dataset) == "FD_jigyo" && QByteArray(action) == "delete")
                    continue; // the office row is never deleted from its window
                QTest::addRow("%s %s, %s", r.dataset, action, readAnew ? "read anew" : "keep")
                    << r.dataset << r.table << r.ours << r.ourValue << r.theirs << r.theirValue
                    << action << readAnew;
            }
}

void TestRowChanges::changedRowIsNotOverwritten() {
    QFETCH(QString, dataset);
    QFETCH(QString, table);
    QFETCH(QString, ours);
    QFETCH(QVariant, ourValue);
    QFETCH(QString, theirs);
    QFETCH(QVariant, theirValue);
    QFETCH(QString, action);
    QFETCH(bool, readAnew);
    TestDb db;
    prepare(db);
    SecondDesk other;
    Asked asked;
    asked.answer = readAnew;
    QVERIFY(openOn(db.dm(), dataset));
    QVERIFY(openOn(other.dm.get(), dataset));
    Dataset *mine = datasetOf(db.dm(), dataset);
    Dataset *theirsDs = datasetOf(other.dm.get(), dataset);
    const QString key = mine->fieldNames().first();
    const QVariant id = mine->value(key);
    QCOMPARE(theirsDs->value(key), id);
    const QVariant ourBefore = mine->value(ours);

    // The other desk changes the row first.
    QVERIFY(theirsDs->setValue(theirs, theirValue));
    QVERIFY(theirsDs->post());

    auto stored = [&](const QString &field) {
        return db.scalar(QString("select %1 from %2 where %3 = ?").arg(field, table, key), {id});
    };
    if (action == "post") {
        QVERIFY(mine->setValue(ours, ourValue));
        QVERIFY(!mine->post());
    } else {
        QVERIFY(!mine->deleteRecord());
    }
    // Told once, in Japanese, what changed elsewhere; nothing written.
    QCOMPARE(asked.messages.size(), 1);
    const QString message = asked.messages.first();
    QVERIFY2(message.contains("のデータは他の端末で変更されました。"), qPrintable(message));
    QVERIFY2(message.contains(kepo::columnCaption(theirs)), qPrintable(message));
    QCOMPARE(stored(theirs).toString(), theirValue.toString());
    QCOMPARE(stored(ours).toString(), ourBefore.toString());
    QVERIFY(db.errors.isEmpty());
    if (action == "delete")
        QVERIFY2(message.contains("削除していません。"), qPrintable(message));
    else
        QVERIFY2(message.contains(ourValue.toString()), qPrintable(message)); // our change, to redo

    if (!readAnew) {
        // The window keeps the input as it was.
        if (action == "post") {
            QCOMPARE(mine->state(), Dataset::Edit);
            QCOMPARE(mine->value(ours).toString(), ourValue.toString());
        }
        QCOMPARE(mine->value(key), id);
        return;
    }
    // Read anew: the row shows the other desk's change, and the user's redone
    // change then goes through.
    QCOMPARE(mine->state(), Dataset::Browse);
    QCOMPARE(mine->value(theirs).toString(), theirValue.toString());
    if (action == "post") {
        QVERIFY(mine->setValue(ours, ourValue));
        QVERIFY(mine->post());
        QCOMPARE(stored(ours).toString(), ourValue.toString());
    } else {
        QVERIFY(mine->deleteRecord());
        QCOMPARE(db.scalar(QString("select count(*) from %1 where %2 = ?").arg(table, key), {id}),
                 QVariant(0));
    }
    QCOMPARE(stored(theirs).toString(), action == "post" ? theirValue.toString() : QString());
    QCOMPARE(asked.messages.size(), 1);
}

// A change to another row, or a change back to what was read, is no conflict.
void TestRowChanges::otherRowsDoNotStopAWrite() {
    TestDb db;
    prepare(db);
    const int second = db.addCustomer("佐藤", "佐藤一郎", "サトウ");
    SecondDesk other;
    Asked asked;
    QVERIFY(openOn(db.dm(), "FD_cust"));
    QVERIFY(openOn(other.dm.get(), "FD_cust"));
    Dataset *mine = db.dm()->FD_cust;
    Dataset *theirs = other.dm->FD_cust;
    QCOMPARE(theirs->asInt("cid"), second); // サトウ before ヤマダ
    QVERIFY(mine->last());
    QVERIFY(theirs->setValue("cetc1", "午後"));
    QVERIFY(theirs->post());
    QCOMPARE(mine->asInt("cid"), 1);
    QVERIFY(mine->setValue("cetc1", "午前"));
    QVERIFY(mine->post());
    QVERIFY(asked.messages.isEmpty());
    QCOMPARE(db.scalar("select cetc1 from t_c where cid = 1"), QVariant("午前"));
    QCOMPARE(db.scalar("select cetc1 from t_c where cid = ?", {second}), QVariant("午後"));
}

// The other desk deleted the row: the post says so and writes nothing.
void TestRowChanges::rowDeletedElsewhereIsToldOnPost() {
    TestDb db;
    prepare(db);
    SecondDesk other;
    Asked asked;
    QVERIFY(openOn(db.dm(), "FD_Plan"));
    QVERIFY(openOn(other.dm.get(), "FD_Plan"));
    QVERIFY(other.dm->FD_Plan->deleteRecord());
    QVERIFY(db.dm()->FD_Plan->setValue("setc1", "雨天"));
    QVERIFY(!db.dm()->FD_Plan->post());
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains("削除"), qPrintable(db.errors.first()));
    QCOMPARE(db.scalar("select count(*) from t_s"), QVariant(0));
    QVERIFY(asked.messages.isEmpty());
}

KEPO_TEST_GUILESS_MAIN(TestRowChanges)
#include "tst_rowchanges.moc"
