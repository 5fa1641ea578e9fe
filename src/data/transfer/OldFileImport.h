#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Moving from the office's earlier Access database: the tables exported with
// mdbtools' mdb-export, one CSV file per table (t_c.csv, t_w.csv, t_s.csv,
// tm_n.csv, tm_car.csv, t_j.csv, the column names as header, UTF-8), are
// brought into a database that holds no customers, weekly rows or visits
// yet (nor pauses, which belong to customers). The template's cars,
// service contents and office row give way to the file's (asked first when
// the office changed them here). Every key is kept, and each table's counter
// is set after its highest key, so the next row added gets the next number.
// Values obey the rules the windows keep (texts cleaned as an edit cleans
// them, times and durations in range, a weekly row's customer among the
// customers, a key that leaves room for the next one).
//
// Values as mdb-export writes them: yes/no as 1/0, -1/0 or TRUE/FALSE;
// dates as "01/31/16 00:00:00" (its default in the C locale) or
// "2016-01-31" (with -T '%Y-%m-%d'); text between double quotes, an empty
// unquoted field being null.
namespace kepo {

struct OldFileImport {
    QStringList counts;   // per file: "t_c.csv：185行"
    QStringList problems; // per refused row: file, row (the header is row 1), reason
    QString error;        // the import as a whole cannot be done
    // The database's own cars, service contents, office row or calendar
    // switch were changed: nothing done, `error` asks whether to replace these.
    QStringList replaced;
    bool ok() const { return error.isEmpty() && problems.isEmpty(); }
    QString problemText() const;
};

// The file names the import reads from the chosen folder, in the order written.
QStringList oldFileNames();

// Reads the files of `folder` and tries them in a transaction that is
// undone: nothing is written. Where the database's template rows were
// changed, nothing is tried until the same changes come back as
// `acceptedReplacements` (the user was asked).
OldFileImport checkOldFiles(QSqlDatabase db, const QString &folder,
                            const QStringList &acceptedReplacements = {});

// Writes them in one transaction: everything or, when a file or row does
// not fit or the store fails, nothing.
OldFileImport importOldFiles(QSqlDatabase db, const QString &folder,
                             const QStringList &acceptedReplacements = {});

} // namespace kepo
