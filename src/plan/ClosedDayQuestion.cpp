/*
 * Builds the closed-day sentence from closedDayReason and asks for confirmation before a visit is
 * registered on such a day.
 */
#include "ClosedDayQuestion.h"

#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"

namespace kepo {

QString closedDayNotice(const QDate &day) {
    const QString closed = closedDayReason(day);
    if (closed.isEmpty())
        return {};
    return QStringLiteral("%1 は休業日（%2）です。")
        .arg(day.toString(QStringLiteral("yyyy/MM/dd")), closed);
}

bool confirmClosedDay(QWidget *parent, const QDate &day) {
    const QString notice = closedDayNotice(day);
    // On an open day no question is shown. Only an Ok answer returns true, so cancelling or
    // closing the box counts as no.
    return notice.isEmpty() ||
           MessageBox::riskyQuestion(
               parent, notice + QStringLiteral("\r\n休業日の予定として登録します。宜しいですか？"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon) == QMessageBox::Ok;
}

} // namespace kepo
