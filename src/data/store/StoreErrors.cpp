/*
 * Builds the staff's sentences for failures of either store and finds the column a refusal names.
 * describeStoreError(QSqlError) sends server errors to describeServerError and file errors to the
 * text overload. That overload maps SQLite's result code, or its text via codeOfText, to
 * describeFileFault's sentence about DbFileName; it then tries describeConstraint, and finally a
 * general line. refusedColumn and describeRefusedRow rewrite a server's text with asFileRefusal
 * first, so one set of SQLite-style patterns and sentences serves both stores.
 */
#include "StoreErrors.h"

#include "ColumnCatalogue.h"
#include "ServerErrors.h"
#include "data/base/ProgramValues.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

#include <sqlite3.h>

namespace kepo {

QString describeFileFault(int code, const QString &file) {
    const QString where = QDir::toNativeSeparators(file);
    // Masking to the low byte turns an extended result code into its primary one:
    // SQLITE_IOERR_READ (266 = 10 + 256) gives 10, which is SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("データベースファイルを別のプログラム（または別のパソコンで動いている"
                              "このプログラム）が使用中のため、処理できませんでした。\n%1\n"
                              "しばらく待ってからもう一度行ってください。続くときは、このファイルを"
                              "使っている他のプログラムを終了してください。")
            .arg(where);
    case SQLITE_READONLY:
        return QStringLiteral(
                   "データベースファイルが読み取り専用のため、書き込めませんでした。\n%1\n"
                   "このファイルとそのフォルダに書き込みの権限を与えてから、プログラムを"
                   "再起動してください。")
            .arg(where);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral(
                   "データベースファイルの読み書きに失敗しました（ディスクの入出力エラー）。"
                   "\n%1\nディスクやネットワークの接続を確認してから、もう一度行って"
                   "ください。続くときは、プログラムを再起動してください。")
            .arg(where);
    case SQLITE_FULL:
        return QStringLiteral("ディスクの空きが足りないため、データベースファイルに書き込めません"
                              "でした。\n%1\n不要なファイルを削除して空きを作ってから、もう一度"
                              "行ってください。")
            .arg(where);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral(
                   "データベースファイルが壊れているため、読み書きできませんでした。\n%1\n"
                   "プログラムを終了し、最後にとったバックアップのコピーをこの場所へ"
                   "戻してください。")
            .arg(where);
    // Constraint failures and every other code come back empty, so the caller goes on to
    // describeConstraint.
    default:
        return {};
    }
}

QString rowGoneMessage(const QString &table) {
    return QStringLiteral("この%1のデータは、別の画面か別のパソコンで既に削除されています。\n"
                          "変更は保存されていません。入力した内容は画面に残っています。\n"
                          "「変更のキャンセル」で取り消してから、一覧を開き直してください。")
        .arg(tableCaption(table));
}

namespace {

// The file faults by the text SQLite gives when no code came with it.
int codeOfText(const QString &text) {
    // The first phrase contained in the text wins. No match gives SQLITE_OK, for which
    // describeFileFault returns empty.
    static const std::pair<const char *, int> texts[] = {
        {"database is locked", SQLITE_BUSY},
        {"database table is locked", SQLITE_LOCKED},
        {"attempt to write a readonly database", SQLITE_READONLY},
        {"disk I/O error", SQLITE_IOERR},
        {"database or disk is full", SQLITE_FULL},
        {"database disk image is malformed", SQLITE_CORRUPT},
        {"file is not a database", SQLITE_NOTADB},
    };
    for (const auto &[t, code] : texts)
        if (text.contains(QLatin1String(t)))
            return code;
    return SQLITE_OK;
}

} // namespace

QString refusedColumn(const QSqlError &error) {
    QString text = error.databaseText();
    // A server's text is rewritten into SQLite's wording first. A server text that is no
    // constraint refusal becomes empty and matches neither pattern.
    if (isServerCode(error.nativeErrorCode()))
        text = asFileRefusal(text);
    // The lazy \w+? together with the anchored list of rule suffixes splits a constraint name at
    // its rule: "cetc2_max_20" gives cetc2, and "sdate_not_before_x" gives sdate. A name ending in
    // no listed rule, such as srto_after_srfrom, gives no column.
    static const QRegularExpression rule(QStringLiteral(
        "CHECK constraint failed: (\\w+?)_(max_\\d+|not_empty|is_date|is_integer|yes_no|"
        "is_monthday|in_range|not_before_\\w+)$"));
    static const QRegularExpression notNull(
        QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    // Only the anchored CHECK pattern needs the trim; the NOT NULL pattern is unanchored.
    QRegularExpressionMatch m = rule.match(text.trimmed());
    if (m.hasMatch())
        return m.captured(1);
    m = notNull.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString describeStoreError(const QString &driverText, const QString &nativeCode) {
    bool numeric = false;
    // toInt fails on an empty code or a SQLSTATE. Codes 0 and 1 (SQLITE_OK, SQLITE_ERROR) say
    // nothing about the file, so the text decides: an empty code with "database is locked" gives
    // SQLITE_BUSY.
    int code = nativeCode.toInt(&numeric);
    if (!numeric || code == SQLITE_OK || code == SQLITE_ERROR)
        code = codeOfText(driverText);
    // File faults are tested before constraints, so a busy or damaged file is reported as such and
    // not as a refused value.
    const QString fault = describeFileFault(code, DbFileName);
    if (!fault.isEmpty())
        return QStringLiteral("%1\n(%2)").arg(fault, driverText);

    const QString sentence = describeConstraint(driverText);
    if (sentence.isEmpty())
        return QStringLiteral("データベースの処理に失敗しました。\n%1").arg(driverText);
    // The rule's own sentence names the field; the store's text is no help there.
    return QStringLiteral("登録できませんでした。\n%1").arg(sentence);
}

QString describeRefusedRow(const QSqlError &error) {
    const QString text = error.databaseText();
    // On a server, a mapped constraint gets its sentence. Otherwise, classes 23 (integrity) and 22
    // (data) still concern the row's values and return the server text, while any other class is a
    // failure of the store and gives empty.
    if (isServerCode(error.nativeErrorCode())) {
        const QString state = error.nativeErrorCode();
        const QString sentence = describeConstraint(asFileRefusal(text));
        if (!sentence.isEmpty())
            return sentence;
        if (state.startsWith(QLatin1String("23")) || state.startsWith(QLatin1String("22")))
            return text.trimmed();
        return {};
    }
    const QString sentence = describeConstraint(text);
    if (!sentence.isEmpty())
        return sentence;
    // On the file, a "constraint failed" text with no sentence is still about the row and is
    // returned as it stands; anything else gives empty.
    return text.contains(QLatin1String("constraint failed")) ? text : QString();
}

QString describeStoreError(const QSqlError &error) {
    // The error says which store made it: a server's code is a five-character
    // SQLSTATE, the file's a number of at most four digits; a server's
    // failure without a code (a connection that never opened) carries the
    // driver's name. So a move between the stores, which holds both at once,
    // is told in each one's words.
    if (isServerCode(error.nativeErrorCode()) ||
        error.driverText().startsWith(QLatin1String("QPSQL")))
        return describeServerError(error);
    // For the file, the text falls back to text() and goes with SQLite's numeric code through the
    // text overload.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return describeStoreError(text, error.nativeErrorCode());
}

} // namespace kepo
