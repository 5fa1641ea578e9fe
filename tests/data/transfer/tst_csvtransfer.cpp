// Customers, weekly patterns and visits out to CSV files and back, through
// real files and the real database, in both encodings.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/Clock.h"
#include "data/transfer/CsvExport.h"
#include "data/transfer/CsvImport.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <unicode/ucnv.h>

using namespace kepo;

// Registers the enums as metatypes so they can be columns of QTest data tables and read back with
// QFETCH.
Q_DECLARE_METATYPE(kepo::CsvEncoding)
Q_DECLARE_METATYPE(kepo::CsvKind)

namespace {

// Every row of a table, every column as text (null as NULL), in key order.
QList<QVariantList> rowsOf(TestDb &db, const QString &table, const QString &key) {
    // The table and key are pasted into the SQL text because placeholders cannot stand for names;
    // callers pass only fixed literals. Turning each value into text lets a row read before an
    // export compare equal to the same row read after the import, whatever variant type each value
    // came back as. Writing NULL as a word keeps a null apart from an empty string.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QVariant(QStringLiteral("NULL"))
                                        : QVariant(q.value(i).toString()));
        rows << row;
    }
    return rows;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // A file that cannot be opened gives empty bytes, so the import sees an empty file instead of
    // the test stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // Counts as written only if the file opened and every byte went out.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every character Shift_JIS (code page 932) holds both ways: one and two
// byte codes that decode to one character which encodes back to the same bytes.
QString everythingCp932Holds() {
    // ICU's windows-31j converter is code page 932. Both callbacks are set to STOP, so a byte
    // sequence or a character with no mapping makes the call fail instead of giving a substitute,
    // and tryBytes skips it.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *c = ucnv_open("windows-31j", &status);
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QString all;
    // A byte sequence counts only if it decodes to exactly one UTF-16 unit and that unit encodes
    // back to the very same bytes. A character with more than one code therefore appears once at
    // most, and every character collected survives a Shift_JIS round trip.
    auto tryBytes = [&](const QByteArray &bytes) {
        UChar u[4];
        UErrorCode s = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(c, u, 4, bytes.constData(), int32_t(bytes.size()), &s);
        // The converter is reset after each call, so a failed or partial conversion leaves no
        // state behind for the next sequence.
        ucnv_reset(c);
        // n != 1 rejects sequences that decode to nothing or to more than one unit, such as a
        // surrogate pair.
        if (U_FAILURE(s) || n != 1)
            return;
        char back[4];
        s = U_ZERO_ERROR;
        const int32_t m = ucnv_fromUChars(c, back, 4, u, 1, &s);
        ucnv_reset(c);
        if (U_SUCCESS(s) && QByteArray(back, m) == bytes)
            all += QChar(u[0]);
    };
    // Single bytes: printable ASCII 0x20 to 0x7E and half-width katakana 0xA1 to 0xDF. DEL and
    // 0x80 to 0xA0 are skipped.
    for (int b = 0x20; b <= 0xDF; ++b)
        if (b < 0x7F || b >= 0xA1)
            tryBytes(QByteArray(1, char(b)));
    // Two-byte codes: lead bytes 0x81 to 0x9F and 0xE0 to 0xFC, because 0xA0 to 0xDF are
    // single-byte codes, with trail bytes 0x40 to 0xFC except 0x7F. Pairs in these ranges that the
    // converter does not know fail and are dropped.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                tryBytes(QByteArray().append(char(lead)).append(char(trail)));
    }
    ucnv_close(c);
    // The characters come out in byte-code order, each one once.
    return all;
}

} // namespace

// Each test builds its own TestDb and QTemporaryDir, so the only thing one test can leave for the
// next is the clock, which cleanup resets.
class TestCsvTransfer : public QObject {
    Q_OBJECT
private slots:
    void roundTripOfEveryColumn_data();
    void roundTripOfEveryColumn();
    void visitsOfARangeWithTheirCaptions();
    void staffAndCrewsRoundTrip();
    void crewTableHasADayPerColumn();
    void characterShiftJisCannotHoldStopsTheExport_data();
    void characterShiftJisCannotHoldStopsTheExport();
    void refusedRowsAreNamedAndNothingIsWritten_data();
    void refusedRowsAreNamedAndNothingIsWritten();
    void filesThatCannotBeReadAreRefused_data();
    void filesThatCannotBeReadAreRefused();
    void importChangesRowsByTheirNumberAndAddsTheRest();
    void dataFromElsewhereKeepsTheWindowsRules_data();
    void dataFromElsewhereKeepsTheWindowsRules();
    void exportThatFailsLeavesTheEarlierFileAsItWas();
    void exportToAFullDiskSaysSo();
    void resultsGoOutWithTheVisitsAndComeBack_data();
    void resultsGoOutWithTheVisitsAndComeBack();
    void aResultMeetsItsVisitOrIsRefused_data();
    void aResultMeetsItsVisitOrIsRefused();
    void oneRefusedResultKeepsTheWholeFileOut();
    void theCustomersCardGoesOutAndComesBack_data();
    void theCustomersCardGoesOutAndComesBack();
    void aCardCharacterShiftJisCannotHoldIsNamed_data();
    void aCardCharacterShiftJisCannotHoldIsNamed();
    void aCardFromElsewhereKeepsTheCardsRules_data();
    void aCardFromElsewhereKeepsTheCardsRules();
    // QTest calls this after every test function, so a date fixed by one results test does not
    // carry over into the next.
    void cleanup() { setCurrentDateTime({}); }
};

void TestCsvTransfer::roundTripOfEveryColumn_data() {
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<QStringList>("notes");
    // The notes cover text a spreadsheet would read as a formula (=, +, -, @), notes that already
    // start with an apostrophe, a lone quote, quotes with commas, spaces at both ends and emoji
    // including a joined family sequence. They also include an empty string and a null string,
    // which must stay apart.
    QTest::newRow("UTF-8: quotes, commas, formulas, emoji")
        << CsvEncoding::Utf8Bom
        << QStringList{QStringLiteral("\"玄関\",裏口"),
                       QStringLiteral("=cmd|' /C calc'!A0"),
                       QStringLiteral("🛁入浴😀👨‍👩‍👧"),
                       QStringLiteral(" 前後に空白 "),
                       QStringLiteral(""),
                       QString(),
                       QStringLiteral("\""),
                       QStringLiteral("=1+1"),
                       QStringLiteral("+81-3"),
                       QStringLiteral("-"),
                       QStringLiteral("@SUM(A1)"),
                       QStringLiteral("'=前から印"),
                       QStringLiteral("''+二つ"),
                       QStringLiteral("'ただの引用符")};
    // Every character of code page 932, twenty to a note.
    const QString all = everythingCp932Holds();
    QStringList chunks;
    // Splitting twenty to a note spreads thousands of characters over hundreds of rows. The last
    // note adds quoting and a comma to the Shift_JIS file.
    for (qsizetype i = 0; i < all.size(); i += 20)
        chunks << all.mid(i, 20);
    chunks << QStringLiteral("\"引用\", 改行なし");
    QTest::newRow("Shift_JIS: everything it holds") << CsvEncoding::ShiftJis << chunks;
}

