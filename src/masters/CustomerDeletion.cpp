/*
 * Builds the question asked before deleting customer cid: one query counts the customer's rows in
 * t_w and t_s, and the counts go into the text together with the caption of the cflag column.
 */
#include "CustomerDeletion.h"

#include "data/records/TDM.h"
#include "data/store/ColumnCatalogue.h"

namespace kepo {

QString customerDeleteQuestion(TDM *dm, int cid) {
    Dataset counts(QStringLiteral("FDQ_custRows"), &dm->FDConnection1);
    counts.setSql(QStringLiteral("select (select count(*) from t_w where cid = :cid) as weekly,"
                                 " (select count(*) from t_s where cid = :visitcid) as visits"));
    counts.setParam(QStringLiteral("cid"), cid);
    counts.setParam(QStringLiteral("visitcid"), cid);
    // Each count stays ? when the query cannot open or returns no row, so the question is still
    // asked.
    QString weekly = QStringLiteral("?");
    QString visits = QStringLiteral("?");
    if (counts.open() && !counts.isEmpty()) {
        weekly = counts.asString(QStringLiteral("weekly"));
        visits = counts.asString(QStringLiteral("visits"));
    }
    counts.close();
    return QStringLiteral(
               "レコードを削除しますか？\r\n"
               "この顧客には週間予定が%1件、訪問予定が%2件あります。"
               "顧客を削除してもそれらは残りますが、どの画面にも表示されなくなります。\r\n"
               "利用を終えた顧客は、削除せずに「%3」を付けてください。")
        .arg(weekly, visits, columnCaption(QStringLiteral("cflag")));
}

} // namespace kepo
