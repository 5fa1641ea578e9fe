/*
 * Converts between a CSV field's text and the stored value of a catalogue column, in both
 * directions, choosing by the rule's kind. csvFieldValue trims and parses each kind, turns code
 * names, rule names and week digits into their numbers, and reports a refusal through `problem`.
 * csvFieldText writes those numbers back as names or digits. The two agree on the apostrophe mark:
 * csvFieldText puts one before a formula-like text and csvFieldValue takes one off, so the text
 * comes back unchanged.
 */
#include "CsvValues.h"

#include "data/store/CodeNames.h"
#include "data/text/TextCleaning.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace kepo {

namespace {

// A text a spreadsheet would take as a formula, behind any apostrophes.
const QRegularExpression &formulaLike() {
    // Matches any number of leading apostrophes followed by =, +, -, @, Tab or CR. So "'=A1"
    // matches as well as "=A1", and csvFieldText then writes "''=A1", which csvFieldValue reduces
    // to "'=A1" again.
    static const QRegularExpression re(QStringLiteral("^'*[=+\\-@\\t\\r]"));
    return re;
}

// Anything in neither form gives an invalid QDate. QDate itself also rejects a well-formed but
// impossible day such as 2016-02-30, which the caller then refuses.
QDate parseDate(const QString &text) {
    static const QRegularExpression ymd(QStringLiteral(
        "^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})(?: \\d{1,2}:\\d{2}:\\d{2})?$"));
    QRegularExpressionMatch m = ymd.match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The two-digit year goes through fullYear: "01/31/16 00:00:00" becomes 2016-01-31, and
    // "12/31/99" becomes 1999-12-31.
    m = mdy.match(text);
    if (m.hasMatch())
        return QDate(fullYear(m.captured(3).toInt()), m.captured(1).toInt(),
                     m.captured(2).toInt());
    return {};
}

// Indexed by the stored week-rule number 0, 1, 2, and shared by the WeekRule cases of both
// functions.
const QString kRuleNames[] = {QStringLiteral("毎週"), QStringLiteral("隔週"),
                              QStringLiteral("第n週")};

} // namespace

int fullYear(int twoDigits) {
    // 69 gives 1969, 68 gives 2068, and 0 gives 2000.
    return twoDigits >= 69 ? 1900 + twoDigits : 2000 + twoDigits;
}

