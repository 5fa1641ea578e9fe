/*
 * Turns the error of a failed server connection into a message that says what setting to check. It
 * takes the driver's database text, or the general text if that is empty. It then tests the text
 * for known phrases of the server's client library in a fixed order; the first match picks the
 * advice, and anything unmatched gets general advice. The result has three lines: the connection
 * as describe() gives it, the advice, and the library's own text in parentheses.
 */
#include "ConnectFailure.h"

#include "ServerSettings.h"

#include <QSqlError>

namespace kepo {

QString describeConnectFailure(const ServerSettings &server, const QSqlError &error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    text = text.trimmed();
    // An empty host is named "localhost", the same way ServerSettings::describe shows it.
    const QString host = server.host.isEmpty() ? QStringLiteral("localhost") : server.host;
    // A plain, case-sensitive substring test on the trimmed error text.
    auto has = [&text](const char *words) { return text.contains(QLatin1String(words)); };
    QString what;
    // The order matters. "does not exist" alone does not say what is missing, so it is tested
    // together with `database "` or `role "` to pick the database or the user. A missing socket
    // file ("No such file or directory") is handled the same way as a refused connection.
    if (has("could not translate host name") || has("Name or service not known") ||
        has("Temporary failure in name resolution") || has("nodename nor servname"))
        what = QStringLiteral("ホスト「%1」が見つかりません。\n「ホスト」の名前（またはIPアドレス）"
                              "を確かめてください。")
                   .arg(host);
    else if (has("Connection refused") || has("No such file or directory"))
        what = QStringLiteral("ホスト「%1」のポート %2 で、データベースのサーバーが応答しません。\n"
                              "サーバーが動いているか、「ポート」の番号が正しいかを確かめて"
                              "ください。")
                   .arg(host)
                   .arg(server.port);
    else if (has("timeout expired") || has("No route to host") || has("Network is unreachable"))
        what = QStringLiteral("ホスト「%1」に届きませんでした（時間切れか、ネットワークがつながって"
                              "いません）。\nネットワークと「ホスト」の名前を確かめてください。")
                   .arg(host);
    else if (has("no password supplied"))
        what = QStringLiteral("サーバーがユーザー「%1」のパスワードを求めていますが、パスワードが"
                              "ありません。\n「パスワード」に入力するか、パスワードファイル"
                              "（~/.pgpass）に書いてください。")
                   .arg(server.user);
    else if (has("password authentication failed"))
        what = QStringLiteral("ユーザー「%1」のパスワードが違うか、そのユーザーがサーバーに"
                              "ありません。\n「ユーザー」と「パスワード」（またはパスワード"
                              "ファイル）を確かめてください。")
                   .arg(server.user);
    else if (has("does not exist") && has("database \""))
        what = QStringLiteral("サーバーにデータベース「%1」がありません。\n「データベース」の"
                              "名前を確かめてください（データベースはサーバーの管理者が作り"
                              "ます）。")
                   .arg(server.database);
    else if (has("does not exist") && has("role \""))
        what = QStringLiteral("サーバーにユーザー「%1」がありません。\n「ユーザー」を確かめて"
                              "ください。")
                   .arg(server.user);
    else if (has("no pg_hba.conf entry"))
        what = QStringLiteral("サーバーが、この端末からユーザー「%1」で接続することを許して"
                              "いません。\nサーバーの管理者に連絡してください。")
                   .arg(server.user);
    else if (has("not currently accepting connections"))
        what = QStringLiteral("サーバーが、今はデータベース「%1」への接続を受け付けていません。\n"
                              "しばらく待ってからもう一度行うか、サーバーの管理者に確かめて"
                              "ください。")
                   .arg(server.database);
    else if (has("is starting up") || has("is shutting down") || has("in recovery mode"))
        what = QStringLiteral("データベースのサーバーが起動中か停止中です。\nしばらく待ってから、"
                              "もう一度行ってください。");
    else if (has("too many") || has("connection slots"))
        what = QStringLiteral("データベースのサーバーにつながっている端末が多すぎます。\n"
                              "しばらく待ってからもう一度行うか、サーバーの管理者に連絡して"
                              "ください。");
    else
        what = QStringLiteral("サーバーが動いているか、接続の設定（ホスト、ポート、データベース、"
                              "ユーザー）とパスワードが正しいかを確かめてください。");
    // For example, this gives "…接続できませんでした。", then "desk1@db:5432/kepo", then the advice, then
    // "(the library's text)".
    return QStringLiteral("データベースのサーバーに接続できませんでした。\n%1\n%2\n(%3)")
        .arg(server.describe(), what, text);
}

} // namespace kepo
