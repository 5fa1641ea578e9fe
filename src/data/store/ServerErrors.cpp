/*
 * Turns a PostgreSQL server's refusal or failure into a sentence for the office staff.
 * describeServerError first tries asFileRefusal, which rewrites the server's constraint text into
 * SQLite's wording so that describeConstraint can name the field. Failing that, serverFault picks
 * a sentence from the SQLSTATE or from the client library's text. Failing both, it gives a general
 * failure line. Under a fault sentence the server's own trimmed text stays in brackets.
 */
#include "ServerErrors.h"

#include "ConstraintSentences.h"

#include <QRegularExpression>
#include <QSqlError>

namespace kepo {

// Only the length is tested, so any five characters pass: "23514" gives true, while SQLite's "19"
// gives false.
bool isServerCode(const QString &nativeCode) {
    return nativeCode.size() == 5;
}

// The three patterns are tried in order (check, not-null, unique), and the first match wins. For
// example, 'null value in column "cname1" of relation "t_c" violates not-null constraint' gives
// "NOT NULL constraint failed: t_c.cname1"; without the relation part, the table is written as t.
QString asFileRefusal(const QString &serverText) {
    static const QRegularExpression check(QStringLiteral("violates check constraint \"(\\w+)\""));
    static const QRegularExpression notNull(QStringLiteral(
        "null value in column \"(\\w+)\" (?:of relation \"(\\w+)\" )?violates not-null"));
    // DotMatchesEverythingOption lets .* cross the line break before the detail line that carries
    // "Key (col)". When the key names a single column, that column is used instead of the
    // constraint name, so Key (ddate) gives t.ddate; a key of several columns leaves the
    // constraint name.
    static const QRegularExpression unique(
        QStringLiteral(
            "duplicate key value violates unique constraint \"(\\w+)\"(?:.*Key \\((\\w+)\\))?"),
        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m;
    if ((m = check.match(serverText)).hasMatch())
        return QStringLiteral("CHECK constraint failed: %1").arg(m.captured(1));
    if ((m = notNull.match(serverText)).hasMatch())
        return QStringLiteral("NOT NULL constraint failed: %1.%2")
            .arg(m.captured(2).isEmpty() ? QStringLiteral("t") : m.captured(2), m.captured(1));
    if ((m = unique.match(serverText)).hasMatch())
        return QStringLiteral("UNIQUE constraint failed: t.%1")
            .arg(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2));
    return {};
}

namespace {

// What happened to the server, by the class of its SQLSTATE (or, for a
// connection that broke, by the client library's text).
QString serverFault(const QString &state, const QString &text) {
    // Class 08 (connection) and 57P (operator intervention) are matched by code; the four texts
    // catch a connection that broke before any SQLSTATE arrived.
    const QString cls = state.left(2);
    if (cls == QLatin1String("08") || state.startsWith(QLatin1String("57P")) ||
        text.contains(QLatin1String("server closed the connection")) ||
        text.contains(QLatin1String("no connection to the server")) ||
        text.contains(QLatin1String("could not connect")) ||
        text.contains(QLatin1String("Connection refused")))
        return QStringLiteral("データベースのサーバーとの接続が切れました（サーバーが止まったか、"
                              "ネットワークが切れています）。\nネットワークとサーバーが動いているか"
                              "を確かめてから、もう一度行ってください。プログラムは次の操作のときに"
                              "サーバーにつなぎ直します（起動し直す必要はありません）。");
    // Lock not available (55P03), deadlock (40P01) and serialization failure (40001) all read as
    // another desk working on the same data.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
        state == QLatin1String("40001"))
        return QStringLiteral("別の端末が同じデータを処理中のため、処理できませんでした。\n"
                              "しばらく待ってからもう一度行ってください。");
    if (state == QLatin1String("53100"))
        return QStringLiteral("データベースのサーバーのディスクの空きが足りないため、書き込めません"
                              "でした。\nサーバーの管理者に連絡してください。");
    if (state == QLatin1String("42501"))
        return QStringLiteral("データベースのサーバーが、この接続のユーザーにはこの処理を許して"
                              "いません（書き込むなどの権限がありません）。\n書き込める"
                              "ユーザーで接続するか、サーバーの管理者に権限を付けてもらって"
                              "ください。");
    if (state == QLatin1String("28000") || state == QLatin1String("28P01") ||
        text.contains(QLatin1String("password authentication failed")))
        return QStringLiteral("データベースのサーバーが、この接続のユーザー名かパスワードを受け"
                              "付けませんでした。\n「サーバー接続の設定」のユーザーとパスワード"
                              "（またはパスワードファイル）を確かめてください。");
    if (state == QLatin1String("25006"))
        return QStringLiteral("データベースのサーバーが、この接続での書き込みを受け付けません"
                              "（読み取り専用です）。\n書き込めるユーザーで接続するか、サーバーの"
                              "管理者に連絡してください。");
    // A NUL cuts the value the driver sends short (its quote never closes);
    // bytes that are no UTF-8 are refused as such.
    if (state == QLatin1String("22021") ||
        text.contains(QLatin1String("unterminated quoted string")) ||
        text.contains(QLatin1String("invalid byte sequence")))
        return QStringLiteral(
            "サーバーのデータベースに保存できない文字（NUL 文字など、画面に見えない"
            "文字）が入っているため、登録できませんでした。\nその文字を消して"
            "から、もう一度行ってください。何も書き込んでいません。");
    // 22003 (numeric out of range) and 22P02 (invalid text representation) both get the sentence
    // quoting the 32-bit integer range.
    if (state == QLatin1String("22003") || state == QLatin1String("22P02"))
        return QStringLiteral("登録できませんでした。\n数値として正しくないか、"
                              "-2147483648 から 2147483647 までの整数ではない値があります。");
    return {};
}

} // namespace

QString describeServerError(const QSqlError &error) {
    // databaseText is the server's message; error.text() stands in when the server gave none.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    text = text.trimmed();
    // A constraint refusal is tried first. If describeConstraint has no sentence for it, the error
    // still goes on through serverFault and then to the general line.
    const QString refusal = asFileRefusal(text);
    if (!refusal.isEmpty()) {
        const QString sentence = describeConstraint(refusal);
        if (!sentence.isEmpty())
            return QStringLiteral("登録できませんでした。\n%1").arg(sentence);
    }
    const QString fault = serverFault(error.nativeErrorCode(), text);
    if (!fault.isEmpty())
        return QStringLiteral("%1\n(%2)").arg(fault, text);
    return QStringLiteral("データベースの処理に失敗しました。\n%1").arg(text);
}

} // namespace kepo
