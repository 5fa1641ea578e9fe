/*
 * Keeps the chosen server connection in the per-user QSettings group "server" and reads it back,
 * falling back to the default port for a bad stored value. It parses a connection written as
 * keyword=value pairs, and formats a connection for display. The password is never written, and
 * storing removes any stored password.
 */
#include "ServerSettings.h"

#include <QSettings>

namespace kepo {

namespace {
const char kGroup[] = "server";
} // namespace

// For example, an empty host, port 5432, database "kepo" and user "desk1" give
// "desk1@localhost:5432/kepo". With no user the "@" part is left off.
QString ServerSettings::describe() const {
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    where += QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    return user.isEmpty() ? where : user + QLatin1Char('@') + where;
}

ServerSettings storedServerSettings() {
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    ServerSettings s;
    s.host = settings.value(QStringLiteral("host")).toString();
    bool ok = false;
    // A stored port that is missing, not a number, or outside 1..65535 (0, 70000) falls back to
    // 5432.
    const int port = settings.value(QStringLiteral("port"), 5432).toInt(&ok);
    s.port = ok && port > 0 && port < 65536 ? port : 5432;
    s.database = settings.value(QStringLiteral("database")).toString();
    s.user = settings.value(QStringLiteral("user")).toString();
    return s;
}

void storeServerSettings(const ServerSettings &server) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QStringLiteral("host"), server.host);
    settings.setValue(QStringLiteral("port"), server.port);
    settings.setValue(QStringLiteral("database"), server.database);
    settings.setValue(QStringLiteral("user"), server.user);
    settings.remove(QStringLiteral("password"));
}

// Removing the whole group makes storedServerSettings return defaults with an empty database, so
// isSet() is false.
void forgetServerSettings() {
    QSettings settings;
    settings.remove(QLatin1String(kGroup));
}

// A small scanner: skip spaces, take the key up to the next "=", skip spaces, then read a quoted
// or bare value. For example "port = 5432" works because the key is trimmed. A key given twice
// keeps its last value, and `server` is written only on success.
bool parseServerSettings(const QString &text, ServerSettings *server, QString *error) {
    ServerSettings s;
    int i = 0;
    const int n = int(text.size());
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            return fail(QStringLiteral("サーバーの指定「%1」に「=」がありません。").arg(text.mid(i)));
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        // Inside quotes a backslash takes the next character as it is, so 'a\'b' gives a'b. A
        // closing quote that never comes is an error.
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text.at(i++);
                if (c == QLatin1Char('\\') && i < n) {
                    value += text.at(i++);
                } else if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                return fail(QStringLiteral("サーバーの指定で「'」が閉じていません。"));
        } else {
            while (i < n && !text.at(i).isSpace())
                value += text.at(i++);
        }
        // hostaddr goes into the same field as host, so whichever comes last wins.
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            s.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                return fail(QStringLiteral("ポート番号「%1」は 1 から 65535 までの数ではありません。")
                                .arg(value));
            s.port = port;
        } else if (key == QLatin1String("dbname")) {
            s.database = value;
        } else if (key == QLatin1String("user")) {
            s.user = value;
        } else {
            return fail(QStringLiteral("サーバーの指定「%1」は使えません。使えるのは host、port、"
                                       "dbname、user です。")
                            .arg(key));
        }
    }
    // Only the database name is required, so empty text fails here. The other fields keep their
    // defaults.
    if (s.database.isEmpty())
        return fail(QStringLiteral("サーバーの指定にデータベース名（dbname）がありません。"));
    *server = s;
    return true;
}

QString serverLooksAfterItsDatabase() {
    return QStringLiteral(
        "サーバーのデータベースは、サーバーの管理者がバックアップと最適化を行います。");
}

} // namespace kepo
