/*
 * Exports one kind of table to a CSV file. exportCsv builds a query from the kind's column list,
 * with a date range only for visits. fieldText formats each value by its column's type. All rows
 * are collected in a CsvWriter in memory. The bytes are written through QSaveFile only after the
 * query finished without error, so a failed export leaves no partial file.
 */
#include "CsvExport.h"

#include "StoreErrors.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

QString fieldText(const QVariant &v, CsvValue value) {
    // A null field becomes an empty CSV field for every column type.
    if (v.isNull())
        return QString();
    switch (value) {
    case CsvValue::Integer:
        return QString::number(v.toLongLong());
    case CsvValue::YesNo:
        // Any non-zero value is written as 1, so -1 or 2 both give "1".
        return v.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case CsvValue::Real:
        // 17 significant digits let a double read back as the same value; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    case CsvValue::Text:
    case CsvValue::Date:
        return v.toString();
    }
    return v.toString();
}

} // namespace

CsvExportResult exportCsv(const QSqlDatabase &db, CsvKind kind, CsvEncoding encoding,
                          const QString &path, const QDate &from, const QDate &to) {
    CsvExportResult result;
    const CsvTable &table = csvTable(kind);
    QStringList selects;
    for (const CsvColumn &c : table.columns)
        selects << c.select;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selects.join(u", "), table.from);
    // Only visits are filtered: rows whose sdate lies between the two dates, both ends included.
    // The dates are bound below as ISO text, yyyy-MM-dd.
    if (kind == CsvKind::Visits)
        sql += QStringLiteral(" WHERE x.sdate BETWEEN ? AND ?");
    sql += QStringLiteral(" ORDER BY ") + table.orderBy;

    QSqlQuery q(db);
    // Forward-only, since the rows are read once in order, so the query need not keep the ones
    // already read.
    q.setForwardOnly(true);
    q.prepare(sql);
    if (kind == CsvKind::Visits) {
        q.addBindValue(from.toString(Qt::ISODate));
        q.addBindValue(to.toString(Qt::ISODate));
    }
    const QString nothingMade = QStringLiteral("\nCSVファイルは作っていません。");
    if (!q.exec()) {
        result.error = describeStoreError(q.lastError()) + nothingMade;
        return result;
    }
    CsvWriter writer(encoding);
    if (!writer.addHeader(table.captions(), &result.error))
        return result;
    const qsizetype count = table.columns.size();
    QStringList fields;
    while (q.next()) {
        fields.clear();
        for (qsizetype i = 0; i < count; ++i)
            fields << fieldText(q.value(int(i)), table.columns.at(i).value);
        if (!writer.addRow(fields, &result.error))
            return result;
    }
    // An error while fetching ends next() just as the last row does, so it is checked here
    // separately.
    if (q.lastError().isValid()) {
        result.error = describeStoreError(q.lastError()) + nothingMade;
        return result;
    }
    q.finish();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.bytes()) != writer.bytes().size() ||
        !file.commit()) {
        result.error = QStringLiteral("CSVファイルを書けませんでした。\n%1\n（%2）\n"
                                      "書き込めるフォルダーか、ほかのソフトがそのファイルを"
                                      "開いていないか確かめてください。")
                           .arg(QDir::toNativeSeparators(path), file.errorString()) +
                       nothingMade;
        // Discards the temporary file, so any file already at path is left as it was.
        file.cancelWriting();
        return result;
    }
    // The header counts as a written row and is subtracted: 5 data rows give rowsWritten() 6 and
    // rows 5.
    result.rows = writer.rowsWritten() - 1;
    return result;
}

} // namespace kepo
