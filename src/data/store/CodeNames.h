#pragma once

#include <QString>
#include <QStringList>

// The names the office gives the numbers some columns store: a person's job
// (t_staff.stjob), a customer's level of care (t_c.ccare), the kind of a
// leave (t_leave.lkind), a visit's result (t_s.sstate, sbath, steam,
// scancel) and what a service content gives (tm_n.nkind). Each list is in the stored numbers'
// order, so a combo filled from it stores its entry's index.
namespace kepo {

// 看護師, 准看護師, 介護職員, その他.
const QStringList &staffJobNames();
// （未入力）, 要支援1, 要支援2, 要介護1 … 要介護5.
const QStringList &careLevelNames();
// 休暇, 研修, その他.
const QStringList &leaveKindNames();

// 未入力, 実施, 中止.
const QStringList &visitStateNames();
// 全身浴, 部分浴・清拭.
const QStringList &bathKindNames();
// 看護職員＋介護職員, 介護職員のみ.
const QStringList &visitTeamNames();
// 体調不良, 入院, 本人・家族の都合, 事業所の都合, 天候, その他.
const QStringList &cancelReasonNames();
// 全身浴, 清拭・部分浴, 入浴なし.
const QStringList &serviceKindNames();

// The names of the numbers a column stores (table and column as the schema
// names them: "t_s", "sstate"); null for a column that stores no code.
const QStringList *codeNamesOf(const QString &table, const QString &column);

// The stored numbers of a visit's state and of the reason that needs its text.
enum VisitState { NotEntered = 0, Done = 1, Cancelled = 2 };
constexpr int kCancelReasonOther = 5;

// The name of a stored number; empty for a number the list does not have.
inline QString staffJobName(int job) {
    return staffJobNames().value(job);
}
inline QString careLevelName(int level) {
    return careLevelNames().value(level);
}
inline QString leaveKindName(int kind) {
    return leaveKindNames().value(kind);
}

inline QString visitStateName(int state) {
    return visitStateNames().value(state);
}
inline QString bathKindName(int kind) {
    return bathKindNames().value(kind);
}
inline QString visitTeamName(int team) {
    return visitTeamNames().value(team);
}
inline QString cancelReasonName(int reason) {
    return cancelReasonNames().value(reason);
}
inline QString serviceKindName(int kind) {
    return serviceKindNames().value(kind);
}

// The one-character mark of a visit's result on the board and on paper: 実
// (done, full bath), 清 (done, partial bath or wipe), 中 (cancelled); empty
// without a result.
QString resultMark(int state, int bath);

} // namespace kepo
