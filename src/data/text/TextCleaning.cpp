/*
 * Strips characters from a text that show nothing when read: controls, direction marks, stray
 * surrogates and byte-order marks. cleanedText turns line breaks and other whitespace controls
 * into a single space each. cleanedLines keeps breaks as '\n' and folds CR LF into one. Both
 * report through changed whether anything differs, and return the input itself when nothing does.
 */
#include "TextCleaning.h"

namespace kepo {

namespace {

// Tabs and line or page breaks become a space rather than vanishing, so the words they separated
// stay apart.
bool becomesSpace(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

bool isRemoved(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) // C0 and C1 controls, DEL
        return true;
    return c == 0x061C || c == 0x200E || c == 0x200F // direction marks
           || (c >= 0x202A && c <= 0x202E)           // embeddings and overrides
           || (c >= 0x2066 && c <= 0x2069)           // isolates
           || c == 0xFEFF                            // a byte-order mark inside the text
           || c == 0xFFFE || c == 0xFFFF;
}

} // namespace

namespace {

QString cleaned(const QString &text, bool *changed, bool keepLines) {
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    bool altered = false;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char32_t code = c.unicode();
        // A complete surrogate pair passes whole and is never tested against the lists.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            altered = true; // half of a character: nothing anyone can read
            continue;
        }
        // The CR is dropped and the following LF is handled on the next turn, so CR LF yields one
        // space or one break.
        if (code == U'\r' && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            altered = true; // CR LF is one line break
            continue;
        }
        // In line mode, CR, NEL and the Unicode line and paragraph separators become '\n', and
        // only a bare '\n' leaves altered unchanged. Vertical tab and form feed still become
        // spaces.
        if (keepLines && (code == U'\n' || code == U'\r' || code == 0x85 || code == 0x2028 ||
                          code == 0x2029)) {
            out += QLatin1Char('\n');
            altered = altered || code != U'\n';
        } else if (becomesSpace(code)) {
            out += QLatin1Char(' ');
            altered = true;
        } else if (!isRemoved(code)) {
            out += c;
        } else {
            altered = true;
        }
    }
    if (changed)
        *changed = altered;
    // When nothing changed, the input is returned as it stands. In text mode, "a\r\nb" gives "a b"
    // with changed set to true.
    return altered ? out : text;
}

} // namespace

QString cleanedText(const QString &text, bool *changed) {
    return cleaned(text, changed, false);
}

QString cleanedLines(const QString &text, bool *changed) {
    return cleaned(text, changed, true);
}

} // namespace kepo