void TestCsvTransfer::roundTripOfEveryColumn() {
    QFETCH(CsvEncoding, encoding);
    QFETCH(QStringList, notes);
    // 350 notes of twenty characters make 7,000, so this fails if the converter found far fewer
    // characters than expected. The UTF-8 row has fourteen notes, more than 12.
    QVERIFY(notes.size() >
            (encoding == CsvEncoding::ShiftJis ? 350 : 12)); // 7,000 and more characters
    TestDb db;
    QTemporaryDir dir;
    // The hundreds of inserts go in as a single transaction.
    db.exec("BEGIN");
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QString n = notes.at(i);
        // A null note gives a null short note, so the short columns also carry nulls through the
        // round trip.
        const QString shortNote = n.isNull() ? QString() : n.left(4);
        // Keys 10, 13, 16 and so on leave gaps, so the import must keep the numbers from the file
        // and not count from one. Empty and null notes still get names, because an added customer
        // needs a short name. The kana column is null only when the note is null.
        db.exec("INSERT INTO t_c (cid, cname1, cname2, ckana, cetc1, cflag, cetc2) "
                "VALUES (?,?,?,?,?,?,?)",
                {int(10 + 3 * i), n.isEmpty() ? QStringLiteral("空") : n.left(4),
                 n.isEmpty() ? QStringLiteral("空欄") : n.left(10),
                 n.isNull() ? QVariant() : n.left(12), shortNote, int(i % 2), n});
        // Every week rule, with and without its start and its weeks.
        const int rule = int(i % 3);
        // A start date is set for every rule-1 row and for every fourth row, so the other rules
        // appear both with and without one. For example, i = 4 has rule 1 and 2026-01-05, i = 8
        // has rule 2 and a date, and i = 2 has rule 2 and none.
        const QVariant start = rule == 1 || i % 4 == 0
                                   ? QVariant(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate))
                                   : QVariant();
        // The values spread each column over its range: car 1 to 11, hour i % 24, minute a
        // multiple of five, duration 1 + (i * 97) % 1440 within 1 to 1440, and weeks 0 to 31. For
        // example, i = 15 gives 15:15 with a duration of 1 + 1455 % 1440 = 16.
        db.exec("INSERT INTO t_w (wid, cid, carid, wno1, wno2, wno3, wno4, wno5, wno6, wno7, "
                "nid, ws1, ws2, wss, wetc1, wetc2, wrule, wstart, wweeks) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {int(100 + i), int(10 + 3 * i), int(1 + i % 11), int(i % 2), int((i + 1) % 2),
                 int(i % 3 == 0), int(i % 5 == 0), 1, 0, int(i % 7 == 0), int(1 + i % 3),
                 int(i % 24), int(5 * (i % 12)), int(1 + (i * 97) % 1440), shortNote, n, rule,
                 start, int(i % 32)});
    }
    db.exec("COMMIT");
    // Snapshots taken before the export; after the tables are emptied and the files imported, both
    // must match them cell for cell.
    const QList<QVariantList> customers = rowsOf(db, "t_c", "cid");
    const QList<QVariantList> weekly = rowsOf(db, "t_w", "wid");
    const QString customersFile = dir.filePath("顧客情報.csv");
    const QString weeklyFile = dir.filePath("週間予定.csv");
    // The functions under test work on the QSqlDatabase behind the TestDb's connection, so they
    // see the rows inserted above.
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    CsvExportResult out = exportCsv(sql, CsvKind::Customers, encoding, customersFile);
    QVERIFY2(out.ok(), qPrintable(out.error));
    // rows counts data rows only, one per note, without the header.
    QCOMPARE(out.rows, int(notes.size()));
    out = exportCsv(sql, CsvKind::WeeklyPatterns, encoding, weeklyFile);
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QByteArray bytes = readAll(customersFile);
    // Only the UTF-8 file starts with a byte-order mark. The Shift_JIS file has none, and its
    // first bytes are those of the first caption.
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), encoding == CsvEncoding::Utf8Bom);
    if (encoding == CsvEncoding::ShiftJis) { // 顧 in code page 932
        QVERIFY(bytes.startsWith("\x8C\xDA"));
    } else {
        // No text cell starts as a formula a spreadsheet would run; the mark
        // comes off again on the way in.
        QVERIFY(bytes.contains(",'=cmd|' /C calc'!A0"));
        QVERIFY(bytes.contains(",'=1+1"));
        QVERIFY(bytes.contains(",'@SUM(A1)"));
        // An apostrophe already in front of a formula sign gets one more, while 'ただの引用符, whose
        // apostrophe stands before plain text, goes out unchanged. The round trip below proves
        // that both come back as they were.
        QVERIFY(bytes.contains(",''=前から印"));
        QVERIFY(bytes.contains(",'ただの引用符"));
        // No comma is followed directly by =, @ or +, so no cell after the first on a line starts
        // as a formula.
        QVERIFY(!bytes.contains(",=") && !bytes.contains(",@") && !bytes.contains(",+"));
    }

    // Both tables are emptied, so every line of each file comes back as an add, which import.adds
    // checks below.
    db.exec("DELETE FROM t_w");
    db.exec("DELETE FROM t_c");
    // Customers are imported before weekly patterns, because a weekly row naming a customer the
    // database lacks is refused.
    for (const auto &[kind, path] : {std::pair{CsvKind::Customers, customersFile},
                                     std::pair{CsvKind::WeeklyPatterns, weeklyFile}}) {
        // checkCsvImport only parses and validates into a CsvImport, and applyCsvImport then
        // writes it. When ok() is false, problemText() gives the reasons.
        CsvImport import = checkCsvImport(sql, kind, readAll(path), encoding);
        QVERIFY2(import.ok(), qPrintable(import.problemText()));
        QCOMPARE(import.adds, int(notes.size()));
        QString error;
        QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    }
    // Every column, nulls included, must match the snapshot, so nothing was lost, trimmed or
    // reformatted on the way.
    QCOMPARE(rowsOf(db, "t_c", "cid"), customers);
    QCOMPARE(rowsOf(db, "t_w", "wid"), weekly);
}

// The staff and the crews of a date range go out and come back as they
// were; a crew naming a person the database does not have is refused.
// The crew table: a row per person in the office (and anyone who rides),
// a column per day; a change of car at noon shows both cars with their
// times, a usual crew counts on days its car has visits, a weekday off or
// leave is 休, training 研修. More than a month is refused.
void TestCsvTransfer::crewTableHasADayPerColumn() {
    TestDb db;
    QTemporaryDir dir;
    // Person 1's stdaysoff of 1 makes Sunday 2027-01-03 show 休. Persons 3 and 4 are inactive; 3
    // still gets a row because it rides a crew in the range, and 4 gets none.
    db.exec("INSERT INTO t_staff (stid, stname, stkana, stjob, stactive, stdaysoff) VALUES "
            "(1, '青木', 'アオキ', 0, 1, 1), (2, '伊藤', 'イトウ', 2, 1, 0), "
            "(3, '上田', 'ウエダ', 2, 0, 0), (4, '江藤', 'エトウ', 2, 0, 0)");
    // Leave of kind 0 covers the 5th and 6th, and kind 1 covers the 7th. The expected row shows
    // car 3 on the 5th, the usual crew's day with a visit, then 休 on the 6th and 研修 on the 7th.
    db.exec("INSERT INTO t_leave (stid, lfrom, lto, lkind) VALUES "
            "(2, '2027-01-05', '2027-01-06', 0), (2, '2027-01-07', '2027-01-07', 1)");
    // Person 1 drives car 1 until minute 720 (12:00) and car 2 from then on, so the cell joins
    // both cars with their times. Person 3 is on car 2 all day, with null times and no times
    // shown.
    db.exec("INSERT INTO t_crew (crdate, carid, stid, crfrom, crto) VALUES "
            "('2027-01-04', 1, 1, NULL, 720), ('2027-01-04', 2, 1, 720, NULL), "
            "('2027-01-04', 2, 3, NULL, NULL)");
    // Person 2 is the usual crew of car 3, which counts only on the days car 3 has visits: the 5th
    // and the 8th.
    db.exec("INSERT INTO tm_carcrew (carid, stid) VALUES (3, 2)");
    const int cid = db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田太郎"));
    db.addVisit(QDate(2027, 1, 5), cid, 3);
    db.addVisit(QDate(2027, 1, 8), cid, 3);
    const QString car1 = db.scalar("SELECT carname1 FROM tm_car WHERE carid = 1").toString();
    const QString car2 = db.scalar("SELECT carname1 FROM tm_car WHERE carid = 2").toString();
    const QString car3 = db.scalar("SELECT carname1 FROM tm_car WHERE carid = 3").toString();
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const QString file = dir.filePath("乗務表.csv");
    // The dates are passed end first, yet the table runs from the 3rd to the 8th, so
    // exportCrewTable puts them in order itself.
    const CsvExportResult out =
        exportCrewTable(sql, CsvEncoding::ShiftJis, file, QDate(2027, 1, 8), QDate(2027, 1, 3));
    QVERIFY2(out.ok(), qPrintable(out.error));
    // Three people: person 4 is inactive and on no crew.
    QCOMPARE(out.rows, 3);
    const CsvRows rows = parseCsv(readAll(file), CsvEncoding::ShiftJis);
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    const QList<QStringList> expected{
        {"番号", "氏名", "2027/01/03(日)", "2027/01/04(月)", "2027/01/05(火)", "2027/01/06(水)",
         "2027/01/07(木)", "2027/01/08(金)"},
        {"1", "青木", "休", car1 + "（～12:00）・" + car2 + "（12:00～）", "", "", "", ""},
        {"2", "伊藤", "", "", car3, "休", "研修", car3},
        {"3", "上田", "", car2, "", "", "", ""},
    };
    QCOMPARE(rows.rows, expected);

    const QString tooLong = dir.filePath("長すぎ.csv");
    // 1 January to 1 February is 32 days, one past the limit. The refusal creates no file, while
    // the 31 days of January pass.
    const CsvExportResult refused =
        exportCrewTable(sql, CsvEncoding::Utf8Bom, tooLong, QDate(2027, 1, 1), QDate(2027, 2, 1));
    QVERIFY(refused.error.startsWith(QStringLiteral("乗務表は31日分までです。")));
    QVERIFY(!QFile::exists(tooLong));
    QVERIFY(
        exportCrewTable(sql, CsvEncoding::Utf8Bom, tooLong, QDate(2027, 1, 1), QDate(2027, 1, 31))
            .ok());
}

void TestCsvTransfer::staffAndCrewsRoundTrip() {
    TestDb db;
    QTemporaryDir dir;
    // The first person's note carries quotes and a comma and the kana has a space. The second
    // person has a null kana and an emoji note, so quoting and nulls are exercised on the staff
    // file too.
    db.exec("INSERT INTO t_staff (stid, stname, stkana, stjob, stdrive, stactive, stdaysoff, "
            "stnote) VALUES (3, '青木　恵', 'アオキ メグミ', 0, 1, 1, 65, '\"夜勤\",不可'), "
            "(7, '伊藤', NULL, 3, 0, 0, 0, '🛁')");
    // Crew 4, on 2027-02-01, lies outside the January range that is exported.
    db.exec("INSERT INTO t_crew (crid, crdate, carid, stid, crfrom, crto) VALUES "
            "(1, '2027-01-13', 1, 3, NULL, 720), (2, '2027-01-13', 2, 3, 720, NULL), "
            "(3, '2027-01-14', 11, 7, NULL, NULL), (4, '2027-02-01', 1, 7, NULL, NULL)");
    const QList<QVariantList> staff = rowsOf(db, "t_staff", "stid");
    QList<QVariantList> crews = rowsOf(db, "t_crew", "crid");
    crews.removeLast(); // outside the range written
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const QString staffFile = dir.filePath("スタッフ.csv");
    const QString crewFile = dir.filePath("乗務.csv");
    QVERIFY(exportCsv(sql, CsvKind::Staff, CsvEncoding::Utf8Bom, staffFile).ok());
    const CsvExportResult out = exportCsv(sql, CsvKind::Crews, CsvEncoding::Utf8Bom, crewFile,
                                          QDate(2027, 1, 1), QDate(2027, 1, 31));
    QVERIFY2(out.ok(), qPrintable(out.error));
    // Three crews fall within January.
    QCOMPARE(out.rows, 3);
    // The crew file's header, checked as raw bytes.
    QVERIFY(readAll(crewFile).contains("乗務の番号,乗務の日付,車両番号,車両,職員番号,氏名"));

    db.exec("DELETE FROM t_crew");
    db.exec("DELETE FROM t_staff");
    // Without the staff, the crews name people the database does not have.
    CsvImport refused =
        checkCsvImport(sql, CsvKind::Crews, readAll(crewFile), CsvEncoding::Utf8Bom);
    // Checked alone, the crews fail because the staff they name were deleted. A refused check
    // writes nothing, so the loop below can still import staff first and then crews.
    QVERIFY(!refused.ok());
    QVERIFY2(refused.problemText().contains("スタッフが登録されていません"),
             qPrintable(refused.problemText()));
    // The order matters: staff must exist before the crews that name them.
    for (const auto &[kind, path] :
         {std::pair{CsvKind::Staff, staffFile}, std::pair{CsvKind::Crews, crewFile}}) {
        CsvImport import = checkCsvImport(sql, kind, readAll(path), CsvEncoding::Utf8Bom);
        QVERIFY2(import.ok(), qPrintable(import.problemText()));
        QString error;
        QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    }
    QCOMPARE(rowsOf(db, "t_staff", "stid"), staff);
    // The crew keys come back as they were, not renumbered.
    QCOMPARE(rowsOf(db, "t_crew", "crid"), crews);
}