QVariant csvFieldValue(const QString &field, const ColumnRule &rule, QString *problem,
                       bool *cleaned) {
    // Text keeps apart a null QString (an unquoted empty field) and an empty one. The other kinds
    // are trimmed first and lose that difference.
    if (rule.kind == ValueKind::Text) {
        if (field.isNull())
            return {};
        QString t = field;
        // Only one apostrophe is taken off, and only when the rest still starts like a formula.
        // This undoes exactly the one csvFieldText added; a lone "'abc" is kept as it is.
        static const QRegularExpression marked(QStringLiteral("^'+[=+\\-@\\t\\r]"));
        if (marked.match(t).hasMatch())
            t.remove(0, 1);
        bool changed = false;
        t = rule.lines ? cleanedLines(t, &changed) : cleanedText(t, &changed);
        // `cleaned` is optional and is only ever set to true, so a caller can gather it over many
        // fields.
        if (changed && cleaned)
            *cleaned = true;
        return QVariant(t);
    }
    const QString t = field.trimmed();
    // An empty postcode stays empty as an empty text does (not null).
    if (rule.kind == ValueKind::PostCode && !field.isNull() && t.isEmpty())
        return QVariant(QStringLiteral(""));
    if (t.isEmpty())
        return {};
    // Sets `problem` and returns null. The caller tells a refusal from a plain empty field by
    // whether `problem` was filled.
    auto refuse = [&](const QString &what) {
        *problem = QStringLiteral("「%1」の「%2」は%3").arg(rule.caption, field, what);
        return QVariant();
    };
    switch (rule.kind) {
    case ValueKind::Integer: {
        // A code is read as its name or its number.
        const QStringList *names = codeNamesOf(rule.table, rule.column);
        // A name found in the code list wins over reading the text as a number. When "2" is not
        // one of the names, it is read as the number 2.
        if (names)
            if (const qsizetype code = names->indexOf(t); code >= 0)
                return QVariant(qlonglong(code));
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        if (names)
            return refuse(QStringLiteral("「%1」のどれでもありません。")
                              .arg(names->join(QStringLiteral("」「"))));
        return refuse(QStringLiteral("整数ではありません。"));
    }
    case ValueKind::YesNo: {
        const QString u = t.toUpper();
        // -1 is taken as yes; every yes is stored as 1 and every no as 0.
        if (u == u"1" || u == u"-1" || u == u"TRUE")
            return QVariant(1);
        if (u == u"0" || u == u"FALSE")
            return QVariant(0);
        return refuse(QStringLiteral(" 1 か 0 ではありません。"));
    }
    case ValueKind::Date: {
        const QDate d = parseDate(t);
        if (d.isValid())
            return QVariant(d.toString(Qt::ISODate));
        return refuse(QStringLiteral("日付（2016-01-31 の形）ではありません。"));
    }
    case ValueKind::MonthDay: {
        // The year 2000 is a leap year, so 02-29 is accepted. The length of 5 keeps only the mm-dd
        // form, which is stored as typed.
        const QDate d = QDate::fromString(QStringLiteral("2000-") + t, Qt::ISODate);
        if (d.isValid() && t.size() == 5)
            return QVariant(t);
        return refuse(QStringLiteral("月日（01-31 の形）ではありません。"));
    }
    case ValueKind::Real: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant(d);
        return refuse(QStringLiteral("数値ではありません。"));
    }
    case ValueKind::WeekRule: {
        // Accepts either the name or its digit: "隔週" and "1" both give 1.
        for (int i = 0; i < 3; ++i)
            if (t == kRuleNames[i] || t == QString::number(i))
                return QVariant(i);
        return refuse(QStringLiteral(" 毎週・隔週・第n週 のどれでもありません。"));
    }
    case ValueKind::WeekSet: {
        // Week n sets bit n-1, so "13" gives 0b101 = 5, and "1・3" gives the same. A repeated digit
        // such as "11" is refused; '0' and the listed separators are passed over.
        int bits = 0;
        for (QChar c : t) {
            if (c >= QLatin1Char('1') && c <= QLatin1Char('5')) {
                const int bit = 1 << (c.unicode() - '1');
                if (bits & bit)
                    return refuse(QStringLiteral("同じ週が二度あります。"));
                bits |= bit;
            } else if (c != QLatin1Char('0') && !QStringLiteral(" ,・、第週").contains(c)) {
                return refuse(QStringLiteral(" 1 から 5 までの週の番号（第1週と第3週なら 13）"
                                             "ではありません。"));
            }
        }
        // A field of separators only gives 0, meaning no week.
        return QVariant(bits);
    }
    case ValueKind::PostCode:
        if (isPostCode(t))
            return QVariant(t);
        return refuse(QStringLiteral("郵便番号（123-4567 の形）ではありません。"));
    case ValueKind::Text:
        break;
    }
    return QVariant(field);
}

QString csvFieldText(const QVariant &v, const ColumnRule &rule) {
    // A null value writes an empty unquoted field, which csvFieldValue reads back as null.
    if (v.isNull())
        return QString();
    switch (rule.kind) {
    case ValueKind::Integer: {
        // A code is written as its name (a number the list lacks as the number).
        const QStringList *names = codeNamesOf(rule.table, rule.column);
        const qlonglong n = v.toLongLong();
        // With names {A, B}, the value 1 writes B and the value 5 writes "5". csvFieldValue reads
        // either one back to the same number.
        return names && n >= 0 && n < names->size() ? names->at(n) : QString::number(n);
    }
    case ValueKind::YesNo:
        return v.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case ValueKind::Real:
        // Seventeen significant digits are enough for a double to read back as the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case ValueKind::WeekRule: {
        const qlonglong n = v.toLongLong();
        return n >= 0 && n <= 2 ? kRuleNames[n] : QString::number(n);
    }
    case ValueKind::WeekSet: {
        QString digits;
        // Bits are read from low to high, so 5 (0b101) writes "13"; bits above the fifth are not
        // written.
        for (int w = 0; w < 5; ++w)
            if (v.toLongLong() & (1 << w))
                digits += QChar(u'1' + w);
        return digits;
    }
    case ValueKind::Text: {
        const QString t = v.toString();
        // Pairs with the `marked` strip in csvFieldValue.
        return formulaLike().match(t).hasMatch() ? QLatin1Char('\'') + t : t;
    }
    case ValueKind::Date:
    case ValueKind::MonthDay:
    case ValueKind::PostCode:
        return v.toString();
    }
    return v.toString();
}

} // namespace kepo
