#pragma once

#include "CsvFile.h"
#include "CsvTables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kepo {

// A row the import cannot take: its row in the file (the header is row 1)
// and why.
struct CsvRowProblem {
    int row = 0;
    QString reason;
};

// A CSV file of customers or weekly patterns read and checked against the
// database, ready to be shown and then written. A row whose number (顧客番号,
// 週間予定番号) is in the database changes that row; a row without a number,
// or with one not in use, is added (under that number when it has one).
// Columns missing from the file keep their values (changed rows) or take
// their defaults (added rows); the names a file carries for reading only
// (the customer's name on a weekly row) are passed over.
struct CsvImport {
    CsvKind kind = CsvKind::Customers;
    QStringList header;
    QList<QStringList> rows;       // the data rows as read
    QList<CsvRowProblem> problems; // rows that cannot be taken
    QString fileError;             // the file as a whole cannot be taken
    int adds = 0;
    int changes = 0;

    bool ok() const { return fileError.isEmpty() && problems.isEmpty(); }
    // What is wrong, for the user: the file's fault or one line per row.
    QString problemText() const;
};

// Reads `bytes` (a file's contents) and tries every row in a transaction
// that is undone: nothing is written, and every row the database would
// refuse is listed with its reason.
CsvImport checkCsvImport(QSqlDatabase db, CsvKind kind, const QByteArray &bytes,
                         CsvEncoding encoding);

// Writes every row in one transaction, after checking them again: all rows
// or, when any row is refused or the store fails, none. `error` says what
// happened and that nothing was written.
bool applyCsvImport(QSqlDatabase db, CsvImport &import, QString *error);

} // namespace kepo
