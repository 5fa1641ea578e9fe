/*
 * Checks a visit's result against the rules the store keeps on t_s before anything is written.
 * visitResultBreach first applies each column's own catalogue rule through ruleBreach. It then
 * checks the rules that span columns, each reported by describeConstraint under the constraint
 * name the store would refuse it with. Last comes the program's own rule for future visits. The
 * first breach found is returned.
 */
#include "VisitResultRules.h"

#include "CodeNames.h"
#include "ColumnCatalogue.h"
#include "ConstraintSentences.h"

namespace kepo {

namespace {

// The sentence the store's refusal of constraint `name` gets.
QString refusedAs(const char *name) {
    // Builds the text SQLite gives for a refused CHECK, such as "CHECK constraint failed:
    // scancel_needed", so the same sentence table answers for it.
    return describeConstraint(QStringLiteral("CHECK constraint failed: ") + QLatin1String(name));
}

} // namespace

const QStringList &visitResultColumns() {
    static const QStringList columns = {QStringLiteral("sstate"), QStringLiteral("sbath"),
                                        QStringLiteral("steam"),  QStringLiteral("srfrom"),
                                        QStringLiteral("srto"),   QStringLiteral("scancel"),
                                        QStringLiteral("scnote"), QStringLiteral("srnote")};
    return columns;
}

QString visitResultBreach(const QVariantMap &result, const QDate &visitDate, const QDate &today) {
    for (const QString &column : visitResultColumns()) {
        // The rule is dereferenced without a check, so every listed column needs a catalogue entry
        // for t_s.
        const ColumnRule *rule = columnRule(QStringLiteral("t_s"), column);
        const QString breach = ruleBreach(*rule, result.value(column));
        if (!breach.isEmpty())
            return breach;
    }
    const QVariant state = result.value(QStringLiteral("sstate"));
    const QVariant reason = result.value(QStringLiteral("scancel"));
    // A key missing from the map reads as a null QVariant, so a Cancelled state with no scancel in
    // the map breaches.
    if (state.toInt() == Cancelled && reason.isNull())
        return refusedAs("scancel_needed");
    if (!reason.isNull() && reason.toInt() == kCancelReasonOther &&
        result.value(QStringLiteral("scnote")).toString().isEmpty())
        return refusedAs("scnote_needed");
    const QVariant from = result.value(QStringLiteral("srfrom"));
    const QVariant to = result.value(QStringLiteral("srto"));
    // The two values are compared as integers, and an equal end breaches too: srfrom 600 with srto
    // 600 is refused.
    if (!from.isNull() && !to.isNull() && to.toLongLong() <= from.toLongLong())
        return refusedAs("srto_after_srfrom");
    // This rule is the program's own: a visit dated after today may carry only NotEntered,
    // whatever else it holds.
    if (state.toInt() != NotEntered && visitDate > today)
        return QStringLiteral("%1（%2）の予定はまだ先なので、「%3」は%4のままにしてください。"
                              "実績は当日か、それより前の予定に入力します。")
            .arg(columnCaption(QStringLiteral("sdate")),
                 visitDate.toString(QStringLiteral("yyyy/MM/dd")),
                 columnCaption(QStringLiteral("sstate")), visitStateName(NotEntered));
    return {};
}

} // namespace kepo
