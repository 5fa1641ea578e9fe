/*
 * Turns the day's visits as read and as they are now into lines the user can read. The new list is
 * indexed by sid; each old visit is then listed as deleted when its sid is gone, or as changed
 * when sameVisit finds a shown field that differs, and new visits without a sid follow as added.
 */
#include "BoardChanges.h"
#include "data/text/ClockText.h"

namespace kepo {

namespace {

QString describe(const Visit &v, const QHash<int, QString> &carNames) {
    const int start = v.ss1 * 60 + v.ss2;
    QString s = QStringLiteral("%1 %2〜%3 %4 %5")
                    .arg(v.cname1, clockText(start), clockText(start + v.sss),
                         carNames.value(v.carid, QStringLiteral("車両%1").arg(v.carid)), v.nname1);
    // The bracket appears only when a note is set; with an empty second note, the space before the
    // closing bracket is dropped, so "（朝 ）" becomes "（朝）".
    if (!v.setc1.isEmpty() || !v.setc2.isEmpty())
        s += QStringLiteral("（%1 %2）")
                 .arg(v.setc1, v.setc2)
                 .replace(QStringLiteral(" ）"), QStringLiteral("）"));
    return s;
}

bool sameVisit(const Visit &a, const Visit &b) {
    return a.cname1 == b.cname1 && a.carid == b.carid && a.nname1 == b.nname1 && a.ss1 == b.ss1 &&
           a.ss2 == b.ss2 && a.sss == b.sss && a.setc1 == b.setc1 && a.setc2 == b.setc2;
}

} // namespace

QStringList describeBoardChanges(const QList<Visit> &before, const QList<Visit> &after,
                                 const QHash<int, QString> &carNames) {
    QHash<int, const Visit *> now;
    for (const Visit &v : after)
        if (v.sid != 0)
            now.insert(v.sid, &v);
    QStringList lines;
    for (const Visit &v : before) {
        const Visit *n = now.value(v.sid);
        if (!n)
            lines << QStringLiteral("削除：") + describe(v, carNames);
        else if (!sameVisit(v, *n))
            lines << QStringLiteral("変更：%1 → %2")
                         .arg(describe(v, carNames), describe(*n, carNames));
    }
    for (const Visit &v : after)
        if (v.sid == 0)
            lines << QStringLiteral("追加：") + describe(v, carNames);
    return lines;
}

} // namespace kepo