void TestCsvTransfer::visitsOfARangeWithTheirCaptions() {
    TestDb db;
    QTemporaryDir dir;
    const int cid = db.addCustomer("山田", "山田太郎");
    // The visits on 30 November and 1 January fall outside the range and must not be written. The
    // visits on 1 and 31 December show that both bounds are included.
    db.addVisit(QDate(2026, 11, 30), cid, 1, 1, 9, 0, 45, "前", "範囲の前");
    const int first = db.addVisit(QDate(2026, 12, 1), cid, 2, 2, 10, 30, 60, "短", "a,\"b\"\nc");
    // Customer 999 does not exist. Car 11 and service 3 come out as 未割り当て and 訪問.
    const int second = db.addVisit(QDate(2026, 12, 31), 999, 11, 3, 20, 55, 90);
    db.addVisit(QDate(2027, 1, 1), cid, 1, 1, 9, 0, 45);
    const QString path = dir.filePath("予定.csv");
    const CsvExportResult out =
        exportCsv(db.dm()->FDConnection1.database(), CsvKind::Visits, CsvEncoding::Utf8Bom, path,
                  QDate(2026, 12, 1), QDate(2026, 12, 31));
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.rows, 2);
    // The wrong encoding is asked for on purpose: the rows parse correctly only because parseCsv
    // follows the byte-order mark.
    const CsvRows rows = parseCsv(readAll(path), CsvEncoding::ShiftJis); // the BOM says UTF-8
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    // The header and two visits.
    QCOMPARE(rows.rows.size(), 3);
    QCOMPARE(rows.rows.at(0).join(u'|'),
             QStringLiteral("予定番号|日付|顧客番号|顧客名略称|車両番号|車両|サービス内容番号|"
                            "サービス内容|開始時|開始分|サービス提供時間|備考略|備考|状態|入浴区分|"
                            "訪問者|実績開始|実績終了|中止理由|その他の中止理由|実績メモ"));
    // A visit with no result yet writes its three codes as the names of code 0, followed by five
    // empty result cells.
    const QStringList noResult{"未入力", "全身浴", "看護職員＋介護職員", "", "", "", "", ""};
    // The note with a comma, quotes and a line break comes back intact through quoting.
    QCOMPARE(rows.rows.at(1),
             (QStringList{QString::number(first), "2026-12-01", QString::number(cid), "山田", "2",
                          "入浴車両２", "2", "清拭", "10", "30", "60", "短", "a,\"b\"\nc"} +
              noResult));
    // A visit whose customer is gone is still written, its name empty.
    QCOMPARE(rows.rows.at(2),
             (QStringList{QString::number(second), "2026-12-31", "999", QString(), "11",
                          "未割り当て", "3", "訪問", "20", "55", "90", "", ""} +
              noResult));
}

void TestCsvTransfer::characterShiftJisCannotHoldStopsTheExport_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("customers") << CsvKind::Customers
                               << "3行目の「備考」に、Shift_JISで書けない文字「😀」";
    QTest::newRow("weekly") << CsvKind::WeeklyPatterns
                            << "3行目の「備考」に、Shift_JISで書けない文字「😀」";
    QTest::newRow("visits") << CsvKind::Visits
                            << "3行目の「備考略」に、Shift_JISで書けない文字「😀」";
}

void TestCsvTransfer::characterShiftJisCannotHoldStopsTheExport() {
    QFETCH(CsvKind, kind);
    QFETCH(QString, message);
    TestDb db;
    QTemporaryDir dir;
    const int a = db.addCustomer("青木", "青木一郎");
    const int b = db.addCustomer("井上", "井上二郎");
    db.exec("UPDATE t_c SET cetc2 = '笑顔😀' WHERE cid = ?", {b});
    // The weekly row with the emoji also belongs to b and is the second row.
    db.exec("INSERT INTO t_w (cid, wetc2) VALUES (?, '普通'), (?, '笑顔😀')", {a, b});
    db.addVisit(QDate(2026, 12, 1), a, 1, 1, 9, 0, 45, "普通");
    db.addVisit(QDate(2026, 12, 2), b, 1, 1, 9, 0, 45, "😀");
    const QString path = dir.filePath("out.csv");
    const CsvExportResult out =
        exportCsv(db.dm()->FDConnection1.database(), kind, CsvEncoding::ShiftJis, path,
                  QDate(2026, 12, 1), QDate(2026, 12, 31));
    QVERIFY(!out.ok());
    QVERIFY2(out.error.contains(message), qPrintable(out.error));
    QVERIFY(out.error.contains("CSVファイルは作っていません"));
    // The directory holds no file at all, so no temporary or partial file is left behind either.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestCsvTransfer::refusedRowsAreNamedAndNothingIsWritten_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("problems");
    const QByteArray customers = "顧客番号,顧客名略称,顧客名,顧客名カナ,備考略,削除フラグ,備考\r\n";
    QTest::newRow("too long, empty, not a number, not yes/no")
        << CsvKind::Customers
        << customers + ",良い,良い行,,,0,\r\n"
                       ",長すぎる名前,山田,,,0,\r\n"
                       ",,空の略称,,,0,\r\n"
                       "abc,番号,番号違い,,,0,\r\n"
                       ",旗,旗違い,,,はい,\r\n"
                       ",少ない,列\r\n"
        << QStringList{"3行目：", "顧客名略称", "4行目：", "5行目：",    "整数",
                       "6行目：", "1 か 0",     "7行目：", "列の数（3）"};
    QTest::newRow("the same number twice")
        << CsvKind::Customers << customers + "5,一,一郎,,,0,\r\n5,二,二郎,,,0,\r\n"
        << QStringList{"3行目：「顧客番号」5 が、この行より前にもあります。"};
    const QByteArray weekly = "週間予定番号,顧客番号,車両番号,サービス内容番号,月,開始時,備考\r\n";
    QTest::newRow("weekly rows of no customer, car or service")
        << CsvKind::WeeklyPatterns
        << weekly +
               ",1,1,1,1,9,良い\r\n,77,1,1,1,9,\r\n,1,12,1,1,9,\r\n,1,1,9,1,9,\r\n"
               ",1,1,1,1,99999999999,\r\n,1,1,1,1,9,二十一文字の備考は長すぎるのでだめですよね\r\n"
               ",,1,1,1,9,顧客なし\r\n"
        << QStringList{"3行目：顧客番号 77 の顧客が登録されていません。",
                       "4行目：車両番号 12 の車両が登録されていません。",
                       "5行目：サービス内容番号 9 のサービス内容が登録されていません。",
                       "6行目：「開始時」には 0 から 23 までの整数",
                       "7行目：「備考」に入力できるのは20文字まで",
                       "8行目：新しい行には「顧客番号」が要ります。"};
    QTest::newRow("weekly rows without the customer's column")
        << CsvKind::WeeklyPatterns << QByteArray("週間予定番号,月,開始時\r\n,1,9\r\n")
        << QStringList{"2行目：新しい行には「顧客番号」が要ります。"};
}

void TestCsvTransfer::refusedRowsAreNamedAndNothingIsWritten() {
    QFETCH(CsvKind, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, problems);
    TestDb db;
    db.addCustomer("既存", "既存の顧客");
    // Both tables are snapshotted, so a refusal is shown to change neither.
    const auto before = std::pair{rowsOf(db, "t_c", "cid"), rowsOf(db, "t_w", "wid")};
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    CsvImport import = checkCsvImport(sql, kind, file, CsvEncoding::Utf8Bom);
    QVERIFY(!import.ok());
    const QString text = import.problemText();
    // Each expected piece is searched from where the previous one ended, so the pieces must appear
    // in this order; for example, 整数 must come after 5行目： and before 6行目：.
    qsizetype at = 0;
    for (const QString &p : problems) {
        const qsizetype found = text.indexOf(p, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("「%1」がない:\n%2").arg(p, text)));
        at = found + p.size();
    }
    if (!problems.first().startsWith("2行目"))
        QVERIFY(!text.contains("2行目"));
    QString error;
    // applyCsvImport refuses an import that failed its check and says that nothing was written;
    // the tables are then compared whole.
    QVERIFY(!applyCsvImport(sql, import, &error));
    QVERIFY(error.contains("何も書き込んでいません"));
    QCOMPARE(std::pair(rowsOf(db, "t_c", "cid"), rowsOf(db, "t_w", "wid")), before);
}

