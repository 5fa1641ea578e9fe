#include "FullWidth.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace kepo {

namespace {

constexpr char16_t kHalfVoiced = 0xFF9E;     // ﾞ
constexpr char16_t kHalfSemiVoiced = 0xFF9F; // ﾟ
constexpr char16_t kVoiced = 0x309B;         // ゛
constexpr char16_t kSemiVoiced = 0x309C;     // ゜

// Built once per transform: creating a transliterator parses its rules.
std::unique_ptr<icu::Transliterator> makeTransliterator(const char16_t *id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance(icu::UnicodeString(id), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
}

const icu::Transliterator *halfToFull() {
    static const std::unique_ptr<icu::Transliterator> t = makeTransliterator(u"Halfwidth-Fullwidth");
    return t.get();
}

const icu::Transliterator *hiraganaToKatakana() {
    static const std::unique_ptr<icu::Transliterator> t = makeTransliterator(u"Hiragana-Katakana");
    return t.get();
}

QString transliterate(const icu::Transliterator &t, const QString &text) {
    icu::UnicodeString u(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    t.transliterate(u);
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

// Whether the half-width mark at `i` joins the letter before it into one
// full-width letter (ｶﾞ → ガ, ﾊﾟ → パ).
bool marksLetterBefore(const icu::Transliterator &t, const QString &text, qsizetype i) {
    if (i == 0)
        return false;
    const QChar combining = text.at(i) == QChar(kHalfVoiced) ? QChar(0x3099) : QChar(0x309A);
    const QString letter = transliterate(t, text.mid(i - 1, 1)) + combining;
    return letter.normalized(QString::NormalizationForm_C).size() == 1;
}

} // namespace

QString ToFullWidth(const QString &text) {
    const icu::Transliterator *t = halfToFull();
    if (!t || text.isEmpty())
        return text;
    // The transliterator turns a lone half-width mark into a combining mark,
    // which would sit on the character before it; a lone mark stays a mark.
    QString in = text;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in.at(i).unicode();
        if ((c == kHalfVoiced || c == kHalfSemiVoiced) && !marksLetterBefore(*t, text, i))
            in[i] = QChar(c == kHalfVoiced ? kVoiced : kSemiVoiced);
    }
    return transliterate(*t, in);
}

QString readingAsKatakana(const QString &kana) {
    const icu::Transliterator *t = hiraganaToKatakana();
    return ToFullWidth(t ? transliterate(*t, kana) : kana);
}

} // namespace kepo
