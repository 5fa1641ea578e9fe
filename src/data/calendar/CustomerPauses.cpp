/*
 * Decides whether a customer's pause covers a day. pauseCovers calls pauseProblem, so a pause that
 * cannot be stored covers no day, and pauseOn returns the first covering pause in list order.
 */
#include "CustomerPauses.h"

namespace kepo {

bool pauseCovers(const CustomerPause &pause, const QDate &day) {
    if (!day.isValid() || !pauseProblem(pause).isEmpty())
        return false;
    // Both ends count as covered: a pause from 5/1 to 5/3 covers 5/3 but not 5/4, and a pause with
    // no end covers every day from 5/1 on.
    return day >= pause.from && (!pause.to.isValid() || day <= pause.to);
}

const CustomerPause *pauseOn(const QList<CustomerPause> &pauses, const QDate &day) {
    for (const CustomerPause &p : pauses)
        if (pauseCovers(p, day))
            return &p;
    return nullptr;
}

QString pauseProblem(const CustomerPause &pause) {
    if (!pause.from.isValid())
        return QStringLiteral("休止期間の開始日を入力してください。");
    if (pause.to.isValid() && pause.to < pause.from)
        return QStringLiteral("休止期間の終了日が開始日より前です。終了日を開始日以降にしてくだ"
                              "さい。");
    return {};
}

} // namespace kepo
