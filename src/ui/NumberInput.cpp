/*
 * Reads the text of numeric edits in two steps. A loose validator lets partial input such as "-"
 * or "1e" through while the user types. readNumber later accepts only a complete number that
 * matches the strict patterns, and tells an absent number apart from one outside the 32-bit
 * integer or double range.
 */
#include "NumberInput.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace kepo {

namespace {

const QRegularExpression &wholeInteger() {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

const QRegularExpression &wholeFloat() {
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re;
}

} // namespace

NumberReading readNumber(const QString &text, FieldDef::Type type) {
    const QString s = text.trimmed();
    if (type == FieldDef::Float) {
        if (!wholeFloat().match(s).hasMatch())
            return {};
        bool ok = false;
        // The C locale keeps the point as the decimal separator whatever the user's locale. A
        // value such as 1e999 that fails to convert or is not finite is reported as out of range.
        const double v = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(v))
            return {NumberReading::OutOfRange, {}};
        return {NumberReading::Number, v};
    }
    if (!wholeInteger().match(s).hasMatch())
        return {};
    bool ok = false;
    // Parsed at 64 bits, so 2147483648 converts cleanly and is then refused as out of range. Digit
    // strings too long for 64 bits fail the conversion and are refused the same way.
    const qlonglong v = s.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return {NumberReading::OutOfRange, {}};
    return {NumberReading::Number, int(v)};
}

QString numberRangeMessage(const QString &caption, FieldDef::Type type) {
    if (type == FieldDef::Float)
        return QStringLiteral("「%1」に入力できるのは %2 から %3 までの数です。\r\n"
                              "入力した値は登録されていません。")
            .arg(caption, QString::number(-std::numeric_limits<double>::max(), 'g', 17),
                 QString::number(std::numeric_limits<double>::max(), 'g', 17));
    return QStringLiteral("「%1」に入力できるのは %2 から %3 までの整数です。\r\n"
                          "入力した値は登録されていません。")
        .arg(caption, QString::number(std::numeric_limits<qint32>::min()),
             QString::number(std::numeric_limits<qint32>::max()));
}

QValidator *makeNumberValidator(FieldDef::Type type, QObject *parent) {
    const QString pattern = type == FieldDef::Float
                                ? QStringLiteral("\\s*[+-]?[0-9]*\\.?[0-9]*([eE][+-]?[0-9]*)?\\s*")
                                : QStringLiteral("\\s*[+-]?[0-9]*\\s*");
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

} // namespace kepo
