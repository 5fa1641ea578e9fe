#pragma once

#include "CsvFile.h"
#include "CsvTables.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace kepo {

// A row the import cannot take: its row in the file (the header is row 1)
// and why.
struct CsvRowProblem {
    int row = 0;
    QString reason;
};

// How far a long import has come (`done` of `total` steps); returning false
// cancels it.
using CsvProgress = std::function<bool(qint64 done, qint64 total)>;

// What checking a file needs to know of the database: the numbers in use
// in the table (a row with one of them changes that row) and, for weekly
// patterns, the customers, cars and service contents that exist. Read on
// the connection's thread; the check itself touches no connection.
struct CsvImportContext {
    QSet<qint64> keys;
    QSet<qint64> customers, cars, services, staff;

    // For a results file: every visit with what finds it and its result as
    // stored, by its number; the numbers of the visits by date, customer
    // and start; and the program's today (a later visit takes no result).
    struct Visit {
        int day = 0; // the date as a Julian day
        qint32 cid = 0;
        qint16 start = 0; // minutes since midnight
        qint8 state = 0, bath = 0, team = 0, cancel = -1;
        qint16 from = -1, to = -1; // -1: none
        QString cancelNote, note;
        QVariantMap result() const; // by the result's column names
    };
    struct Start {
        int day = 0;
        qint32 cid = 0;
        qint16 start = 0;
        bool operator==(const Start &) const = default;
    };
    QHash<qint64, Visit> visits;
    QMultiHash<Start, qint64> visitsAt;
    QDate today;
};

size_t qHash(const CsvImportContext::Start &s, size_t seed = 0);

// A results file (CsvKind::Results) changes the results of stored visits
// and adds none: a row meets its visit by 予定番号 or, without one, by
// 日付, 顧客番号, 開始時 and 開始分 (a row that meets none, or more than
// one, is refused); its result is checked as the windows check one
// (VisitResultRules) with what it leaves stored, and only the result's
// columns are written.
//
// A CSV file of customers or weekly patterns read and checked against the
// column catalogue, ready to be shown and then written. A row whose number
// (顧客番号, 週間予定番号) is in the database changes that row; a row
// without a number, or with one not in use, is added (under that number
// when it has one). Columns missing from the file keep their values
// (changed rows) or take their defaults (added rows), and so does an empty
// cell of a column that is not text (a yes/no, a number, a date): an empty
// cell never flips a value. An empty text cell empties the field. The names
// a file carries for reading only (the customer's name on a weekly row) are
// passed over. Texts are cleaned as the edits clean what is pasted.
struct CsvImport {
    CsvKind kind = CsvKind::Customers;
    QStringList header;
    CsvRecords rows;               // the data rows as read
    QList<CsvRowProblem> problems; // rows that cannot be taken
    QString fileError;             // the file as a whole cannot be taken
    int adds = 0;
    int changes = 0;
    int cleanedCells = 0; // texts that lost control characters or line breaks
    bool cancelled = false;

    bool ok() const { return fileError.isEmpty() && problems.isEmpty() && !cancelled; }
    // What is wrong, for the user: the file's fault or one line per row.
    QString problemText() const;
};

// Reads what the check needs of the database; false with `error` (the
// store's failure, in the user's words).
bool readCsvImportContext(QSqlDatabase db, CsvKind kind, CsvImportContext *context,
                          QString *error);

// Parses `bytes` (a file's contents) and checks every row against the
// catalogue and `context`. Touches no database connection, so it may run on
// a worker thread; `progress` is called from that thread.
CsvImport readCsvImport(CsvKind kind, const QByteArray &bytes, CsvEncoding encoding,
                        const CsvImportContext &context, const CsvProgress &progress = {});

// Both steps at once, on the calling thread.
CsvImport checkCsvImport(QSqlDatabase db, CsvKind kind, const QByteArray &bytes,
                         CsvEncoding encoding);

// Writes every row in one transaction, in batches, after checking them
// again against the database as it is then (another desk may have changed
// it): all rows or, when any row is refused, the store fails or `progress`
// cancels, none. `error` says what happened and that nothing was written.
bool applyCsvImport(QSqlDatabase db, CsvImport &import, QString *error,
                    const CsvProgress &progress = {});

} // namespace kepo
