/*
 * Turns errors from a database server, whose native codes are five-character SQLSTATEs, into
 * messages for the user. asFileRefusal rewrites the server's constraint text into the wording of
 * SQLite's constraint messages, so that describeConstraint can word it. Anything that cannot be
 * worded that way goes to serverFault, which picks a message by SQLSTATE or by the client
 * library's text. Whatever remains gets the general failure message, and every path keeps the
 * server's text underneath.
 */
#include "ServerErrors.h"

#include "StoreErrors.h"

#include <QRegularExpression>
#include <QSqlError>

namespace kepo {

// This goes by length only: any five-character code counts, such as "23505", while a shorter code
// such as "19" does not.
bool isServerCode(const QString &nativeCode) {
    return nativeCode.size() == 5;
}

// The patterns are tried in order: check, not-null, unique. For example, 'null value in column
// "cname1" of relation "t_c" violates not-null' gives "NOT NULL constraint failed: t_c.cname1",
// and without the relation part the table becomes t. For a unique violation, a column named by a
// later "Key (...)" part is preferred over the constraint name, and DotMatchesEverything lets the
// match reach across lines.
QString asFileRefusal(const QString &serverText) {
    static const QRegularExpression check(
        QStringLiteral("violates check constraint \"(\\w+)\""));
    static const QRegularExpression notNull(QStringLiteral(
        "null value in column \"(\\w+)\" (?:of relation \"(\\w+)\" )?violates not-null"));
    static const QRegularExpression unique(QStringLiteral(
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
    // The first group that matches wins: lost connection, lock or serialization conflict, full
    // disk, permission or login, read-only server, then a bad or out-of-range number. For example,
    // 40P01 gives the "another terminal" message. A code in no group returns empty, so the caller
    // falls back to its general message.
    const QString cls = state.left(2);
    if (cls == QLatin1String("08") || state.startsWith(QLatin1String("57P")) ||
        text.contains(QLatin1String("server closed the connection")) ||
        text.contains(QLatin1String("no connection to the server")) ||
        text.contains(QLatin1String("could not connect")) ||
        text.contains(QLatin1String("Connection refused")))
        return QStringLiteral("データベースのサーバーとつながりませんでした（接続が切れたか、"
                              "サーバーが止まっています）。\nネットワークとサーバーが動いているか"
                              "を確かめてから、もう一度行ってください。続くときは、プログラムを"
                              "起動し直してください。");
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
        state == QLatin1String("40001"))
        return QStringLiteral("別の端末が同じデータを処理中のため、処理できませんでした。\n"
                              "しばらく待ってからもう一度行ってください。");
    if (state == QLatin1String("53100"))
        return QStringLiteral("データベースのサーバーのディスクの空きが足りないため、書き込めません"
                              "でした。\nサーバーの管理者に連絡してください。");
    if (state == QLatin1String("42501") || state == QLatin1String("28000") ||
        state == QLatin1String("28P01") ||
        text.contains(QLatin1String("password authentication failed")))
        return QStringLiteral("データベースのサーバーで、このユーザーには許されていない処理です"
                              "（ユーザー名かパスワード、権限が違います）。\n接続の設定を確かめるか、"
                              "サーバーの管理者に連絡してください。");
    if (state == QLatin1String("25006"))
        return QStringLiteral("データベースのサーバーが読み取り専用のため、書き込めませんでした。\n"
                              "サーバーの管理者に連絡してください。");
    if (state == QLatin1String("22003") || state == QLatin1String("22P02"))
        return QStringLiteral("登録できませんでした。\n数値として正しくないか、"
                              "-2147483648 から 2147483647 までの整数ではない値があります。");
    return {};
}

} // namespace

QString describeServerError(const QSqlError &error) {
    // databaseText is preferred because it carries the server's own wording, and the driver text
    // stands in when it is empty. A refusal that describeConstraint cannot word is not dropped; it
    // falls through to serverFault.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    text = text.trimmed();
    const QString refusal = asFileRefusal(text);
    if (!refusal.isEmpty()) {
        const QString sentence = describeConstraint(refusal);
        if (!sentence.isEmpty())
            return QStringLiteral("登録できませんでした。\n%1\n(%2)").arg(sentence, text);
    }
    const QString fault = serverFault(error.nativeErrorCode(), text);
    if (!fault.isEmpty())
        return QStringLiteral("%1\n(%2)").arg(fault, text);
    return QStringLiteral("データベースの処理に失敗しました。\n%1").arg(text);
}

} // namespace kepo