void TestCsvTransfer::filesThatCannotBeReadAreRefused_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QByteArray header = "顧客番号,顧客名略称,顧客名\r\n";
    QTest::newRow("empty") << CsvKind::Customers << CsvEncoding::Utf8Bom << QByteArray()
                           << "ファイルが空です";
    QTest::newRow("header only") << CsvKind::Customers << CsvEncoding::Utf8Bom << header
                                 << "取り込む行がありません";
    // The file ends inside an open quote.
    QTest::newRow("cut inside a quoted field")
        << CsvKind::Customers << CsvEncoding::Utf8Bom << header + ",山田,\"山田\r\n太"
        << "2行目でCSVの形が崩れています";
    QTest::newRow("a quote inside an unquoted field")
        << CsvKind::Customers << CsvEncoding::Utf8Bom << header + ",山\"田,山田\r\n"
        << "2行目でCSVの形が崩れています";
    QTest::newRow("Shift_JIS read as UTF-8")
        << CsvKind::Customers << CsvEncoding::Utf8Bom
        << QByteArray("\x8C\xDA\x8B\x71\x94\xD4\x8D\x86,a\r\n")
        << "1行目に、UTF-8（BOM付き）として読めない文字があります";
    // The captions are matched against the kind asked for. Only the captions foreign to customers
    // are listed: 顧客番号 is one of theirs.
    QTest::newRow("a weekly file read as customers")
        << CsvKind::Customers << CsvEncoding::Utf8Bom
        << QByteArray("週間予定番号,顧客番号,月\r\n1,1,1\r\n")
        << "このファイルは顧客情報のCSVではありません（1行目の見出し「週間予定番号」「月」";
    // A header with no known caption at all.
    QTest::newRow("another program's file") << CsvKind::WeeklyPatterns << CsvEncoding::ShiftJis
                                            << QByteArray("date,amount\r\n2026-01-01,100\r\n")
                                            << "このファイルは週間予定のCSVではありません";
    // A caption given twice makes the header ambiguous.
    QTest::newRow("a caption twice")
        << CsvKind::Customers << CsvEncoding::Utf8Bom << QByteArray("顧客名,顧客名\r\na,b\r\n")
        << "1行目の見出し「顧客名」が二つあります";
}

void TestCsvTransfer::filesThatCannotBeReadAreRefused() {
    QFETCH(CsvKind, kind);
    QFETCH(CsvEncoding, encoding);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    TestDb db;
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    db.exec("SELECT 1");
    CsvImport import = checkCsvImport(sql, kind, file, encoding);
    QVERIFY(!import.ok());
    // These refusals concern the file as a whole, so they arrive in fileError rather than as row
    // problems.
    QVERIFY2(import.fileError.contains(message), qPrintable(import.fileError));
    QString error;
    QVERIFY(!applyCsvImport(sql, import, &error));
    // Whatever the refusal, the customers table stays empty.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c").toInt(), 0);
}

void TestCsvTransfer::importChangesRowsByTheirNumberAndAddsTheRest() {
    TestDb db;
    const int kept = db.addCustomer("残る", "残る顧客", "ノコル");
    const int changed = db.addCustomer("変更", "変更前", "ヘンコウ");
    // A file of fewer columns, as an office trims it in a spreadsheet: the
    // missing ones keep their values.
    const QByteArray file = QByteArray("\xEF\xBB\xBF") +
                            QStringLiteral("顧客番号,顧客名,備考\r\n%1,変更後,\"メモ, です\"\r\n"
                                           ",新規,\r\n50,番号付き,\r\n")
                                .arg(changed)
                                .toUtf8();
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    // Added rows need a short name: without the column they are refused.
    CsvImport import = checkCsvImport(sql, CsvKind::Customers, file, CsvEncoding::ShiftJis);
    QVERIFY(!import.ok());
    QVERIFY2(import.problemText().contains("3行目：新しい行には「顧客名略称」が要ります"),
             qPrintable(import.problemText()));
    QVERIFY(!import.problemText().contains("2行目"));

    const QByteArray full =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("顧客番号,顧客名略称,顧客名,備考\r\n"
                                                    "%1,変更,変更後,\"メモ, です\"\r\n"
                                                    ",新規,新規の顧客,\r\n50,番号,番号付き,\r\n")
                                         .arg(changed)
                                         .toUtf8();
    import = checkCsvImport(sql, CsvKind::Customers, full, CsvEncoding::ShiftJis);
    QVERIFY2(import.ok(), qPrintable(import.problemText()));
    QCOMPARE(import.changes, 1);
    QCOMPARE(import.adds, 2);
    QString error;
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    // (Every row's card, seventeen columns, stays empty.)
    QList<QVariantList> expected{
        {QString::number(kept), "残る", "残る顧客", "ノコル", "NULL", "0", "NULL", "0", "0",
         "NULL"},
        {QString::number(changed), "変更", "変更後", "ヘンコウ", "NULL", "0", "メモ, です", "0",
         "0", "NULL"},
        {QString::number(changed + 1), "新規", "新規の顧客", "NULL", "NULL", "0", "NULL", "0",
         "0", "NULL"},
        {"50", "番号", "番号付き", "NULL", "NULL", "0", "NULL", "0", "0", "NULL"}};
    // The list overload of << is an exact match and wins over wrapping the list in a single
    // QVariant, so seventeen separate null cells are appended.
    for (QVariantList &row : expected)
        row << QVariantList(17, QStringLiteral("NULL"));
    QCOMPARE(rowsOf(db, "t_c", "cid"), expected);
    // The counter stands after the highest number.
    QCOMPARE(db.addCustomer("次", "次の顧客"), 51);
}

void TestCsvTransfer::dataFromElsewhereKeepsTheWindowsRules_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("problem"); // empty: taken
    QTest::addColumn<QString>("query");   // what is stored then
    QTest::addColumn<QString>("stored");
    const auto customer = CsvKind::Customers;
    const auto weekly = CsvKind::WeeklyPatterns;
    // Joins customer 2's short name, name and note with |, showing a null note as -, so one string
    // tells what was stored.
    const QString name = "SELECT cname1 || '|' || cname2 || '|' || coalesce(cetc2, '-') FROM t_c "
                         "WHERE cid = 2";
    // Shows the weekly row as hour:minute+duration|rule|start or -|weeks.
    const QString times = "SELECT ws1 || ':' || ws2 || '+' || wss || '|' || wrule || '|' || "
                          "coalesce(wstart, '-') || '|' || wweeks FROM t_w";
    // Texts are cleaned as an edit cleans what is pasted: nothing invisible
    // or on a second line reaches the database.
    QTest::newRow("a NUL inside a name")
        << customer << QStringLiteral("2,山%1田,山田太郎,,0,").arg(QChar(0)) << "" << name
        << "山田|山田太郎|-";
    // ESC and U+202E are removed; the printable [31m after ESC stays.
    QTest::newRow("ESC and a right-to-left override")
        << customer << QStringLiteral("2,山田,%1[31m山田%2太郎,,0,").arg(QChar(0x1b), QChar(0x202e))
        << "" << name << "山田|[31m山田太郎|-";
    // CRLF and a lone LF each become one space in the one-line note.
    QTest::newRow("line breaks in a one-line field")
        << customer << "2,山田,山田太郎,,0,\"玄関\r\n裏口\nから\""
        << "" << name << "山田|山田太郎|玄関 裏口 から";
    // A U+FEFF inside a field is removed like the other invisible characters.
    QTest::newRow("a byte-order mark inside a field")
        << customer << QStringLiteral("2,山田,%1山田太郎,,0,").arg(QChar(0xfeff)) << "" << name
        << "山田|山田太郎|-";
    // Four NULs make the raw short name six characters long. The length is counted only after
    // cleaning, so the name passes as 山田.
    QTest::newRow("a name that only becomes short enough once cleaned")
        << customer << QStringLiteral("2,山%1%1%1%1田,山田太郎,,0,").arg(QChar(0)) << "" << name
        << "山田|山田太郎|-";
    // An empty yes/no never flips what is stored.
    QTest::newRow("an empty deletion mark keeps the customer's")
        << customer << "1,既存,既存の顧客,,,"
        << ""
        << "SELECT cflag FROM t_c WHERE cid = 1"
        << "1";
    QTest::newRow("a deletion mark of 0 clears it") << customer << "1,既存,既存の顧客,,0,"
                                                    << ""
                                                    << "SELECT cflag FROM t_c WHERE cid = 1"
                                                    << "0";
    // Keys that would leave no number for the next row, or none the program makes.
    QTest::newRow("the largest key") << customer << "2147483647,山田,山田太郎,,0,"
                                     << "「顧客番号」2147483647 は番号の上限です"
                                     << ""
                                     << "";
    QTest::newRow("a key of 0") << customer << "0,山田,山田太郎,,0,"
                                << "「顧客番号」には 1 から 2147483646 までの整数"
                                << ""
                                << "";
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1 and land on customer 1, so it must
    // be refused by range instead.
    QTest::newRow("a key past 32 bits") << customer << "4294967297,山田,山田太郎,,0,"
                                        << "「顧客番号」には 1 から 2147483646 までの整数"
                                        << ""
                                        << "";
    // Times the board and the chart can draw.
    QTest::newRow("hour 99") << weekly << ",1,99,0,45,,毎週,"
                             << "「開始時」には 0 から 23 までの整数"
                             << ""
                             << "";
    QTest::newRow("minute 75") << weekly << ",1,9,75,45,,毎週,"
                               << "「開始分」には 0 から 59 までの整数"
                               << ""
                               << "";
    QTest::newRow("a negative duration") << weekly << ",1,9,0,-45,,毎週,"
                                         << "「サービス提供時間」には 1 から 1440 までの整数"
                                         << ""
                                         << "";
    // 2147483647 fits an int but is far past 1440.
    QTest::newRow("a duration of 2147483647") << weekly << ",1,9,0,2147483647,,毎週,"
                                              << "「サービス提供時間」には 1 から 1440 までの整数"
                                              << ""
                                              << "";
    // A lone minus is read as neither zero nor a negative number.
    QTest::newRow("a lone minus") << weekly << ",1,9,-,45,,毎週,"
                                  << "「開始分」の「-」は整数ではありません"
                                  << ""
                                  << "";
    // 23:55 plus 1440 minutes is taken, because each field is checked on its own and the end is
    // not. 毎週 is stored as rule 0 with no start and weeks 0.
    QTest::newRow("the longest visit the windows offer and more")
        << weekly << ",1,23,55,1440,,毎週,"
        << "" << times << "23:55+1440|0|-|0";
    // Week rules in words or numbers; dates of two-digit years as POSIX %y.
    QTest::newRow("every other week from a date of 99")
        << weekly << ",1,9,0,45,12/31/99 00:00:00,隔週,"
        << "" << times << "9:0+45|1|1999-12-31|0";
    // The rule is given as the number 2. Weeks are stored as bits, week n as 2^(n-1), so the first
    // and third weeks give 1 + 4 = 5.
    QTest::newRow("weeks of the month, a year of 68")
        << weekly << ",1,9,0,45,01/02/68,2,第1週・第3週"
        << "" << times << "9:0+45|2|2068-01-02|5";
    QTest::newRow("a year of 69") << weekly << ",1,9,0,45,01/02/69,1,"
                                  << "" << times << "9:0+45|1|1969-01-02|0";
    // Week 6 is past the five weeks a month can have.
    QTest::newRow("a week of the month that does not exist")
        << weekly << ",1,9,0,45,,第n週,6"
        << "「第何週」の「6」は 1 から 5 までの週の番号"
        << ""
        << "";
    // 毎月 is not one of the three rule names.
    QTest::newRow("a rule of no kind")
        << weekly << ",1,9,0,45,,毎月,"
        << "「週の指定」の「毎月」は 毎週・隔週・第n週 のどれでもありません"
        << ""
        << "";
}

