#pragma once

#include <QString>
#include <QStringList>

// The names the office gives the numbers some columns store: a person's job
// (t_staff.stjob), a customer's level of care (t_c.ccare), the kind of a
// leave (t_leave.lkind). Each list is in the stored numbers' order, so a
// combo filled from it stores its entry's index.
namespace kepo {

// 看護師, 准看護師, 介護職員, その他.
const QStringList &staffJobNames();
// （未入力）, 要支援1, 要支援2, 要介護1 … 要介護5.
const QStringList &careLevelNames();
// 休暇, 研修, その他.
const QStringList &leaveKindNames();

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

} // namespace kepo
