// The statements a dataset sends to the store, made from plain values: the
// SELECT of its rows and of one row by key, the values of its named
// parameters, and the INSERT, UPDATE and DELETE of a row by key with their
// values in the order of their ? marks.
#include "TestPrograms.h"

#include "data/records/DatasetSql.h"

#include <QTest>

using namespace kepo;

Q_DECLARE_METATYPE(DatasetShape)
Q_DECLARE_METATYPE(DatasetParams)

class TestDatasetSql : public QObject {
    Q_OBJECT
private slots:
    void rowsQuery_data();
    void rowsQuery();
    void rowQuery_data();
    void rowQuery();
    void namedValues_data();
    void namedValues();
    void insertStatement_data();
    void insertStatement();
    void updateStatement_data();
    void updateStatement();
    void deleteStatements_data();
    void deleteStatements();
};

namespace {

// A value with its kind, so that 1, '1', a date and null all differ.
QString shown(const QVariant &v) {
    if (!v.isValid())
        return QStringLiteral("invalid");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.metaType().name()),
                                       v.isNull() ? QStringLiteral("null") : v.toString());
}

QStringList shown(const QVariantList &values) {
    QStringList out;
    for (const QVariant &v : values)
        out << shown(v);
    return out;
}

QStringList placeholdersOf(const QList<NamedValue> &values) {
    QStringList out;
    for (const NamedValue &v : values)
        out << v.placeholder;
    return out;
}

QVariantList valuesOf(const QList<NamedValue> &values) {
    QVariantList out;
    for (const NamedValue &v : values)
        out << v.value;
    return out;
}

// A null as the store gives it: typed, without a value.
QVariant nullOf(QMetaType::Type type) {
    return QVariant(QMetaType(type));
}

// The values of the named parameters: the dataset's own, its filter's,
// its master's.
DatasetParams paramsOf(const QVariantMap &params, const QVariantMap &filter = {},
                       const QVariant &master = {}) {
    DatasetParams values;
    values.master = master;
    values.filter = filter;
    values.params = params;
    return values;
}

// Weekly rows, chosen by a flag.
DatasetShape weekly() {
    DatasetShape shape;
    shape.select = QStringLiteral("SELECT * FROM t_w WHERE wflag = :flag");
    shape.table = QStringLiteral("t_w");
    shape.key = QStringLiteral("wid");
    return shape;
}

// Customers: a key the store gives, a computed age, and their pauses
// deleted with them.
DatasetShape customers() {
    DatasetShape shape;
    shape.table = QStringLiteral("t_c");
    shape.key = QStringLiteral("cid");
    shape.fields = {"cid", "cname1", "cflag", "cbirth", "age"};
    shape.calcFields = {"age"};
    shape.dependents = {{QStringLiteral("t_pause"), QStringLiteral("cid")}};
    return shape;
}

} // namespace

// The rows: the dataset's SELECT as written, or narrowed to its master's row
// and its filter (in that order), then ordered; the parameters of the
// statement as sent are bound, the master's among them.
void TestDatasetSql::rowsQuery_data() {
    QTest::addColumn<DatasetShape>("shape");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("placeholders");

    DatasetShape plain = weekly();
    QTest::newRow("as written") << plain << "SELECT * FROM t_w WHERE wflag = :flag"
                                << QStringList{":flag"};

    DatasetShape ordered = weekly();
    ordered.orderBy = "wweek, wtime";
    QTest::newRow("ordered") << ordered
                             << "SELECT * FROM t_w WHERE wflag = :flag ORDER BY wweek, wtime"
                             << QStringList{":flag"};

    DatasetShape filtered = weekly();
    filtered.filter = "wcar = :car OR wcar IS NULL";
    QTest::newRow("filtered") << filtered
                              << "SELECT * FROM (SELECT * FROM t_w WHERE wflag = :flag) AS q "
                                 "WHERE (wcar = :car OR wcar IS NULL)"
                              << QStringList{":flag", ":car"};

    DatasetShape detail = weekly();
    detail.followsMaster = true;
    detail.detailField = "cid";
    QTest::newRow("detail") << detail
                            << "SELECT * FROM (SELECT * FROM t_w WHERE wflag = :flag) AS q "
                               "WHERE cid = :__master"
                            << QStringList{":flag", ":__master"};

    DatasetShape all = detail;
    all.filter = filtered.filter;
    all.orderBy = ordered.orderBy;
    QTest::newRow("detail, filtered, ordered")
        << all
        << "SELECT * FROM (SELECT * FROM t_w WHERE wflag = :flag) AS q "
           "WHERE cid = :__master AND (wcar = :car OR wcar IS NULL) ORDER BY wweek, wtime"
        << QStringList{":flag", ":__master", ":car"};
}

