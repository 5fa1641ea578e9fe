/*
 * Words the file store's constraint failures for office staff. describeStoreError matches the
 * SQLite-style message against patterns built from the schema's constraint names. caption() turns
 * the column found in the message into its Japanese label. The QSqlError overload only picks which
 * text to use and delegates.
 */
#include "StoreErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

namespace kepo {

namespace {

// Names not in the table come back unchanged, so a new column shows its raw name. A "createplan_"
// prefix (11 characters) is dropped first, so createplan_sdate becomes sdate and then 日付.
QString caption(const QString &column) {
    static const QHash<QString, QString> captions = {
        {"cid", "顧客"},
        {"cname1", "顧客名略称"},
        {"cname2", "顧客名"},
        {"ckana", "顧客名カナ"},
        {"cetc1", "備考略"},
        {"cetc2", "備考"},
        {"wetc1", "備考（略）"},
        {"wetc2", "備考"},
        {"setc1", "備考略"},
        {"setc2", "備考"},
        {"sdate", "日付"},
        {"nname1", "サービス内容略"},
        {"nname2", "サービス内容"},
        {"netc", "サービス内容備考"},
        {"netcc1", "予備（文字４）"},
        {"netcc2", "予備（文字50）"},
        {"carname1", "車両名略称"},
        {"carname2", "車両名"},
        {"caretc1", "備考略"},
        {"caretc2", "備考"},
        {"jname", "事業所名"},
        {"jadd", "住所"},
        {"jtel", "電話番号"},
        {"jfax", "FAX番号"},
        {"carid", "車両"},
        {"nid", "サービス内容"},
        {"ss1", "開始時"},
        {"ss2", "開始分"},
        {"sss", "サービス提供時間"},
    };
    const QString c = column.startsWith(QLatin1String("createplan_")) ? column.mid(11) : column;
    return captions.value(c, c);
}

} // namespace

QString describeStoreError(const QString &driverText) {
    static const QRegularExpression maxLen(
        QStringLiteral("CHECK constraint failed: (\\w+)_max_(\\d+)"));
    static const QRegularExpression notEmpty(
        QStringLiteral("CHECK constraint failed: (\\w+)_not_empty"));
    static const QRegularExpression notNull(
        QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    static const QRegularExpression isDate(
        QStringLiteral("CHECK constraint failed: (\\w+)_is_date"));
    static const QRegularExpression unique(QStringLiteral("UNIQUE constraint failed"));

    QString sentence;
    QRegularExpressionMatch m;
    // The greedy (\w+) backtracks to the last "_max_", so cetc2_max_20 gives column cetc2 (shown
    // as 備考) and the limit 20. The notNull pattern skips the table part of "table.column".
    if ((m = maxLen.match(driverText)).hasMatch())
        sentence = QStringLiteral("「%1」に入力できるのは%2文字までです。")
                       .arg(caption(m.captured(1)), m.captured(2));
    else if ((m = notEmpty.match(driverText)).hasMatch() ||
             (m = notNull.match(driverText)).hasMatch())
        sentence = QStringLiteral("「%1」を入力してください。").arg(caption(m.captured(1)));
    else if ((m = isDate.match(driverText)).hasMatch())
        sentence = QStringLiteral("「%1」の日付が正しくありません。").arg(caption(m.captured(1)));
    else if (unique.match(driverText).hasMatch())
        sentence = QStringLiteral("同じ番号のデータが既にあります。");

    // When no pattern matches, the general failure message carries the driver text alone.
    if (sentence.isEmpty())
        return QStringLiteral("データベースの処理に失敗しました。\n%1").arg(driverText);
    return QStringLiteral("登録できませんでした。\n%1\n(%2)").arg(sentence, driverText);
}

// databaseText is preferred, and the driver text stands in when it is empty.
QString describeStoreError(const QSqlError &error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return describeStoreError(text);
}

} // namespace kepo
