#pragma once

#include <QList>
#include <QString>

// What the CSV files of customers, weekly patterns and visits hold: one list
// of columns per file, in file order, each with its caption (the header the
// file carries, as the windows label the field), the column of its table and
// its kind of value. A column added to a table is one more entry here; a file
// written before it came is still read (the column then takes its default).
namespace kepo {

enum class CsvKind { Customers, WeeklyPatterns, Visits };

enum class CsvValue { Integer, YesNo, Text, Date, Real };

struct CsvColumn {
    QString caption;
    QString column; // column of the table; empty for a name shown for reading only
    QString select; // the expression the export reads
    CsvValue value;
    bool key = false; // the table's key
};

struct CsvTable {
    CsvKind kind;
    QString table;   // t_c, t_w, t_s
    QString title;   // 顧客情報, 週間予定, 訪問予定
    QString from;    // FROM clause of the export, the table aliased as x
    QString orderBy; // ORDER BY clause of the export
    QList<CsvColumn> columns;
    const CsvColumn *keyColumn() const;
    QStringList captions() const;
};

const CsvTable &csvTable(CsvKind kind);

} // namespace kepo