void TestCsvTransfer::dataFromElsewhereKeepsTheWindowsRules() {
    QFETCH(CsvKind, kind);
    QFETCH(QString, row);
    QFETCH(QString, problem);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    TestDb db;
    // Customer 1 exists with its deletion flag set, for the flag rows.
    db.addCustomer("既存", "既存の顧客", {}, true);
    const QString header = kind == CsvKind::Customers
                               ? "顧客番号,顧客名略称,顧客名,顧客名カナ,削除フラグ,備考"
                               : "週間予定番号,顧客番号,開始時,開始分,サービス提供時間,"
                                 "隔週の開始日,週の指定,第何週";
    const QByteArray file = (header + "\r\n" + row + "\r\n").toUtf8();
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    // A fingerprint of every customer's key, name and flag and of every weekly key, used to show
    // that a refused row changes nothing.
    const QString before = db.joined("SELECT cid || cname2 || cflag FROM t_c") + "/" +
                           db.joined("SELECT wid FROM t_w");
    CsvImport import = checkCsvImport(sql, kind, file, CsvEncoding::Utf8Bom);
    QString error;
    if (!problem.isEmpty()) {
        QVERIFY(!import.ok());
        QVERIFY2(import.problemText().startsWith("2行目：" + problem),
                 qPrintable(import.problemText()));
        QVERIFY(!applyCsvImport(sql, import, &error));
        QCOMPARE(db.joined("SELECT cid || cname2 || cflag FROM t_c") + "/" +
                     db.joined("SELECT wid FROM t_w"),
                 before);
        return;
    }
    QVERIFY2(import.ok(), qPrintable(import.problemText()));
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    QCOMPARE(db.scalar(query).toString(), stored);
    // Whatever row was taken, no customer key reaches 2147483647.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_c WHERE cid >= 2147483647").toInt(), 0);
}

