/*
 * Turns the command line into a StoreChoice. Any problem fills error with a message plus the usage
 * text and leaves server unset. --file returns an empty choice, --server parses its single value,
 * and with neither option the stored server settings are used.
 */
#include "StoreChoice.h"

#include <QCommandLineParser>

namespace kepo {

StoreChoice chooseStore(const QStringList &arguments) {
    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-server" works like "--server".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("このサーバーのデータベースで作業します。"),
        QStringLiteral("host=... port=... dbname=... user=..."));
    const QCommandLineOption fileOption(QStringLiteral("file"),
                                        QStringLiteral("今回はデータベースファイルで作業します。"));
    parser.addOption(serverOption);
    parser.addOption(fileOption);

    StoreChoice choice;
    const QString usage = QStringLiteral("\n\n使い方：\n  kepo --server \"host=サーバー port=5432 "
                                         "dbname=データベース user=ユーザー\"\n  kepo --file");
    // Parsing fails on an unknown option or a missing value; the first unknown name is reported
    // with "--" in front, e.g. "-x" is shown as "--x".
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        choice.error = unknown.isEmpty() ? QStringLiteral("起動の指定が正しくありません。")
                                         : QStringLiteral("起動の指定「%1」は使えません。")
                                               .arg(QStringLiteral("--") + unknown.first());
        choice.error += usage;
        return choice;
    }
    // Stray words are refused too, e.g. "kepo foo" reports "foo"; the program name at the front is
    // not counted as one.
    if (!parser.positionalArguments().isEmpty()) {
        choice.error = QStringLiteral("起動の指定「%1」は使えません。")
                           .arg(parser.positionalArguments().first()) +
                       usage;
        return choice;
    }
    const bool server = parser.isSet(serverOption);
    const bool file = parser.isSet(fileOption);
    if (server && file) {
        choice.error =
            QStringLiteral("--server と --file は、どちらか一方だけを指定してください。") + usage;
        return choice;
    }
    if (file)
        return choice;
    if (server) {
        const QStringList values = parser.values(serverOption);
        // Every occurrence of the option is kept, so "--server a --server b" yields two values and
        // is refused.
        if (values.size() > 1) {
            choice.error = QStringLiteral("--server は一度だけ指定してください。") + usage;
            return choice;
        }
        QString error;
        if (!parseServerSettings(values.first(), &choice.server, &error)) {
            // A partly filled ServerSettings is reset, so an error result never carries a server.
            choice.server = ServerSettings();
            choice.error = error + QStringLiteral("\nプログラムを終了します。") + usage;
        }
        return choice;
    }
    // With neither option, the stored settings are used; an unset result means the database file.
    choice.server = storedServerSettings();
    return choice;
}

} // namespace kepo
