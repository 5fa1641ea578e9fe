/*
 * Turns the text of a refused write, as either store's driver reports it, into a Japanese sentence
 * for the user. It matches the constraint name the schema gives each rule, then looks up the
 * column's caption or rule in the catalogue. The patterns are compiled once, as function statics,
 * and tried in a fixed order, and the first that matches gives the sentence. A text that none
 * matches gives an empty string, so the caller can fall back to the driver's own words.
 */
#include "ConstraintSentences.h"

#include "ColumnCatalogue.h"
#include "data/base/ProgramValues.h"

#include <QRegularExpression>

namespace kepo {

QString describeConstraint(const QString &driverText) {
    // None of the patterns is anchored, so the constraint name is found anywhere in a longer
    // driver text. In 'CHECK constraint failed: cetc2_max_20', group 1 is 'cetc2' and group 2 is
    // '20', which gives the caption of cetc2 and the number 20.
    static const QRegularExpression maxLen(
        QStringLiteral("CHECK constraint failed: (\\w+)_max_(\\d+)"));
    static const QRegularExpression notEmpty(
        QStringLiteral("CHECK constraint failed: (\\w+)_not_empty"));
    static const QRegularExpression notNull(
        QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    static const QRegularExpression isDate(
        QStringLiteral("CHECK constraint failed: (\\w+)_is_date"));
    static const QRegularExpression isInteger(
        QStringLiteral("CHECK constraint failed: (\\w+)_is_integer"));
    static const QRegularExpression yesNo(QStringLiteral("CHECK constraint failed: (\\w+)_yes_no"));
    static const QRegularExpression monthDay(
        QStringLiteral("CHECK constraint failed: (\\w+)_is_monthday"));
    static const QRegularExpression inRange(
        QStringLiteral("CHECK constraint failed: (\\w+)_in_range"));
    static const QRegularExpression notBefore(
        QStringLiteral("CHECK constraint failed: (\\w+)_not_before_(\\w+)"));
    static const QRegularExpression after(
        QStringLiteral("CHECK constraint failed: (\\w+)_after_(\\w+)"));
    // A value another one calls for: a cancelled visit's reason, the text
    // of the reason その他.
    static const QRegularExpression needed(
        QStringLiteral("CHECK constraint failed: (\\w+)_needed"));
    // Two values given together or not at all: a position's degrees.
    static const QRegularExpression together(
        QStringLiteral("CHECK constraint failed: (\\w+)_with_(\\w+)"));
    static const QRegularExpression postCode(
        QStringLiteral("CHECK constraint failed: (\\w+)_is_postcode"));
    static const QRegularExpression oneRow(QStringLiteral("CHECK constraint failed: \\w+_one_row"));
    // Captures the column of a UNIQUE failure. A column whose name ends in 'id' is left to the
    // generic sentence further down, which speaks of a number already in use.
    static const QRegularExpression uniqueValue(
        QStringLiteral("UNIQUE constraint failed: \\w+\\.(\\w+)"));
    static const QRegularExpression unique(QStringLiteral("UNIQUE constraint failed"));

    // Each test assigns m before testing it, so the branch that returns reads the groups of the
    // pattern that matched.
    QRegularExpressionMatch m;
    if ((m = maxLen.match(driverText)).hasMatch())
        return QStringLiteral("「%1」に入力できるのは%2文字までです。")
            .arg(columnCaption(m.captured(1)), m.captured(2));
    // When the not_empty pattern fails, m is overwritten by the NOT NULL attempt, so captured(1)
    // is the column of whichever one matched; both give the same sentence.
    if ((m = notEmpty.match(driverText)).hasMatch() || (m = notNull.match(driverText)).hasMatch())
        return QStringLiteral("「%1」を入力してください。").arg(columnCaption(m.captured(1)));
    if ((m = isDate.match(driverText)).hasMatch())
        return QStringLiteral("「%1」の日付が正しくありません。").arg(columnCaption(m.captured(1)));
    if ((m = isInteger.match(driverText)).hasMatch()) {
        // Every value the program writes is a 32-bit number; a key that is
        // not comes from the store's counter, which has reached its end.
        const ColumnRule *rule = columnRuleByName(m.captured(1));
        // The key's own caption and the counter's end, kLargestKey, are filled in by two separate
        // arg calls.
        if (rule && rule->key)
            return QStringLiteral("番号が上限に達しました。「%1」はもう %2 まで使われていて、"
                                  "新しい行に番号を付けられません。\n何も登録していません。"
                                  "大きな番号の行を取り込んだときに起こります。サポートの担当者に"
                                  "連絡してください。")
                .arg(rule->caption)
                .arg(kLargestKey);
        return QStringLiteral("「%1」には -2147483648 から 2147483647 までの整数を入れてください。")
            .arg(columnCaption(m.captured(1)));
    }
    if ((m = yesNo.match(driverText)).hasMatch())
        return QStringLiteral("「%1」は「はい」か「いいえ」のどちらかです。")
            .arg(columnCaption(m.captured(1)));
    if ((m = monthDay.match(driverText)).hasMatch())
        return QStringLiteral("「%1」の月日が正しくありません。").arg(columnCaption(m.captured(1)));
    // The bounds come from the catalogue, not from the constraint name, so the sentence shows the
    // range as the program's rule states it.
    if ((m = inRange.match(driverText)).hasMatch()) {
        const ColumnRule *rule = columnRuleByName(m.captured(1));
        if (rule && rule->kind == ValueKind::Integer)
            return QStringLiteral("「%1」には %2 から %3 までの整数を入れてください。")
                .arg(rule->caption)
                .arg(rule->min)
                .arg(rule->max);
        // A Real column whose min is not below its max has no range in the catalogue, so it falls
        // through to the plain sentence, as does a column the catalogue does not know.
        if (rule && rule->kind == ValueKind::Real && rule->min < rule->max)
            return QStringLiteral("「%1」には %2 から %3 までの数を入れてください。")
                .arg(rule->caption)
                .arg(rule->min)
                .arg(rule->max);
        return QStringLiteral("「%1」の値が正しくありません。").arg(columnCaption(m.captured(1)));
    }
    if ((m = notBefore.match(driverText)).hasMatch())
        return QStringLiteral("「%1」を「%2」より前にはできません。")
            .arg(columnCaption(m.captured(1)), columnCaption(m.captured(2)));
    if ((m = after.match(driverText)).hasMatch())
        return QStringLiteral("「%1」は「%2」より後にしてください。")
            .arg(columnCaption(m.captured(1)), columnCaption(m.captured(2)));
    if ((m = needed.match(driverText)).hasMatch())
        return QStringLiteral("「%1」を入力してください。").arg(columnCaption(m.captured(1)));
    if ((m = together.match(driverText)).hasMatch())
        return QStringLiteral("「%1」と「%2」は、両方とも入れるか両方とも空にしてください。")
            .arg(columnCaption(m.captured(1)), columnCaption(m.captured(2)));
    if ((m = postCode.match(driverText)).hasMatch())
        return QStringLiteral("「%1」は 123-4567 の形で入れてください。")
            .arg(columnCaption(m.captured(1)));
    if (oneRow.match(driverText).hasMatch())
        return QStringLiteral("この設定は1行だけです。");
    // A key repeated, or a value that may be stored once only (a closed day).
    if ((m = uniqueValue.match(driverText)).hasMatch() &&
        !m.captured(1).endsWith(QLatin1String("id")))
        return QStringLiteral("その「%1」は既に登録されています。")
            .arg(columnCaption(m.captured(1)));
    // Any UNIQUE failure left over, such as one on a column ending in 'id', is reported as a
    // number already taken.
    if (unique.match(driverText).hasMatch())
        return QStringLiteral("同じ番号のデータが既にあります。");
    // Empty tells the caller that the text names no constraint known here.
    return {};
}

} // namespace kepo
