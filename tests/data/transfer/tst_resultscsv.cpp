// The results of a range for billing: a CSV row per visit with its result,
// read back from the real file in both encodings.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/transfer/CsvExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kepo;

Q_DECLARE_METATYPE(kepo::CsvEncoding)

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kHeader{"日付", "顧客番号", "氏名",     "要介護度", "開始",
                          "終了", "訪問者",   "入浴区分", "状態",     "中止理由"};

} // namespace

class TestResultsCsv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { db.reset(); }
    void everyVisitWithItsResult_data();
    void everyVisitWithItsResult();
    void characterShiftJisCannotHoldStopsIt();
    void moreThanAMonthIsRefused();

private:
    std::unique_ptr<TestDb> db;
    int yamada = 0, sato = 0, ito = 0;
};

// Three customers: 要介護3, 要支援1 and one without a level of care; the
// third service content gives no bath.
void TestResultsCsv::init() {
    db = std::make_unique<TestDb>();
    yamada = db->addCustomer("山田", "山田太郎");
    sato = db->addCustomer("佐藤", "佐藤花子");
    ito = db->addCustomer("伊藤", "伊藤一");
    db->exec("UPDATE t_c SET ccare = 5 WHERE cid = ?", {yamada});
    db->exec("UPDATE t_c SET ccare = 1 WHERE cid = ?", {sato});
    db->exec("UPDATE tm_n SET nkind = 2 WHERE nid = 3");
    const QString visit = QStringLiteral(
        "INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, sstate, sbath, steam, srfrom, "
        "srto, scancel, scnote) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;
    // Outside the range on either side.
    db->exec(visit, {"2026-12-31", yamada, 1, 9, 0, 45, 1, 0, 0, none, none, none, none});
    db->exec(visit, {"2027-02-01", yamada, 1, 9, 0, 45, 0, 0, 0, none, none, none, none});
    // The 4th: Yamada done at times of its own after Sato, who started earlier.
    db->exec(visit, {"2027-01-04", yamada, 1, 9, 30, 45, 1, 0, 0, 580, 630, none, none});
    db->exec(visit, {"2027-01-04", sato, 2, 9, 0, 60, 1, 1, 1, none, none, none, none});
    db->exec(visit, {"2027-01-05", yamada, 1, 14, 0, 45, 2, 0, 0, none, none, 1, none});
    db->exec(visit, {"2027-01-06", sato, 1, 23, 30, 60, 0, 1, 1, none, none, none, none});
    db->exec(visit, {"2027-01-07", ito, 3, 10, 0, 30, 1, 0, 0, 600, none, none, none});
    db->exec(visit, {"2027-01-08", yamada, 1, 9, 0, 45, 2, 0, 0, none, none, 5, "家族の法事"});
    db->exec(visit, {"2027-01-08", 999, 2, 13, 0, 45, 1, 1, 0, none, none, none, none});
}

void TestResultsCsv::everyVisitWithItsResult_data() {
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::newRow("UTF-8") << CsvEncoding::Utf8Bom;
    QTest::newRow("Shift_JIS") << CsvEncoding::ShiftJis;
}

// A row per visit in date and start order, every column: the actual times
// where entered, else the planned ones; who went and the bath only for a
// visit done (入浴なし for a service without one); the reason of a
// cancellation, その他 with its text; a missing customer row keeps its number.
void TestResultsCsv::everyVisitWithItsResult() {
    QFETCH(CsvEncoding, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath("月間実績.csv");
    const CsvExportResult out = exportMonthResults(db->dm()->FDConnection1.database(), encoding,
                                                   path, QDate(2027, 1, 31), QDate(2027, 1, 1));
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.rows, 7);
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), encoding == CsvEncoding::Utf8Bom);
    const CsvRows rows = parseCsv(bytes, encoding);
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    const QString y = QString::number(yamada), s = QString::number(sato), i = QString::number(ito);
    const QList<QStringList> expected{
        kHeader,
        {"2027/01/04", s, "佐藤花子", "要支援1", "09:00", "10:00", "介護職員のみ", "部分浴・清拭",
         "実施", ""},
        {"2027/01/04", y, "山田太郎", "要介護3", "09:40", "10:30", "看護職員＋介護職員", "全身浴",
         "実施", ""},
        {"2027/01/05", y, "山田太郎", "要介護3", "14:00", "14:45", "", "", "中止", "入院"},
        {"2027/01/06", s, "佐藤花子", "要支援1", "23:30", "24:30", "", "", "未入力", ""},
        {"2027/01/07", i, "伊藤一", "", "10:00", "10:30", "看護職員＋介護職員", "入浴なし", "実施",
         ""},
        {"2027/01/08", y, "山田太郎", "要介護3", "09:00", "09:45", "", "", "中止",
         "その他（家族の法事）"},
        {"2027/01/08", "999", "", "", "13:00", "13:45", "看護職員＋介護職員", "部分浴・清拭",
         "実施", ""},
    };
    QCOMPARE(rows.rows, expected);
}

// A name Shift_JIS cannot hold stops the file with its row and column
// named; an earlier file of the name stays as it was.
void TestResultsCsv::characterShiftJisCannotHoldStopsIt() {
    db->exec("UPDATE t_c SET cname2 = '山田🛁' WHERE cid = ?", {yamada});
    QTemporaryDir dir;
    const QString path = dir.filePath("月間実績.csv");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    const CsvExportResult out =
        exportMonthResults(db->dm()->FDConnection1.database(), CsvEncoding::ShiftJis, path,
                           QDate(2027, 1, 1), QDate(2027, 1, 31));
    QVERIFY(!out.ok());
    QVERIFY2(
        out.error.startsWith(QStringLiteral("3行目の「氏名」に、Shift_JISで書けない文字「🛁」")),
        qPrintable(out.error));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    QVERIFY(exportMonthResults(db->dm()->FDConnection1.database(), CsvEncoding::Utf8Bom, path,
                               QDate(2027, 1, 1), QDate(2027, 1, 31))
                .ok());
    QVERIFY(readAll(path).contains("山田🛁"));
}

void TestResultsCsv::moreThanAMonthIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("長すぎ.csv");
    const CsvExportResult out =
        exportMonthResults(db->dm()->FDConnection1.database(), CsvEncoding::Utf8Bom, path,
                           QDate(2027, 1, 1), QDate(2027, 2, 1));
    QVERIFY(out.error.startsWith(QStringLiteral("月間実績は31日分までです。")));
    QVERIFY(!QFile::exists(path));
}

KEPO_TEST_MAIN(TestResultsCsv)
#include "tst_resultscsv.moc"
