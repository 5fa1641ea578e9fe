/*
 * Tests two text helpers. kepo::searchFold must give equal keys for spellings that differ only in
 * script (hiragana or katakana), width, letter case, spaces or iteration mark, and different keys
 * where the meaning differs. kepo::compareJapanese must order a kana of an earlier sound first
 * whatever its script, put kana before kanji, and put a plain kana before its voiced one. Each
 * test method reads the rows of its _data twin through QFETCH.
 */
#include "TestPrograms.h"
#include "data/text/Collation.h"
#include "data/text/SearchFold.h"

#include <QTest>

class TestSearchFold : public QObject {
    Q_OBJECT
private slots:
    void sameFold_data();
    void sameFold();
    void differentFold_data();
    void differentFold();
    void japaneseOrder_data();
    void japaneseOrder();
};

// Two ways of writing the same thing fold alike.
void TestSearchFold::sameFold_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("hiragana and katakana") << u"きむら"_qs << u"キムラ"_qs;
    QTest::newRow("half-width katakana") << u"ｷﾑﾗ"_qs << u"キムラ"_qs;
    QTest::newRow("half-width voiced mark") << u"ﾔﾏﾀﾞ"_qs << u"やまだ"_qs;
    QTest::newRow("half-width semi-voiced mark") << u"ﾎﾟﾁ"_qs << u"ポチ"_qs;
    QTest::newRow("full-width digits") << u"１０５"_qs << u"105"_qs;
    QTest::newRow("full-width letters and case") << u"ＡＢｃ"_qs << u"abc"_qs;
    QTest::newRow("ideographic space dropped") << u"木村　花子"_qs << u"木村花子"_qs;
    QTest::newRow("half-width space dropped") << u"木村 花子"_qs << u"木村花子"_qs;
    // ゞ and ヾ are the voiced iteration marks of the two scripts, so they must fold alike, just as
    // the kana around them do.
    QTest::newRow("iteration mark") << u"すゞき"_qs << u"スヾキ"_qs;
    QTest::newRow("long vowel mark") << u"ｺｰﾋｰ"_qs << u"こーひー"_qs;
    QTest::newRow("small kana") << u"ぁっゃ"_qs << u"ァッャ"_qs;
    // Spaces are dropped, so a string holding only an ideographic space and a half-width space
    // folds to the same key as a null string.
    QTest::newRow("empty") << QString() << u"　 "_qs;
}

void TestSearchFold::sameFold() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    // The folded keys are compared directly, so every difference that survives folding makes the
    // row fail.
    QCOMPARE(kepo::searchFold(a), kepo::searchFold(b));
}

// What differs in meaning stays apart.
void TestSearchFold::differentFold_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("voiced and plain") << u"カ"_qs << u"ガ"_qs;
    QTest::newRow("kanji of the same reading") << u"木村"_qs << u"きむら"_qs;
    QTest::newRow("small and big kana") << u"ツ"_qs << u"ッ"_qs;
    // An emoji is compared with a null string here, so a fold that dropped characters it does not
    // know would make the two equal and fail this row.
    QTest::newRow("emoji kept") << u"😀"_qs << QString();
}

void TestSearchFold::differentFold() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QVERIFY(kepo::searchFold(a) != kepo::searchFold(b));
}

// The order the lists sort their columns in: the Japanese order, in which
// hiragana, katakana and half-width katakana sort together and kana before
// kanji, not the order of the character codes.
void TestSearchFold::japaneseOrder_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("katakana before hiragana of a later sound") << u"アオキ"_qs << u"いとう"_qs;
    QTest::newRow("half-width among full-width") << u"ｱｵｷ"_qs << u"イトウ"_qs;
    QTest::newRow("kana before kanji") << u"わたなべ"_qs << u"佐藤"_qs;
    // Voicing decides only after the plain kana are compared, so カキ comes before ガキ.
    QTest::newRow("plain before voiced") << u"カキ"_qs << u"ガキ"_qs;
}

void TestSearchFold::japaneseOrder() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Swapping the arguments must flip the sign, and a string must compare equal to itself, so the
    // order is consistent in both directions.
    QVERIFY(kepo::compareJapanese(before, after) < 0);
    QVERIFY(kepo::compareJapanese(after, before) > 0);
    QCOMPARE(kepo::compareJapanese(before, before), 0);
}

KEPO_TEST_GUILESS_MAIN(TestSearchFold)
#include "tst_searchfold.moc"
