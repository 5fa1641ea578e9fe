/*
 * Writes store data out as CSV files. exportCsv builds one SELECT from a table's columns.
 * exportCrewTable lays a roster out over a date range, and exportMonthResults lists the visits
 * read for a range. Every row goes into a CsvWriter in memory first, and only when the whole
 * content is encoded does written hand the bytes to a QSaveFile. So a failure while reading,
 * encoding or saving returns an error and leaves any file already at the path as it was.
 */
#include "CsvExport.h"

#include "CsvValues.h"
#include "data/calendar/Holidays.h"
#include "data/records/CrewRoster.h"
#include "data/records/MonthResults.h"
#include "data/store/CodeNames.h"
#include "data/store/StoreErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVariant>

namespace kepo {

namespace {

// Why a file could not be written, in the user's words: a full disk, a
// folder that cannot be written, or the system's own text.
QString writeFailure(const QString &path, const QFileDevice &file, qint64 bytes) {
    // Free space is tested first, with 4096 bytes of margin: 100000 bytes to write with 103000
    // free counts as a full disk. A bytesAvailable of -1, meaning not known, skips on to the
    // folder checks.
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < bytes + 4096)
        return QStringLiteral("ディスクの空きが足りないため、CSVファイルを書けませんでした。\n%1\n"
                              "不要なファイルを削除して空きを作るか、別の場所を選んでください。")
            .arg(QDir::toNativeSeparators(path));
    // With space ruled out, a missing folder is named, then a read-only one; anything else falls
    // to the file's own errorString.
    const QFileInfo where(folder);
    if (!where.isDir())
        return QStringLiteral("CSVファイルを書くフォルダーがありません。\n%1")
            .arg(QDir::toNativeSeparators(folder));
    if (!where.isWritable())
        return QStringLiteral("このフォルダーには書き込めません（読み取り専用です）。\n%1\n"
                              "書き込めるフォルダーを選んでください。")
            .arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("CSVファイルを書けませんでした。\n%1\n（%2）\n"
                          "書き込めるフォルダーか、ほかのソフトがそのファイルを開いていないか"
                          "確かめてください。")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

// Appended to the errors that reading, range checks and saving make here; a CsvWriter's error is
// returned as the writer worded it.
const QString kNothingMade = QStringLiteral("\nCSVファイルは作っていません。");

// A name from another table is a text like any other.
const ColumnRule kShownName{{}, {}, {}, ValueKind::Text, 0, 0, 0, false, false, {}, {}};

// Puts the rows built into the file at `path`, whole or not at all.
CsvExportResult written(const CsvWriter &writer, const QString &path) {
    // QSaveFile writes beside the path and commit renames it into place. A short write is caught
    // by comparing the count, and cancelWriting drops the unfinished file.
    CsvExportResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.bytes()) != writer.bytes().size() ||
        !file.commit()) {
        result.error = writeFailure(path, file, writer.bytes().size()) + kNothingMade;
        file.cancelWriting();
        return result;
    }
    // rowsWritten includes the header: a header and 30 rows give 31 - 1 = 30.
    result.rows = writer.rowsWritten() - 1;
    return result;
}

} // namespace

CsvExportResult exportCsv(const QSqlDatabase &db, CsvKind kind, CsvEncoding encoding,
                          const QString &path, const QDate &from, const QDate &to) {
    CsvExportResult result;
    const CsvTable &table = csvTable(kind);
    QStringList selects;
    for (const CsvColumn &c : table.columns)
        selects << c.select;
    // Column i of the table becomes value i of each query row, the order that both the header and
    // the loop below rely on.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selects.join(u", "), table.from);
    // Only a table with a date column is filtered, both ends included; any other table exports
    // every row and ignores from and to.
    if (!table.dateColumn.isEmpty())
        sql += QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(table.dateColumn);
    sql += QStringLiteral(" ORDER BY ") + table.orderBy;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!table.dateColumn.isEmpty()) {
        q.addBindValue(from.toString(Qt::ISODate));
        q.addBindValue(to.toString(Qt::ISODate));
    }
    if (!q.exec()) {
        result.error = describeStoreError(q.lastError()) + kNothingMade;
        return result;
    }
    CsvWriter writer(encoding);
    if (!writer.addHeader(table.captions(), &result.error))
        return result;
    const qsizetype count = table.columns.size();
    QStringList fields;
    while (q.next()) {
        fields.clear();
        for (qsizetype i = 0; i < count; ++i) {
            const CsvColumn &c = table.columns.at(i);
            fields << csvFieldText(q.value(int(i)), c.rule ? *c.rule : kShownName);
        }
        if (!writer.addRow(fields, &result.error))
            return result;
    }
    // next() also returns false on a read error, so the error is checked before a possibly
    // shortened file is saved.
    if (q.lastError().isValid()) {
        result.error = describeStoreError(q.lastError()) + kNothingMade;
        return result;
    }
    q.finish();
    return written(writer, path);
}

