#pragma once

#include "data/records/Dataset.h"

#include <QString>
#include <QVariant>

class QValidator;
class QObject;

namespace kepo {

// What a numeric edit's text stands for, for a field of `type`: Integer
// fields hold whole numbers of 32 bits (-2147483648 to 2147483647), Float
// fields finite doubles. An empty text, a lone sign or point, or a number
// still being typed ("1e") holds no number.
struct NumberReading {
    enum Kind { NoNumber, Number, OutOfRange };
    Kind kind = NoNumber;
    QVariant value;
};
NumberReading readNumber(const QString &text, FieldDef::Type type);

// The message for a number outside the field's range, naming the field by
// its caption and the range.
QString numberRangeMessage(const QString &caption, FieldDef::Type type);

// Lets through only what can be, or become, a number of `type`: digits, a
// sign, and for Float a point and an exponent. The range is checked when
// the number is read, so that a refusal is said, not silent.
QValidator *makeNumberValidator(FieldDef::Type type, QObject *parent);

} // namespace kepo
