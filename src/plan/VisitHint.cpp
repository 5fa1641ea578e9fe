/*
 * Builds a visit's tool tip as three CR LF-separated lines: its start and end times, its trimmed
 * customer entry, then its short note.
 */
#include "VisitHint.h"

#include "TMyPanel.h"

#include "data/SearchFold.h"

namespace kepo {

QString visitHint(const TMyPanel &visit) {
    const QString lineBreak = QStringLiteral("\r\n");
    return visit.getpm1() + QStringLiteral("～") + visit.getpm2() + lineBreak +
           customerEntry(visit.cid, visit.cname1, visit.cname2).trimmed() + lineBreak + visit.setc1;
}

} // namespace kepo
