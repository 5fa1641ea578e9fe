/*
 * Turns a visit's result into display text and returns changed copies of a visit marked done,
 * cancelled or not entered. Each of these clears or fills the fields that the state allows.
 * resultProblem checks a result before it is registered, and movesPlan compares the planning
 * fields. The marked functions take the visit by value, so the caller must use the returned copy.
 */
#include "VisitResult.h"

#include "data/store/CodeNames.h"

namespace kepo {

namespace {

constexpr int kPartialBath = 1;     // t_s.sbath 部分浴・清拭
constexpr int kCareWorkersOnly = 1; // t_s.steam 介護職員のみ
constexpr int kServicePartial = 1;  // tm_n.nkind 清拭・部分浴

} // namespace

QString resultSummary(const Visit &v) {
    switch (v.sstate) {
    // The team is named only for care workers alone; the default team is left unsaid.
    case VisitState::Done: {
        QString what = bathKindName(v.sbath);
        if (v.steam == kCareWorkersOnly)
            what += QStringLiteral("・") + visitTeamName(v.steam);
        return QStringLiteral("%1（%2）").arg(visitStateName(v.sstate), what);
    }
    case VisitState::Cancelled: {
        // A negative scancel means that no reason has been chosen yet.
        QString why = v.scancel < 0 ? QStringLiteral("理由未入力") : cancelReasonName(v.scancel);
        if (v.scancel == kCancelReasonOther && !v.scnote.isEmpty())
            why += QStringLiteral("：") + v.scnote;
        return QStringLiteral("%1（%2）").arg(visitStateName(v.sstate), why);
    }
    default:
        return {};
    }
}

QString resultMark(const Visit &v) {
    return resultMark(v.sstate, v.sbath);
}

Visit markedDone(Visit v, int serviceKind, bool careWorkersOnly) {
    // A visit that is already done keeps the bath and team entered for it; only a newly done visit
    // gets the defaults.
    if (v.sstate != VisitState::Done) {
        v.sbath = serviceKind == kServicePartial ? kPartialBath : 0;
        v.steam = careWorkersOnly ? kCareWorkersOnly : 0;
    }
    v.sstate = VisitState::Done;
    v.scancel = -1;
    v.scnote.clear();
    // The planned times fill in only when both are empty. For ss1 9, ss2 30 and sss 60, the times
    // become 570 to 630.
    if (v.srfrom < 0 && v.srto < 0) {
        v.srfrom = v.ss1 * 60 + v.ss2;
        v.srto = v.srfrom + v.sss;
    }
    return v;
}

Visit markedCancelled(Visit v, int reason) {
    v.sstate = VisitState::Cancelled;
    v.scancel = reason;
    // The free-text note survives only for the other reason.
    if (reason != kCancelReasonOther)
        v.scnote.clear();
    v.sbath = 0;
    v.steam = 0;
    v.srfrom = -1;
    v.srto = -1;
    return v;
}

Visit markedNotEntered(Visit v) {
    v.sstate = VisitState::NotEntered;
    v.sbath = 0;
    v.steam = 0;
    v.srfrom = -1;
    v.srto = -1;
    v.scancel = -1;
    v.scnote.clear();
    v.srnote.clear();
    return v;
}

// The first problem found is returned, and a day in the future is reported before any missing
// reason.
QString resultProblem(const Visit &v, const QDate &day, const QDate &today) {
    if (!v.hasResult())
        return {};
    if (day > today)
        return QStringLiteral("先の日の予定には実績を入力できません。");
    if (v.sstate == VisitState::Cancelled && v.scancel < 0)
        return QStringLiteral("中止理由を選んでください。");
    if (v.sstate == VisitState::Cancelled && v.scancel == kCancelReasonOther &&
        v.scnote.trimmed().isEmpty())
        return QStringLiteral("中止理由が「その他」のときは、その理由を入力してください。");
    // The times are compared only when both are set, and an end equal to the start is rejected.
    if (v.srfrom >= 0 && v.srto >= 0 && v.srto <= v.srfrom)
        return QStringLiteral("実績終了は実績開始より後の時刻にしてください。");
    return {};
}

// Only the car, the start hour and minute, and the length count; changes to the customer, the crew
// or the result do not.
bool movesPlan(const Visit &before, const Visit &after) {
    return before.carid != after.carid || before.ss1 != after.ss1 || before.ss2 != after.ss2 ||
           before.sss != after.sss;
}

} // namespace kepo
