/*
 * Holds the office's names for coded columns as function-local static lists, built on first call
 * and returned by reference. codeNamesOf maps a schema table and column to one of those lists
 * through a fixed table. The list's index is the stored number throughout, so the order of each
 * list must not change. resultMark derives a visit's one-character board mark from its state and
 * bath codes.
 */
#include "CodeNames.h"

namespace kepo {

const QStringList &staffJobNames() {
    static const QStringList names = {QStringLiteral("看護師"), QStringLiteral("准看護師"),
                                      QStringLiteral("介護職員"), QStringLiteral("その他")};
    return names;
}

const QStringList &careLevelNames() {
    // Index 0 stands for not entered, so the stored range is 0 to 7, the same range as ccare's
    // rule in the column catalogue.
    static const QStringList names = {QStringLiteral("（未入力）"), QStringLiteral("要支援1"),
                                      QStringLiteral("要支援2"),    QStringLiteral("要介護1"),
                                      QStringLiteral("要介護2"),    QStringLiteral("要介護3"),
                                      QStringLiteral("要介護4"),    QStringLiteral("要介護5")};
    return names;
}

const QStringList &leaveKindNames() {
    static const QStringList names = {QStringLiteral("休暇"), QStringLiteral("研修"),
                                      QStringLiteral("その他")};
    return names;
}

const QStringList &visitStateNames() {
    static const QStringList names = {QStringLiteral("未入力"), QStringLiteral("実施"),
                                      QStringLiteral("中止")};
    return names;
}

const QStringList &bathKindNames() {
    static const QStringList names = {QStringLiteral("全身浴"), QStringLiteral("部分浴・清拭")};
    return names;
}

const QStringList &visitTeamNames() {
    static const QStringList names = {QStringLiteral("看護職員＋介護職員"),
                                      QStringLiteral("介護職員のみ")};
    return names;
}

const QStringList &cancelReasonNames() {
    // Index 5 is the entry that kCancelReasonOther names, and scancel's rule allows 0 to 5.
    static const QStringList names = {
        QStringLiteral("体調不良"),     QStringLiteral("入院"), QStringLiteral("本人・家族の都合"),
        QStringLiteral("事業所の都合"), QStringLiteral("天候"), QStringLiteral("その他")};
    return names;
}

const QStringList &serviceKindNames() {
    static const QStringList names = {QStringLiteral("全身浴"), QStringLiteral("清拭・部分浴"),
                                      QStringLiteral("入浴なし")};
    return names;
}

// A bath code of 1 gives 清, and any other bath code with Done gives 実. For example, (1,0) gives 実,
// (1,1) gives 清, and (2,1) gives 中. NotEntered, or any state outside the enum, gives an empty
// string.
QString resultMark(int state, int bath) {
    if (state == VisitState::Done)
        return bath == 1 ? QStringLiteral("清") : QStringLiteral("実");
    if (state == VisitState::Cancelled)
        return QStringLiteral("中");
    return {};
}

const QStringList *codeNamesOf(const QString &table, const QString &column) {
    // Each entry stores a pointer to a function, not a list, so a list is only built when a lookup
    // first needs it.
    static const struct {
        const char *table;
        const char *column;
        const QStringList &(*names)();
    } kCodes[] = {
        {"t_staff", "stjob", staffJobNames},   {"t_c", "ccare", careLevelNames},
        {"t_leave", "lkind", leaveKindNames},  {"t_s", "sstate", visitStateNames},
        {"t_s", "sbath", bathKindNames},       {"t_s", "steam", visitTeamNames},
        {"t_s", "scancel", cancelReasonNames}, {"tm_n", "nkind", serviceKindNames},
    };
    for (const auto &c : kCodes)
        if (table == QLatin1String(c.table) && column == QLatin1String(c.column))
            return &c.names();
    // A known column asked for under another table also gets null, for example ("t_w", "sstate").
    return nullptr;
}

} // namespace kepo
