/*
 * Checks kepo::ToFullWidth against a table of inputs and expected outputs. ASCII letters, digits
 * and symbols become their full-width forms and a space becomes the ideographic space. Half-width
 * katakana become full-width, and a following voiced or semi-voiced mark is folded into the letter
 * where that letter takes one. Full-width text, kanji and line breaks pass through unchanged.
 * convert runs each row of convert_data and also requires that the result is never longer than the
 * input. everyPrintableAscii sweeps the whole printable range against a fixed offset.
 */
#include "TestPrograms.h"
#include "data/text/FullWidth.h"

#include <QTest>

class TestFullWidth : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void everyPrintableAscii();
};

void TestFullWidth::convert_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    // A null input must give an empty result; QCOMPARE uses QString's ==, which treats null and
    // empty strings as equal.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letters and digit") << u"ab1"_qs << u"ａｂ１"_qs;
    QTest::newRow("space becomes ideographic space") << u"a b"_qs << u"ａ\u3000ｂ"_qs;
    QTest::newRow("symbols") << u"!\"#$%&'()*+,-./"_qs << u"！＂＃＄％＆＇（）＊＋，－．／"_qs;
    QTest::newRow("edges of the ASCII range") << u"!~"_qs << u"！～"_qs;
    QTest::newRow("backslash and brackets") << u"\\[]{}|^_`"_qs << u"＼［］｛｝｜＾＿｀"_qs;
    QTest::newRow("half-width katakana") << u"ｱｲｳｴｵﾝ"_qs << u"アイウエオン"_qs;
    // Each letter and its mark are two half-width characters that become one, so six characters in
    // give three out.
    QTest::newRow("voiced marks combine") << u"ｶﾞｷﾞｸﾞ"_qs << u"ガギグ"_qs;
    QTest::newRow("semi-voiced marks combine") << u"ﾊﾟﾋﾟﾌﾟ"_qs << u"パピプ"_qs;
    QTest::newRow("vu") << u"ｳﾞ"_qs << u"ヴ"_qs;
    QTest::newRow("reading of a name") << u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs << u"ヤマダ\u3000タロウ"_qs;
    QTest::newRow("lone voiced mark stays a spacing mark") << u"ﾞ"_qs << u"゛"_qs;
    QTest::newRow("mark after a letter that takes none") << u"ｱﾟ"_qs << u"ア゜"_qs;
    // Only the first mark combines with ｶ; the second has no letter left to join and stays a
    // spacing mark.
    QTest::newRow("second mark after a combined letter") << u"ｶﾞﾞ"_qs << u"ガ゛"_qs;
    QTest::newRow("half-width punctuation") << u"｢ｰ｣､｡"_qs << u"「ー」、。"_qs;
    QTest::newRow("full-width unchanged") << u"ＡＢ１あア漢字　"_qs << u"ＡＢ１あア漢字　"_qs;
    QTest::newRow("mixed") << u"山田ab ｶﾞ"_qs << u"山田ａｂ\u3000ガ"_qs;
    QTest::newRow("line break kept") << u"a\r\nb"_qs << u"ａ\r\nｂ"_qs;
}

void TestFullWidth::convert() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    const QString got = kepo::ToFullWidth(in);
    QCOMPARE(got, out);
    // A letter and its mark become one character, so the output can shrink but never grow: ｶﾞ has
    // two characters, ガ has one.
    QVERIFY(got.size() <= in.size());
}

// Every printable ASCII character maps to its full-width twin, in order.
void TestFullWidth::everyPrintableAscii() {
    // 0x21 '!' through 0x7E '~' are the 94 printable characters other than space, which maps to
    // U+3000 instead.
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        const QString got = kepo::ToFullWidth(QString(QChar(c)));
        // The full-width block keeps ASCII's order from U+FF01, so 'A' (0x41) maps to 0x41 - 0x21
        // + 0xFF01 = 0xFF21.
        QCOMPARE(got, QString(QChar(char16_t(c - 0x21 + 0xFF01))));
    }
}

KEPO_TEST_GUILESS_MAIN(TestFullWidth)
#include "tst_fullwidth.moc"