CsvExportResult exportCrewTable(const QSqlDatabase &db, CsvEncoding encoding, const QString &path,
                                const QDate &from, const QDate &to) {
    CsvExportResult result;
    // The span is measured with qAbs and the ends are taken in order with qMin and qMax, so a
    // range given backwards gives the same table.
    if (qAbs(from.daysTo(to)) >= kCrewTableMaxDays) {
        result.error = crewTableTooLong() + kNothingMade;
        return result;
    }
    Roster roster;
    QSqlError error;
    if (!readRoster(db, qMin(from, to), qMax(from, to), &roster, &error)) {
        result.error = describeStoreError(error) + kNothingMade;
        return result;
    }
    const CrewTable table = crewTable(roster, qMin(from, to), qMax(from, to), true);
    QStringList header{QStringLiteral("番号"), QStringLiteral("氏名")};
    // Each day column is captioned with its date and the first character of weekdayAndHoliday in
    // brackets.
    for (const QDate &d : table.days)
        header << d.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') +
                      weekdayAndHoliday(d).left(1) + QLatin1Char(')');
    CsvWriter writer(encoding);
    if (!writer.addHeader(header, &result.error))
        return result;
    for (const CrewTableRow &row : table.rows)
        if (!writer.addRow(QStringList{QString::number(row.stid), row.name} + row.cells,
                           &result.error))
            return result;
    return written(writer, path);
}

CsvExportResult exportMonthResults(const QSqlDatabase &db, CsvEncoding encoding,
                                   const QString &path, const QDate &from, const QDate &to) {
    CsvExportResult result;
    if (qAbs(from.daysTo(to)) >= kResultsMaxDays) {
        result.error = resultsTooLong() + kNothingMade;
        return result;
    }
    QList<ResultVisit> visits;
    QSqlError error;
    if (!readResultVisits(db, qMin(from, to), qMax(from, to), &visits, &error)) {
        result.error = describeStoreError(error) + kNothingMade;
        return result;
    }
    CsvWriter writer(encoding);
    if (!writer.addHeader({QStringLiteral("日付"), QStringLiteral("顧客番号"),
                           QStringLiteral("氏名"), QStringLiteral("要介護度"),
                           QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("訪問者"),
                           QStringLiteral("入浴区分"), QStringLiteral("状態"),
                           QStringLiteral("中止理由")},
                          &result.error))
        return result;
    for (const ResultVisit &v : std::as_const(visits)) {
        QString team, bath, reason;
        // Only a visit done gets a team and a bath, and only a cancelled one gets a reason; any
        // other state leaves all three empty.
        if (v.state == Done) {
            team = visitTeamName(v.team);
            // A service without a bath is named by its service kind instead of a bath kind.
            bath = v.serviceKind == kServiceWithoutBath ? serviceKindName(kServiceWithoutBath)
                                                        : bathKindName(v.bath);
        } else if (v.state == Cancelled) {
            reason = cancelReasonName(v.cancel);
            if (v.cancel == kCancelReasonOther)
                reason += QStringLiteral("（%1）").arg(v.cancelNote);
        }
        // Only the name and the reason go through csvFieldText; the other fields are built here as
        // text already.
        const QStringList fields{v.date.toString(QStringLiteral("yyyy/MM/dd")),
                                 QString::number(v.cid),
                                 csvFieldText(v.name, kShownName),
                                 v.careLevel > 0 ? careLevelName(v.careLevel) : QString(),
                                 resultStartText(v),
                                 resultEndText(v),
                                 team,
                                 bath,
                                 visitStateName(v.state),
                                 csvFieldText(reason, kShownName)};
        if (!writer.addRow(fields, &result.error))
            return result;
    }
    return written(writer, path);
}

} // namespace kepo
