/*
 * Sets up a PeriodPanel over t_pause, whose rows belong to a customer through cid, with no kind
 * choice and an open end allowed.
 */
#include "CustomerPausePanel.h"

#include "data/calendar/CustomerPauses.h"

namespace kepo {

CustomerPausePanel::CustomerPausePanel(QWidget *parent)
    : PeriodPanel({QStringLiteral("休止期間"),
                   QStringLiteral("Pause"),
                   QStringLiteral("t_pause"),
                   QStringLiteral("cid"),
                   QStringLiteral("pid"),
                   QStringLiteral("pfrom"),
                   QStringLiteral("pto"),
                   QStringLiteral("pnote"),
                   {},
                   {},
                   true,
                   20,
                   QStringLiteral("休止期間は、顧客を登録してから入力できます"),
                   [](const QDate &from, const QDate &to) {
                       // pauseProblem judges the period with an empty third member; a non-empty
                       // answer is shown and the pause is not added.
                       return pauseProblem({from, to, {}});
                   }},
                  parent) {}

} // namespace kepo