void TestCsvTransfer::exportThatFailsLeavesTheEarlierFileAsItWas() {
    TestDb db;
    db.addCustomer("山田", "山田太郎");
    QTemporaryDir dir;
    // A file stands where the folder should be: nothing can be written there.
    QVERIFY(writeFile(dir.filePath("書類"), "not a folder"));
    // The folder part of this path is a regular file, so the export cannot create the target.
    const QString nowhere = dir.filePath("書類/顧客.csv");
    CsvExportResult out = exportCsv(db.dm()->FDConnection1.database(), CsvKind::Customers,
                                    CsvEncoding::Utf8Bom, nowhere);
    QVERIFY(!out.ok());
    QVERIFY2(out.error.contains("CSVファイルを書くフォルダーがありません"), qPrintable(out.error));
    // An export refused half-way leaves the file of the last export as it was.
    const QString earlier = dir.filePath("顧客.csv");
    QVERIFY(writeFile(earlier, "earlier export"));
    // Every customer's note now holds a character Shift_JIS lacks, so the second export fails.
    db.exec("UPDATE t_c SET cetc2 = '🛁'");
    out = exportCsv(db.dm()->FDConnection1.database(), CsvKind::Customers, CsvEncoding::ShiftJis,
                    earlier);
    QVERIFY(!out.ok());
    QCOMPARE(readAll(earlier), QByteArray("earlier export"));
    // QDir::Hidden also counts dot-files, so the two files are exactly the one standing in for the
    // folder and the earlier export; no temporary file is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A disk with room for a few kilobytes only: a small file system mounted for
// the test (the system's administrator may mount one; otherwise the case is
// left out).
void TestCsvTransfer::exportToAFullDiskSaysSo() {
    QTemporaryDir dir;
    const QString mount = dir.filePath("small");
    QVERIFY(QDir().mkpath(mount));
    // The tmpfs takes 8 KiB. Mounting needs privileges, and any non-zero exit skips the test.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=8k", "tmpfs", mount}) != 0)
        QSKIP("no small file system can be mounted here");
    // The guard unmounts on every way out, including the early return of a failed QVERIFY. It is
    // declared after dir, so it runs before the directory is removed.
    auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mount}); });
    TestDb db;
    // A recursive CTE inserts 1000 customers. Their names alone are 36 bytes each in UTF-8, so the
    // file would need 36,000 bytes, far past 8 KiB.
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO t_c (cname1, cname2, ckana) SELECT '山田', '山田太郎', 'ヤマダタロウ' FROM n");
    const QString path = mount + "/顧客.csv";
    const CsvExportResult out = exportCsv(db.dm()->FDConnection1.database(), CsvKind::Customers,
                                          CsvEncoding::Utf8Bom, path);
    QVERIFY(!out.ok());
    QVERIFY2(out.error.contains("ディスクの空きが足りないため") &&
                 out.error.contains("作っていません"),
             qPrintable(out.error));
    // Nothing, not even a partial or hidden file, is left on the full disk.
    QCOMPARE(QDir(mount).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The results of a month of visits (every state, kind of bath, team, time
// and reason) leave in the visits' file and come back through the results
// import onto visits whose results were cleared and whose plan changed
// meanwhile: every result is as it was, the plan and the expansion's mark
// as they are now.
void TestCsvTransfer::resultsGoOutWithTheVisitsAndComeBack_data() {
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<QString>("note");
    // The UTF-8 note starts with = and carries an emoji, doubled quotes and a comma. The Shift_JIS
    // note starts with @ and uses ー, ～ and ①, which that export must carry.
    QTest::newRow("UTF-8") << CsvEncoding::Utf8Bom << QStringLiteral("=湯温😀\"\",高め");
    QTest::newRow("Shift_JIS") << CsvEncoding::ShiftJis << QStringLiteral("@湯温ー～①,高め");
}

void TestCsvTransfer::resultsGoOutWithTheVisitsAndComeBack() {
    QFETCH(CsvEncoding, encoding);
    QFETCH(QString, note);
    // Today is fixed at the 31st, 18:00, so every January visit lies in the past, since results
    // for later visits are refused.
    setCurrentDateTime(QDateTime(QDate(2027, 1, 31), QTime(18, 0)));
    TestDb db;
    QTemporaryDir dir;
    const int cid = db.addCustomer("山田", "山田太郎");
    db.exec("INSERT INTO t_w (wid, cid) VALUES (5, ?)", {cid});
    // 24 visits on January 1 to 24, with car, hour and minute cycling. For example, i = 13 gives
    // car 2 at 11:05.
    for (int i = 0; i < 24; ++i) {
        const int sid =
            db.addVisit(QDate(2027, 1, 1 + i), cid, 1 + i % 3, 1, 8 + i % 10, 5 * i % 60);
        // States cycle 0, 1, 2. Only state 2 gets a reason, advancing every three visits; i = 17
        // gives (17 / 3) % 6 = 5.
        const int state = i % 3;
        const QVariant reason = state == 2 ? QVariant((i / 3) % 6) : QVariant();
        // The start time is null when i % 4 == 0 and the end time when i % 5 == 0. The cancel
        // note, cut to 20 characters, is set for reason 5 or when i is a multiple of 7. Odd visits
        // get a result note, weekly link 5, and a mark of 1 when i % 4 == 1.
        db.exec("UPDATE t_s SET sstate = ?, sbath = ?, steam = ?, srfrom = ?, srto = ?, "
                "scancel = ?, scnote = ?, srnote = ?, swid = ?, swdate = sdate, shand = ? "
                "WHERE sid = ?",
                {state, i % 2, (i / 2) % 2, i % 4 ? QVariant(540 + i) : QVariant(),
                 i % 5 ? QVariant(600 + i) : QVariant(), reason,
                 reason.toInt() == 5 || i % 7 == 0 ? QVariant(note.left(20)) : QVariant(),
                 i % 2 ? QVariant(note + QString::number(i)) : QVariant(),
                 i % 2 ? QVariant(5) : QVariant(), i % 2 ? QVariant(int(i % 4 == 1)) : QVariant(),
                 sid});
    }
    const QString path = dir.filePath("訪問予定.csv");
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const CsvExportResult out =
        exportCsv(sql, CsvKind::Visits, encoding, path, QDate(2027, 1, 1), QDate(2027, 1, 31));
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.rows, 24);
    const CsvRows written = parseCsv(readAll(path), encoding);
    QVERIFY2(written.ok(), qPrintable(written.error));
    // The result columns start at index 13, after the plan's thirteen columns.
    QCOMPARE(written.rows.at(0).mid(13),
             (QStringList{"状態", "入浴区分", "訪問者", "実績開始", "実績終了", "中止理由",
                          "その他の中止理由", "実績メモ"}));
    // Codes go out as their names.
    QCOMPARE(written.rows.at(3).mid(13, 3), (QStringList{"中止", "全身浴", "介護職員のみ"}));

    // The plan changes after the export: every visit gets car 4 and a new note. The import must
    // leave these as they now are.
    db.exec("UPDATE t_s SET carid = 4, setc2 = '変更後'");
    // The expected rows pair the exported results with the changed plan.
    const QList<QVariantList> expected = rowsOf(db, "t_s", "sid");
    // All results are cleared, so only the import can bring them back.
    db.exec("UPDATE t_s SET sstate = 0, sbath = 0, steam = 0, srfrom = NULL, srto = NULL, "
            "scancel = NULL, scnote = NULL, srnote = NULL");
    // The visits' file is read as a results file: only its result columns are taken, matched by
    // visit number.
    CsvImport import = checkCsvImport(sql, CsvKind::Results, readAll(path), encoding);
    QVERIFY2(import.ok(), qPrintable(import.problemText() + import.fileError));
    // All 24 rows meet an existing visit, so they are changes and none are adds.
    QCOMPARE(import.changes, 24);
    QCOMPARE(import.adds, 0);
    QString error;
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    QCOMPARE(rowsOf(db, "t_s", "sid"), expected);

    // The results file of its own reads back the same.
    const QString results = dir.filePath("実績.csv");
    // The results kind exports the same January range.
    QVERIFY(
        exportCsv(sql, CsvKind::Results, encoding, results, QDate(2027, 1, 1), QDate(2027, 1, 31))
            .ok());
    db.exec("UPDATE t_s SET sstate = 0, sbath = 0, steam = 0, srfrom = NULL, srto = NULL, "
            "scancel = NULL, scnote = NULL, srnote = NULL");
    import = checkCsvImport(sql, CsvKind::Results, readAll(results), encoding);
    QVERIFY2(import.ok(), qPrintable(import.problemText() + import.fileError));
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    QCOMPARE(rowsOf(db, "t_s", "sid"), expected);
}

// One row of a results file against a small month: the visit it meets (by
// number, else by date, customer and start), what it leaves stored, or why
// it is refused with nothing written. Today is 2027-01-20.
void TestCsvTransfer::aResultMeetsItsVisitOrIsRefused_data() {
    // %A, %B: visits' numbers (%D: one cancelled for the weather); %C: the customer's
    QTest::addColumn<QString>("file");
    // Empty means the row is taken; otherwise the text must contain this piece, with placeholders
    // filled.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("stored"); // visit A's result and mark after the import
    // Identifies the visit by its number.
    const QString byNumber = "予定番号,状態,入浴区分,訪問者,実績開始,実績終了,中止理由,"
                             "その他の中止理由,実績メモ\n";
    // Identifies the visit by date, customer and start time.
    const QString byStart = "日付,顧客番号,開始時,開始分,状態,中止理由,その他の中止理由\n";
    // Visit A as set up: state, bath and team 0, no times, reason or notes, weekly link 5 and mark
    // 0. The visit on the 25th is %L.
    const QString untouched = "0|0|0|-|-|-|-|-|5|0";
    // 実施 gives 1, 部分浴・清拭 gives bath 1 and 介護職員のみ gives team 1. The times 545 and 600 are minutes,
    // 9:05 to 10:00.
    QTest::newRow("by number, codes as names")
        << byNumber + "%A,実施,部分浴・清拭,介護職員のみ,545,600,,,良好\n"
        << ""
        << "1|1|1|545|600|-|-|良好|5|0";
    // Codes may be given as numbers; reason 5 comes with its own text.
    QTest::newRow("by number, codes as numbers, the other reason")
        << byNumber + "%A,2,0,0,,,5,家族が不在,\n"
        << ""
        << "2|0|0|-|-|5|家族が不在|-|5|0";
    // A slashed date without leading zeros is accepted. 体調不良 is stored as reason 0.
    QTest::newRow("by date, customer and start") << byStart + "2027/1/5,%C,9,0,中止,体調不良,\n"
                                                 << ""
                                                 << "2|0|0|-|-|0|-|-|5|0";
    // Only the note column is present, so A's other results stay as they were.
    QTest::newRow("a file of few columns keeps the rest")
        << "予定番号,実績メモ\n%A,\"メモ, だけ\"\n"
        << ""
        << "0|0|0|-|-|-|-|メモ, だけ|5|0";
    // The plan columns differ from A's plan (car 3, 90 minutes, another note) but are ignored;
    // only the state is taken, and the plan fingerprint must not move.
    QTest::newRow("a visits' file whose plan says otherwise changes no plan")
        << "予定番号,日付,顧客番号,車両番号,開始時,開始分,サービス提供時間,備考,状態\n"
           "%A,2027-01-05,%C,3,9,0,90,別の備考,実施\n"
        << ""
        << "1|0|0|-|-|-|-|-|5|0";
    // NUL and ESC are removed and CRLF becomes a space; the printable [0m stays.
    QTest::newRow("NUL, ESC and a line break in the note")
        << byNumber +
               QStringLiteral("%A,実施,,,,,,,\"良%1好%2[0m\r\n次\"\n").arg(QChar(0), QChar(0x1b))
        << ""
        << "1|0|0|-|-|-|-|良好[0m 次|5|0";
    // A row about another visit leaves A as set up. 未入力 for the later visit records no result, so
    // it is taken although that visit lies after today.
    QTest::newRow("a later visit left 未入力") << "予定番号,状態,実績メモ\n%L,未入力,予定どおり\n"
                                               << "" << untouched;
    // A row is checked with what it leaves stored.
    QTest::newRow("中止 of a visit whose reason is stored")
        << "予定番号,状態\n%D,中止\n" << "" << untouched;
    // その他 needs its text, and D has none stored.
    QTest::newRow("その他 of a visit whose text is not stored")
        << "予定番号,中止理由\n%D,その他\n" << "「その他の中止理由」を入力してください。"
        << untouched;
    QTest::newRow("a number that is no visit")
        << byNumber + "999,実施,,,,,,,\n"
        << "「予定番号」999 の予定がありません。" << untouched;
    // The number matches, but the row's date differs from the visit's, and both dates are named.
    QTest::newRow("a number whose visit is another day")
        << "予定番号,日付,状態\n%A,2027-01-06,実施\n"
        << "「予定番号」%A の予定の「日付」は 2027/01/05 です（この行では 2027/01/06）。"
        << untouched;
    // No visit starts at 9:05 on the 5th.
    QTest::newRow("no visit at that start")
        << byStart + "2027-01-05,%C,9,5,実施,,\n"
        << "日付 2027/01/05、顧客番号 %C、開始 9:05 の予定がありません。" << untouched;
    // B and the car-2 visit both start at 10:00 on the 5th, so the start picks neither.
    QTest::newRow("two visits at that start")
        << byStart + "2027-01-05,%C,10,0,実施,,\n"
        << "日付 2027/01/05、顧客番号 %C、開始 10:00 の予定が 2件あります。" << untouched;
    QTest::newRow("neither number nor start") << "日付,顧客番号,状態\n2027-01-05,%C,実施\n"
                                              << "どの予定の実績か分かりません。" << untouched;
    QTest::newRow("the same visit twice")
        << byStart + "2027-01-05,%C,9,0,実施,,\n2027-01-05,%C,9,0,中止,天候,\n"
        << "3行目：同じ予定（「予定番号」%A）の行が、この行より前にもあります。" << untouched;
    QTest::newRow("中止 without its reason") << byNumber + "%A,中止,,,,,,,\n"
                                             << "「中止理由」を入力してください。" << untouched;
    QTest::newRow("その他 without its text")
        << byNumber + "%A,中止,,,,,その他,,\n"
        << "「その他の中止理由」を入力してください。" << untouched;
    // 590 minutes is before 600.
    QTest::newRow("the end before the start")
        << byNumber + "%A,実施,,,600,590,,,\n"
        << "「実績終了」は「実績開始」より後にしてください。" << untouched;
    // The 25th is after today, the 20th.
    QTest::newRow("a result for a later visit")
        << "予定番号,状態\n%L,実施\n"
        << "日付（2027/01/25）の予定はまだ先なので" << untouched;
    QTest::newRow("a state past the codes") << byNumber + "%A,3,,,,,,,\n"
                                            << "「状態」には 0 から 2 までの整数" << untouched;
    QTest::newRow("a state of no name")
        << byNumber + "%A,済,,,,,,,\n"
        << "「状態」の「済」は「未入力」「実施」「中止」のどれでもありません。" << untouched;
    // 99999999999 is past 32 bits and is refused by range instead of wrapping.
    QTest::newRow("a time past 32 bits") << byNumber + "%A,実施,,,99999999999,,,,\n"
                                         << "「実績開始」には 0 から 1440 までの整数" << untouched;
    QTest::newRow("a lone minus") << byNumber + "%A,実施,,,-,,,,\n"
                                  << "「実績開始」の「-」は整数ではありません。" << untouched;
    // The message lists the reason names the row may use.
    QTest::newRow("an emoji for a reason")
        << byNumber + "%A,中止,,,,,😀,,\n"
        << "「中止理由」の「😀」は「体調不良」「入院」" << untouched;
    // 51 characters, one past the 50 the note takes.
    QTest::newRow("a note too long")
        << byNumber + "%A,実施,,,,,,," + QString(51, QChar(u'長')) + "\n"
        << "「実績メモ」に入力できるのは50文字までです" << untouched;
    // Only plan columns are present, so this is not a results file.
    QTest::newRow("a file with no result's column")
        << "予定番号,日付\n%A,2027-01-05\n"
        << "このファイルは実績のCSVではありません" << untouched;
}

void TestCsvTransfer::aResultMeetsItsVisitOrIsRefused() {
    QFETCH(QString, file);
    QFETCH(QString, problem);
    QFETCH(QString, stored);
    setCurrentDateTime(QDateTime(QDate(2027, 1, 20), QTime(18, 0)));
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    db.exec("INSERT INTO t_w (wid, cid) VALUES (5, ?)", {cid});
    const int a = db.addVisit(QDate(2027, 1, 5), cid, 1, 1, 9, 0);
    // Visit A belongs to weekly pattern 5 with mark 0. The last two fields of stored show them, so
    // every import must keep this link.
    db.exec("UPDATE t_s SET swid = 5, swdate = sdate, shand = 0 WHERE sid = ?", {a});
    const int b = db.addVisit(QDate(2027, 1, 5), cid, 1, 1, 10, 0);
    // A second visit at 10:00 on the 5th, on car 2, makes that start ambiguous together with B.
    db.addVisit(QDate(2027, 1, 5), cid, 2, 1, 10, 0);
    const int later = db.addVisit(QDate(2027, 1, 25), cid, 1, 1, 9, 0);
    const int cancelled = db.addVisit(QDate(2027, 1, 7), cid, 1, 1, 9, 0);
    // Visit D stores reason 4.
    db.exec("UPDATE t_s SET sstate = 1, scancel = 4 WHERE sid = ?", {cancelled});
    // text is taken by value, so each call fills its own copy of the file or message.
    auto filled = [&](QString text) {
        return text.replace("%A", QString::number(a))
            .replace("%D", QString::number(cancelled))
            .replace("%B", QString::number(b))
            .replace("%L", QString::number(later))
            .replace("%C", QString::number(cid));
    };
    const QList<QVariantList> before = rowsOf(db, "t_s", "sid");
    // Joins every plan column of every visit, nulls as -, so any change to any plan gives a
    // different string. The result columns are left out.
    static const QString kPlans = "SELECT sid || sdate || cid || carid || nid || ss1 || ss2 || "
                                  "sss || coalesce(setc1, '-') || coalesce(setc2, '-') || "
                                  "coalesce(CAST(swid AS TEXT), '-') || coalesce(swdate, '-') "
                                  "FROM t_s ORDER BY sid";
    const QString plans = db.joined(kPlans);
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    CsvImport import =
        checkCsvImport(sql, CsvKind::Results, filled(file).toUtf8(), CsvEncoding::Utf8Bom);
    QString error;
    if (problem.isEmpty()) {
        QVERIFY2(import.ok(), qPrintable(import.problemText()));
        QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    } else {
        QVERIFY(!import.ok());
        const QString text = import.problemText();
        QVERIFY2(text.contains(filled(problem)), qPrintable(text));
        if (import.fileError.isEmpty() && !problem.startsWith("3行目"))
            QVERIFY2(text.startsWith(QStringLiteral("2行目：")), qPrintable(text));
        QVERIFY(!applyCsvImport(sql, import, &error));
        QVERIFY(error.contains("何も書き込んでいません"));
        QCOMPARE(rowsOf(db, "t_s", "sid"), before);
    }
    QStringList shown;
    // Visit A's results, weekly link and mark joined with |. CAST turns numbers into text so
    // coalesce can show a null as -.
    for (const char *c : {"sstate", "sbath", "steam", "srfrom", "srto", "scancel", "scnote",
                          "srnote", "swid", "shand"})
        shown << QStringLiteral("coalesce(CAST(%1 AS TEXT), '-')").arg(QLatin1String(c));
    QCOMPARE(db.scalar("SELECT " + shown.join(" || '|' || ") + " FROM t_s WHERE sid = ?", {a})
                 .toString(),
             stored);
    // The plan of every visit stays as it was.
    QCOMPARE(db.joined(kPlans), plans);
}

// A file of good rows and one refused row writes nothing: the check names the
// row, and so does the writing when the database changed meanwhile.
void TestCsvTransfer::oneRefusedResultKeepsTheWholeFileOut() {
    setCurrentDateTime(QDateTime(QDate(2027, 1, 20), QTime(18, 0)));
    TestDb db;
    const int cid = db.addCustomer("山田", "山田太郎");
    QList<int> sids;
    // Three visits on January 1 to 3, all before today, the 20th.
    for (int d = 1; d <= 3; ++d)
        sids << db.addVisit(QDate(2027, 1, d), cid);
    const QList<QVariantList> before = rowsOf(db, "t_s", "sid");
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const QByteArray file = QStringLiteral("予定番号,状態,中止理由\n%1,実施,\n%2,中止,\n%3,実施,\n")
                                .arg(sids.at(0))
                                .arg(sids.at(1))
                                .arg(sids.at(2))
                                .toUtf8();
    CsvImport import = checkCsvImport(sql, CsvKind::Results, file, CsvEncoding::Utf8Bom);
    QVERIFY(!import.ok());
    // The whole report is that one line: the good lines add nothing to it.
    QCOMPARE(import.problemText(), QStringLiteral("3行目：「中止理由」を入力してください。"));
    QString error;
    QVERIFY(!applyCsvImport(sql, import, &error));
    QCOMPARE(rowsOf(db, "t_s", "sid"), before);

    // Checked when the file was fine; by the time it is written another
    // desk moved a visit to a later day: the writing refuses it, naming it.
    const QByteArray good = QStringLiteral("予定番号,状態\n%1,実施\n%2,実施\n")
                                .arg(sids.at(0))
                                .arg(sids.at(1))
                                .toUtf8();
    import = checkCsvImport(sql, CsvKind::Results, good, CsvEncoding::Utf8Bom);
    QVERIFY2(import.ok(), qPrintable(import.problemText()));
    // Between the check and the writing, the second visit moves to 1 February, after today.
    db.exec("UPDATE t_s SET sdate = '2027-02-01' WHERE sid = ?", {sids.at(1)});
    const QList<QVariantList> moved = rowsOf(db, "t_s", "sid");
    // The writing checks again and refuses the whole file, so the first visit's result is not
    // stored either.
    QVERIFY(!applyCsvImport(sql, import, &error));
    QVERIFY2(error.contains("3行目：日付（2027/02/01）の予定はまだ先なので") &&
                 error.contains("何も書き込んでいません"),
             qPrintable(error));
    // The only change is the one the test made itself.
    QCOMPARE(rowsOf(db, "t_s", "sid"), moved);
}

KEPO_TEST_GUILESS_MAIN(TestCsvTransfer)
namespace {

// The text columns of the customer's card, with their captions and widths.
struct CardText {
    // Name of the t_c column, pasted into the SQL of the tests below.
    const char *column;
    // The column's caption in the CSV header and in error messages.
    const char *caption;
    // The most characters the column takes (41 characters of 住所1 are refused). The round trip cuts
    // pieces to it, and 1000 marks the one multi-line column.
    int width;
};
// Fourteen text columns. Each becomes a row of the Shift_JIS refusal test and a part of the
// round-trip insert.
const CardText kCardTexts[] = {
    {"cadd1", "住所1", 40},
    {"cadd2", "住所2", 40},
    {"ctel", "電話番号", 20},
    {"cemname", "緊急連絡先氏名", 20},
    {"cemrel", "緊急連絡先続柄", 10},
    {"cemtel", "緊急連絡先電話番号", 20},
    {"cpark", "駐車場所", 100},
    {"cbath", "浴槽の設置場所・搬入経路", 200},
    {"cwater", "給排水", 200},
    {"ccaution", "注意事項", 1000},
    {"ccmoffice", "ケアマネジャー事業所", 40},
    {"ccmname", "ケアマネジャー担当者", 20},
    {"ccmtel", "ケアマネジャー電話番号", 20},
    {"ccmfax", "ケアマネジャーFAX番号", 20},
};

} // namespace

void TestCsvTransfer::theCustomersCardGoesOutAndComesBack_data() {
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<QStringList>("pieces"); // each at most 10 characters or all BMP
    // Formula starts, quotes, emoji, spaces at both ends, wide letters, and kanji such as 﨑 and 髙
    // next to ① and ㈱.
    QTest::newRow("UTF-8: quotes, commas, formulas, emoji")
        << CsvEncoding::Utf8Bom
        << QStringList{QStringLiteral("\"門\",裏"), QStringLiteral("=cmd|'!A0"),
                       QStringLiteral("🛁😀👨‍👩‍👧"), QStringLiteral(" 空白 "),
                       QStringLiteral("+81-3-00"), QStringLiteral("-"),
                       QStringLiteral("@SUM(A1)"), QStringLiteral("'=印"),
                       QStringLiteral("Ａ１＿〜"), QStringLiteral("﨑髙①㈱")};
    // Every character of code page 932, twenty to a piece.
    const QString all = everythingCp932Holds();
    QStringList chunks;
    for (qsizetype i = 0; i < all.size(); i += 20)
        chunks << all.mid(i, 20);
    QTest::newRow("Shift_JIS: everything it holds") << CsvEncoding::ShiftJis << chunks;
}

// Every column of the customer's card goes out to a CSV file and comes back
// as it was: texts at their widths (empty and missing kept apart), the
// precautions with their line breaks, postcodes, positions to the last
// digit, on both stores and in both encodings.
void TestCsvTransfer::theCustomersCardGoesOutAndComesBack() {
    QFETCH(CsvEncoding, encoding);
    QFETCH(QStringList, pieces);
    TestDb db;
    QTemporaryDir dir;
    const qsizetype n = pieces.size();
    QStringList columns;
    for (const CardText &t : kCardTexts)
        columns << t.column;
    // Six fixed columns followed by one placeholder per card text, all bound in order.
    const QString insert =
        QString("INSERT INTO t_c (cid, cname1, cname2, czip, clat, clng, %1) VALUES (?,?,?,?,?,?%2)")
            .arg(columns.join(','), QString(",?").repeated(columns.size()));
    db.exec("BEGIN");
    for (qsizetype i = 0; i < n; ++i) {
        // Keys start at 5, so they do not begin at 1.
        QVariantList values{int(5 + i), QStringLiteral("顧客"), QStringLiteral("顧客%1").arg(i)};
        // Postcodes cycle through null, empty and a ddd-dddd code derived from i; i = 6 gives
        // 006-7514, since 6 * 7919 = 47514.
        values << (i % 4 == 0   ? QVariant()
                   : i % 4 == 1 ? QVariant(QStringLiteral(""))
                                : QVariant(QStringLiteral("%1-%2")
                                               .arg(i % 1000, 3, 10, QLatin1Char('0'))
                                               .arg((i * 7919) % 10000, 4, 10, QLatin1Char('0'))));
        // Every fifth row has no position. Rows 1 and 2 take the extreme corners. The others get
        // -90 + (i * 3719 % 17900) / 100, plus a third on odd rows, and a longitude lowered by
        // billionths. i = 3 gives 21.57 + 1/3 and 139.767124997, testing the last digits.
        if (i % 5 == 0) {
            values << QVariant() << QVariant();
        } else if (i == 1) {
            values << -90.0 << 180.0;
        } else if (i == 2) {
            values << 90.0 << -180.0;
        } else {
            values << -90.0 + double((i * 3719) % 17900) / 100.0 + 1.0 / 3.0 * double(i % 2)
                   << 139.767125 - double(i % 300) * 0.000000001;
        }
        // For text j of row i, (i + j) % 11 picks null (0), empty (1) or a piece, so every column
        // sees nulls and empty strings.
        for (qsizetype j = 0; j < qsizetype(std::size(kCardTexts)); ++j) {
            const CardText &t = kCardTexts[j];
            if ((i + j) % 11 == 0) {
                values << QVariant();
            } else if ((i + j) % 11 == 1) {
                values << QStringLiteral("");
            } else if (t.width == 1000) {
                // As many pieces as fit, a line each.
                QString lines = pieces.at((i + j) % n);
                // A line is added only while 21 more units fit, a break plus a piece of at most
                // twenty, so the text never passes 1000.
                for (qsizetype k = 1; lines.size() + 21 <= t.width; ++k)
                    lines += QLatin1Char('\n') + pieces.at((i + j + k) % n);
                values << lines;
            } else {
                values << pieces.at((i + j) % n).left(t.width);
            }
        }
        db.exec(insert, values);
    }
    db.exec("COMMIT");
    // Proves that the multi-line text really came close to its 1000 limit.
    QVERIFY(db.scalar("SELECT max(length(ccaution)) FROM t_c").toInt() > 900);
    const QList<QVariantList> customers = rowsOf(db, "t_c", "cid");
    const QString file = dir.filePath("顧客情報.csv");
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const CsvExportResult out = exportCsv(sql, CsvKind::Customers, encoding, file);
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.rows, int(n));
    // The header names every column of the card by its caption.
    const CsvRows rows = parseCsv(readAll(file), encoding);
    QVERIFY(!rows.rows.isEmpty());
    // The postcode and the position columns are in the header too.
    for (const char *caption : {"郵便番号", "緯度", "経度"})
        QVERIFY2(rows.rows.first().contains(QString::fromUtf8(caption)), caption);
    for (const CardText &t : kCardTexts)
        QVERIFY2(rows.rows.first().contains(QString::fromUtf8(t.caption)), t.caption);

    db.exec("DELETE FROM t_c");
    CsvImport import = checkCsvImport(sql, CsvKind::Customers, readAll(file), encoding);
    QVERIFY2(import.ok(), qPrintable(import.problemText()));
    QCOMPARE(import.adds, int(n));
    QString error;
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    // Every card column must come back exactly, with nulls and empty strings still apart.
    QCOMPARE(rowsOf(db, "t_c", "cid"), customers);
}