void TestDatasetSql::rowsQuery() {
    QFETCH(DatasetShape, shape);
    QFETCH(QString, text);
    QFETCH(QStringList, placeholders);
    const DatasetQuery query = kepo::rowsQuery(shape, DatasetParams{});
    QCOMPARE(query.text, text);
    QCOMPARE(placeholdersOf(query.values), placeholders);
}

// One row by its key, through the dataset's own SELECT alone: neither its
// master, its filter nor its order narrow it. The key is bound as the
// store takes it, over a parameter of the same name.
void TestDatasetSql::rowQuery_data() {
    QTest::addColumn<DatasetShape>("shape");
    QTest::addColumn<DatasetParams>("params");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariantList>("values");

    DatasetShape narrowed = weekly();
    narrowed.followsMaster = true;
    narrowed.detailField = "cid";
    narrowed.filter = "wcar = :car";
    narrowed.orderBy = "wweek";
    QTest::newRow("plain") << weekly() << paramsOf({{"flag", 0}}) << QVariant(31)
                           << QVariantList{0, 31};
    QTest::newRow("master, filter and order left out")
        << narrowed << paramsOf({{"flag", 1}}, {}, 4) << QVariant(31) << QVariantList{1, 31};
    QTest::newRow("the key over a parameter of its name")
        << weekly() << paramsOf({{"flag", 0}, {"__key", 99}}) << QVariant(QDate(2024, 2, 1))
        << QVariantList{0, QStringLiteral("2024-02-01")};
}

void TestDatasetSql::rowQuery() {
    QFETCH(DatasetShape, shape);
    QFETCH(DatasetParams, params);
    QFETCH(QVariant, key);
    QFETCH(QVariantList, values);
    const DatasetQuery query = kepo::rowQuery(shape, params, key);
    QCOMPARE(query.text,
             QStringLiteral("SELECT * FROM (SELECT * FROM t_w WHERE wflag = :flag) AS q "
                            "WHERE wid = :__key"));
    QCOMPARE(placeholdersOf(query.values), (QStringList{":flag", ":__key"}));
    QCOMPARE(shown(valuesOf(query.values)), shown(values));
}

// Each named parameter once, as first written, with the value the store
// takes: the filter's before the dataset's own, the master's for :__master,
// dates as ISO text, booleans as 1 and 0.
void TestDatasetSql::namedValues_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<DatasetParams>("params");
    QTest::addColumn<QStringList>("placeholders");
    QTest::addColumn<QVariantList>("values");

    QTest::newRow("each name once, in any case")
        << "SELECT * FROM t_s WHERE sdate >= :From AND sdate <= :to OR sdate = :FROM"
        << paramsOf({{"from", QDate(2024, 2, 1)}, {"to", QDate(2024, 2, 29)}})
        << QStringList{":From", ":to"}
        << QVariantList{QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")};
    QTest::newRow("the filter's value first")
        << "SELECT * FROM t_c WHERE cid = :cid AND cflag = :flag"
        << paramsOf({{"cid", 1}, {"flag", 0}}, {{"cid", 2}}) << QStringList{":cid", ":flag"}
        << QVariantList{2, 0};
    QTest::newRow("the master's value") << "SELECT * FROM t_w WHERE cid = :__master"
                                        << paramsOf({{"__master", 9}}, {{"__master", 8}}, 7)
                                        << QStringList{":__master"} << QVariantList{7};
    QTest::newRow("booleans, date-times, a name without a value")
        << "UPDATE t_c SET cflag = :flag, cbirth = :at WHERE cid = :cid"
        << paramsOf({{"flag", true}, {"at", QDateTime(QDate(1950, 4, 3), QTime(9, 30))}})
        << QStringList{":flag", ":at", ":cid"}
        << QVariantList{1, QStringLiteral("1950-04-03"), QVariant()};
    QTest::newRow("no names") << "SELECT * FROM tm_car" << DatasetParams{} << QStringList{}
                              << QVariantList{};
}

void TestDatasetSql::namedValues() {
    QFETCH(QString, sql);
    QFETCH(DatasetParams, params);
    QFETCH(QStringList, placeholders);
    QFETCH(QVariantList, values);
    const QList<NamedValue> named = kepo::namedValues(sql, params);
    QCOMPARE(placeholdersOf(named), placeholders);
    QCOMPARE(shown(valuesOf(named)), shown(values));
}

