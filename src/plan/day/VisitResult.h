#pragma once

#include "Visit.h"

#include <QDate>
#include <QString>

// What happened at a visit, as the results window, the board and the
// questions about a visit with a result name it, and the usual values a
// visit marked done takes.
namespace kepo {

// "実施（全身浴）", "実施（部分浴・清拭・介護職員のみ）", "中止（入院）",
// "中止（その他：家族の法事）"; empty for a visit without a result.
QString resultSummary(const Visit &visit);

// The one-character mark of a result on the board and on paper: 実 (done,
// full bath), 清 (done, partial bath or wipe), 中 (cancelled); empty without.
QString resultMark(const Visit &visit);

// The visit done, with what the office usually enters where nothing is
// entered yet: the bath from the service content's kind (tm_n.nkind:
// 清拭・部分浴 gives 部分浴・清拭), who went from the crew (care workers
// alone when the crew had no nurse), and the planned times. Results
// already entered stay.
Visit markedDone(Visit visit, int serviceKind, bool careWorkersOnly);
// The visit cancelled for `reason` (-1: not chosen yet); the bath, team and
// times of a done visit go.
Visit markedCancelled(Visit visit, int reason);
// The visit without a result: every result field empty again.
Visit markedNotEntered(Visit visit);

// What keeps the visit's result from being registered on `day`, as the
// results window says it (the store's own rules, plus: a result only for
// today or a day past); empty when nothing does.
QString resultProblem(const Visit &visit, const QDate &day, const QDate &today);

// Whether `after` moves the visit in the plan: another car, start or length.
bool movesPlan(const Visit &before, const Visit &after);

} // namespace kepo
