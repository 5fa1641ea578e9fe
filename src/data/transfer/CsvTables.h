#pragma once

#include "data/store/ColumnCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the CSV files of customers, weekly patterns, visits, staff, crews and
// the visits' results hold: one list
// of columns per file, in file order. A stored column is a column of the
// catalogue (its caption is the file's header, its rule the import's check);
// a name from another table is written for reading only. A column added to
// a table is one more entry here; a file written before it came is still
// read (the column then takes its default, or keeps its value on a row that
// is changed).
namespace kepo {

enum class CsvKind { Customers, WeeklyPatterns, Visits, Staff, Crews, Results };

struct CsvColumn {
    QString caption;
    const ColumnRule *rule = nullptr; // null for a name shown for reading only
    QString select;                   // the expression the export reads
    // A stored column that tells which stored row a row of the file is
    // (the date, customer and start of a visit); an import reads it to find
    // the row and never writes it.
    bool finds = false;
    bool isKey() const { return rule && rule->key; }
    bool isStored() const { return rule != nullptr; }
};

struct CsvTable {
    CsvKind kind;
    QString table;   // t_c, t_w, t_s
    QString title;   // 顧客情報, 週間予定, 訪問予定
    QString from;    // FROM clause of the export, the table aliased as x
    QString orderBy; // ORDER BY clause of the export
    bool importable = true;
    QList<CsvColumn> columns;
    QString dateColumn; // the day of a row, for a file of a date range (x.sdate); empty: all rows
    // Captions of another file an import passes over (a visits' file read
    // for its results: the plan's columns).
    QStringList passedOver;
    const CsvColumn *keyColumn() const;
    QStringList captions() const;
    const CsvColumn *column(const QString &caption) const;
};

const CsvTable &csvTable(CsvKind kind);

} // namespace kepo