// A new row: every field that holds a value, but the computed ones and a
// key the store gives, which the statement returns.
void TestDatasetSql::insertStatement_data() {
    QTest::addColumn<DatasetShape>("shape");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");

    QTest::newRow("the store's key returned")
        << customers() << QVariantList{QVariant(), "山田", true, QDate(1950, 4, 3), 73}
        << "INSERT INTO t_c (cname1,cflag,cbirth) VALUES (?,?,?) RETURNING cid"
        << QVariantList{"山田", 1, QStringLiteral("1950-04-03")};
    QTest::newRow("nulls left to the store's defaults")
        << customers()
        << QVariantList{QVariant(), nullOf(QMetaType::QString), false, QVariant(), QVariant()}
        << "INSERT INTO t_c (cflag) VALUES (?) RETURNING cid" << QVariantList{0};
    DatasetShape upperKey = customers();
    upperKey.key = "CID";
    QTest::newRow("nothing set; the key in any case")
        << upperKey << QVariantList{5, QVariant(), QVariant(), QVariant(), 1}
        << "INSERT INTO t_c DEFAULT VALUES RETURNING CID" << QVariantList{};

    DatasetShape ownKey = customers();
    ownKey.autoIncKey = false;
    QTest::newRow("a key of the row's own")
        << ownKey << QVariantList{5, "山田", QVariant(), QVariant(), QVariant()}
        << "INSERT INTO t_c (cid,cname1) VALUES (?,?)" << QVariantList{5, "山田"};
}

void TestDatasetSql::insertStatement() {
    QFETCH(DatasetShape, shape);
    QFETCH(QVariantList, row);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    const RowStatement insert = kepo::insertStatement(shape, row);
    QCOMPARE(insert.text, text);
    QCOMPARE(shown(insert.values), shown(values));
}

// A row changed: the fields that differ from the row as read (a null and an
// empty text differ), never a computed field or the key, then the key.
void TestDatasetSql::updateStatement_data() {
    QTest::addColumn<DatasetShape>("shape");
    QTest::addColumn<QVariantList>("asRead");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");

    const QVariantList read{5, "山田", false, QDate(1950, 4, 3), 73};
    QTest::newRow("the changed fields, then the key")
        << customers() << read << QVariantList{5, "山本", false, QDate(1951, 5, 6), 72}
        << "UPDATE t_c SET cname1 = ?,cbirth = ? WHERE cid = ?"
        << QVariantList{"山本", QStringLiteral("1951-05-06"), 5};
    QTest::newRow("a null and an empty text differ")
        << customers() << QVariantList{5, nullOf(QMetaType::QString), true, QVariant(), 0}
        << QVariantList{5, QString(""), true, QVariant(), 0}
        << "UPDATE t_c SET cname1 = ? WHERE cid = ?" << QVariantList{QString(""), 5};
    QTest::newRow("a field the row was not read with")
        << customers() << QVariantList{5, "山田"} << QVariantList{5, "山田", true, QVariant(), 0}
        << "UPDATE t_c SET cflag = ?,cbirth = ? WHERE cid = ?" << QVariantList{1, QVariant(), 5};
    DatasetShape upperKey = customers();
    upperKey.key = "CID";
    QTest::newRow("the key (in any case) and computed fields: nothing")
        << upperKey << read << QVariantList{6, "山田", false, QDate(1950, 4, 3), 99} << QString()
        << QVariantList{};
    QTest::newRow("unchanged: nothing")
        << customers() << read << read << QString() << QVariantList{};
}

void TestDatasetSql::updateStatement() {
    QFETCH(DatasetShape, shape);
    QFETCH(QVariantList, asRead);
    QFETCH(QVariantList, row);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    const RowStatement update = kepo::updateStatement(shape, asRead, row, asRead.first());
    QCOMPARE(update.text, text);
    QCOMPARE(shown(update.values), shown(values));
}

// A row deleted by its key, then the rows of other tables that belong to it.
void TestDatasetSql::deleteStatements_data() {
    QTest::addColumn<DatasetShape>("shape");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariantList>("value");

    QTest::newRow("with its dependents")
        << customers() << QVariant(7)
        << QStringList{"DELETE FROM t_c WHERE cid = ?", "DELETE FROM t_pause WHERE cid = ?"}
        << QVariantList{7};
    QTest::newRow("alone, the key as the store takes it")
        << weekly() << QVariant(QDate(2024, 2, 1)) << QStringList{"DELETE FROM t_w WHERE wid = ?"}
        << QVariantList{QStringLiteral("2024-02-01")};
}

void TestDatasetSql::deleteStatements() {
    QFETCH(DatasetShape, shape);
    QFETCH(QVariant, key);
    QFETCH(QStringList, texts);
    QFETCH(QVariantList, value);
    const QList<RowStatement> deletes = kepo::deleteStatements(shape, key);
    QStringList made;
    for (const RowStatement &d : deletes) {
        made << d.text;
        QCOMPARE(shown(d.values), shown(value));
    }
    QCOMPARE(made, texts);
}

KEPO_TEST_GUILESS_MAIN(TestDatasetSql)
#include "tst_datasetsql.moc"