void TestCsvTransfer::aCardCharacterShiftJisCannotHoldIsNamed_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("caption");
    for (const CardText &t : kCardTexts)
        QTest::newRow(t.column) << QString(t.column) << QString::fromUtf8(t.caption);
}

// A card's text Shift_JIS cannot hold stops the export, naming the row of
// the file and the column's caption; no file is left behind.
void TestCsvTransfer::aCardCharacterShiftJisCannotHoldIsNamed() {
    QFETCH(QString, column);
    QFETCH(QString, caption);
    TestDb db;
    QTemporaryDir dir;
    db.addCustomer("青木", "青木一郎");
    const int b = db.addCustomer("井上", "井上二郎");
    db.addCustomer("上田", "上田三郎");
    db.exec(QString("UPDATE t_c SET %1 = '門の前' ").arg(column));
    db.exec(QString("UPDATE t_c SET %1 = '笑顔😀' WHERE cid = ?").arg(column), {b});
    const QString path = dir.filePath("out.csv");
    const CsvExportResult out =
        exportCsv(db.dm()->FDConnection1.database(), CsvKind::Customers, CsvEncoding::ShiftJis,
                  path);
    QVERIFY(!out.ok());
    const QString message = QString("3行目の「%1」に、Shift_JISで書けない文字「😀」").arg(caption);
    QVERIFY2(out.error.contains(message), qPrintable(out.error));
    QVERIFY(out.error.contains("CSVファイルは作っていません"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestCsvTransfer::aCardFromElsewhereKeepsTheCardsRules_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("problem"); // empty: taken
    // Customer 2's czip|clat|clng|cadd1|ccaution after the import.
    QTest::addColumn<QString>("stored");
    // A rule of two columns is the store's: the row is named when written.
    QTest::addColumn<bool>("whenWritten");
    const QString both = "「緯度」と「経度」は、両方とも入れるか両方とも空にしてください。";
    // Seven digits without the hyphen are refused.
    QTest::newRow("a postcode without its hyphen")
        << ",山田,山田太郎,1000001,,,,"
        << "「郵便番号」の「1000001」は郵便番号（123-4567 の形）ではありません。" << "" << false;
    // Wide digits are refused, not converted.
    QTest::newRow("a postcode in wide digits")
        << ",山田,山田太郎,１００-０００１,,,,"
        << "「郵便番号」の「１００-０００１」は郵便番号（123-4567 の形）ではありません。" << "" << false;
    QTest::newRow("a latitude past the pole") << ",山田,山田太郎,,90.5,139.7,,"
                                              << "「緯度」には -90 から 90 までの数を入れてください。"
                                              << "" << false;
    QTest::newRow("a longitude of -200") << ",山田,山田太郎,,35.6,-200,,"
                                         << "「経度」には -180 から 180 までの数を入れてください。"
                                         << "" << false;
    QTest::newRow("a latitude in words") << ",山田,山田太郎,,北緯35度,139.7,,"
                                         << "「緯度」の「北緯35度」は数値ではありません。" << "" << false;
    QTest::newRow("a latitude without its longitude") << ",山田,山田太郎,,35.6,,," << both << "" << true;
    QTest::newRow("a longitude without its latitude") << ",山田,山田太郎,,,139.7,," << both << "" << true;
    // 41 characters, one past 40.
    QTest::newRow("an address of 41 characters")
        << ",山田,山田太郎,,,," + QString(41, QChar(u'町')) + ","
        << "「住所1」に入力できるのは40文字までです" << "" << false;
    // The precautions keep their lines, each break one LF; the address is one line.
    QTest::newRow("precautions of three lines, an address of two")
        << ",山田,山田太郎, 100-0001 ,35.681236,139.767125,\"東京都\r\n千代田区\",\"階段\r\n"
           "血圧\r玄関\"" << ""
        << "100-0001|35.681236|139.767125|東京都 千代田区|階段\n血圧\n玄関" << false;
    // A quoted empty postcode is stored as empty, not null: the query shows a null as -, and the
    // expected string starts with an empty field.
    QTest::newRow("an empty postcode stays empty") << ",山田,山田太郎,\"\",,,," << ""
                                                   << "||||" << false;
}

// A customer's card written by another program keeps the card's rules: each
// breach is named with its row and nothing is written.
void TestCsvTransfer::aCardFromElsewhereKeepsTheCardsRules() {
    QFETCH(QString, row);
    QFETCH(QString, problem);
    QFETCH(QString, stored);
    QFETCH(bool, whenWritten);
    TestDb db;
    // Customer 1 exists, so the row without a number becomes customer 2.
    db.addCustomer("既存", "既存の顧客");
    const QString header = "顧客番号,顧客名略称,顧客名,郵便番号,緯度,経度,住所1,注意事項";
    const QByteArray file = (header + "\r\n" + row + "\r\n").toUtf8();
    QSqlDatabase sql = db.dm()->FDConnection1.database();
    const QList<QVariantList> before = rowsOf(db, "t_c", "cid");
    CsvImport import = checkCsvImport(sql, CsvKind::Customers, file, CsvEncoding::Utf8Bom);
    QString error;
    if (!problem.isEmpty()) {
        // A problem in one column fails the check. The two-column problem passes the check and
        // fails only when written.
        QCOMPARE(import.ok(), whenWritten);
        if (whenWritten) {
            QVERIFY(!applyCsvImport(sql, import, &error));
            QVERIFY2(error.contains("2行目：" + problem), qPrintable(error));
        } else {
            QVERIFY2(import.problemText().startsWith("2行目：" + problem),
                     qPrintable(import.problemText()));
            QVERIFY(!applyCsvImport(sql, import, &error));
        }
        QCOMPARE(rowsOf(db, "t_c", "cid"), before);
        return;
    }
    QVERIFY2(import.ok(), qPrintable(import.problemText()));
    QVERIFY2(applyCsvImport(sql, import, &error), qPrintable(error));
    // clat || '' turns the stored number into text, so every digit written in the file must have
    // been kept.
    QCOMPARE(db.scalar("SELECT coalesce(czip, '-') || '|' || coalesce(clat || '', '') || '|' || "
                       "coalesce(clng || '', '') || '|' || coalesce(cadd1, '') || '|' || "
                       "coalesce(ccaution, '') FROM t_c WHERE cid = 2")
                 .toString(),
             stored);
}

#include "tst_csvtransfer.moc"
