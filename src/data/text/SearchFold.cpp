/*
 * Folds texts so that a typed search matches however the office wrote a name, joins a row's folded
 * texts into one key, and labels customers in lists.
 */
#include "SearchFold.h"

namespace kepo {

namespace {

// Hiragana ぁ..ゖ and the iteration marks ゝゞ sit 0x60 below their katakana.
bool isFoldableHiragana(char16_t c) {
    return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E;
}

} // namespace

QString searchFold(const QString &text) {
    const QString normal = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString out;
    out.reserve(normal.size());
    for (const QChar ch : normal) {
        const char16_t c = ch.unicode();
        if (ch.isSpace())
            continue;
        // Adding 0x60 moves hiragana to katakana: た (0x305F) becomes タ (0x30BF).
        out.append(isFoldableHiragana(c) ? QChar(char16_t(c + 0x60)) : ch);
    }
    return out;
}

QString searchKey(const QStringList &texts) {
    QString key;
    for (const QString &t : texts) {
        key += searchFold(t);
        // searchFold drops all whitespace, so a folded search text never contains this separator.
        key += QLatin1Char('\n');
    }
    return key;
}

QString customerEntry(int cid, const QString &cname1, const QString &cname2) {
    return QStringLiteral("%1 %2 %3").arg(QString::number(cid), cname1, cname2);
}

} // namespace kepo
