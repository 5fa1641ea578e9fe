/*
 * Turns one CSV cell into a value for a column kind, or sets problem and returns null. Text is
 * kept as it stands, untrimmed. Other kinds are trimmed first, and an empty cell means no value
 * except for yes/no, which reads as 0. Dates are written back as ISO text.
 */
#include "CsvValues.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

#include <limits>

namespace kepo {

namespace {

// Year-first dates take - or / and an optional time that is dropped; the month/day/year form has a
// two-digit year counted from 2000, so 1/31/16 becomes 2016-01-31. Parts out of range, such as
// month 13, give an invalid QDate, which the caller reports.
QDate parseDate(const QString &text) {
    static const QRegularExpression ymd(QStringLiteral(
        "^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})(?: \\d{1,2}:\\d{2}:\\d{2})?$"));
    QRegularExpressionMatch m = ymd.match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = mdy.match(text);
    if (m.hasMatch())
        return QDate(2000 + m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return {};
}

} // namespace

QVariant csvFieldValue(const QString &field, CsvValue value, const QString &caption,
                       QString *problem) {
    const QString t = field.trimmed();
    if (value == CsvValue::Text)
        return field.isNull() ? QVariant() : QVariant(field);
    if (t.isEmpty())
        return value == CsvValue::YesNo ? QVariant(0) : QVariant();
    switch (value) {
    case CsvValue::Integer: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // Read as 64-bit but accepted only within the 32-bit signed range.
        if (ok && n >= std::numeric_limits<qint32>::min() &&
            n <= std::numeric_limits<qint32>::max())
            return QVariant(n);
        *problem = QStringLiteral("「%1」の「%2」は整数（-2147483648～2147483647）ではありません。")
                       .arg(caption, field);
        return {};
    }
    case CsvValue::YesNo: {
        const QString u = t.toUpper();
        // Compared upper-cased, so true and TRUE both read as 1, as does -1.
        if (u == u"1" || u == u"-1" || u == u"TRUE")
            return QVariant(1);
        if (u == u"0" || u == u"FALSE")
            return QVariant(0);
        *problem = QStringLiteral("「%1」の「%2」は 1 か 0 ではありません。").arg(caption, field);
        return {};
    }
    case CsvValue::Date: {
        const QDate d = parseDate(t);
        if (d.isValid())
            return QVariant(d.toString(Qt::ISODate));
        *problem = QStringLiteral("「%1」の「%2」は日付（2016-01-31 の形）ではありません。")
                       .arg(caption, field);
        return {};
    }
    case CsvValue::Real: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant(d);
        *problem = QStringLiteral("「%1」の「%2」は数値ではありません。").arg(caption, field);
        return {};
    }
    case CsvValue::Text:
        break;
    }
    return QVariant(field);
}

} // namespace kepo
