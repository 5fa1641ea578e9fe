#pragma once

#include "data/transfer/CsvTables.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace kepo {

class CsvEncodingBox;

// "CSV出力": customers, weekly patterns, staff, the visits, their results or
// the crews of a date range, or the crew table (乗務表) or the visits with
// their results for billing (月間実績) of at most a month, to a CSV file the
// user names, with a header row of the column captions.
class TF_CsvExport : public QDialog {
    Q_OBJECT
public:
    explicit TF_CsvExport(QWidget *parent = nullptr);

    // Shows the window modally; the choices stay as they were left.
    int execute();

    // The table file chosen; the crew table and the results are no table
    // (crewTableChosen, resultsChosen).
    CsvKind kind() const;
    bool crewTableChosen() const;
    bool resultsChosen() const;
    // Chooses the crew table of `from` to `to` and shows the window (the
    // schedule menu's 乗務表CSV出力).
    int executeCrewTable(const QDate &from, const QDate &to);
    // The same for the results (the schedule menu's 実績CSV出力).
    int executeMonthResults(const QDate &from, const QDate &to);

    QRadioButton *R_cust;
    QRadioButton *R_week;
    QRadioButton *R_plan;
    QRadioButton *R_staff;
    QRadioButton *R_crew;
    QRadioButton *R_result;
    QRadioButton *R_crewTable;
    QRadioButton *R_results;
    QDateEdit *DT_From;
    QDateEdit *DT_To;
    CsvEncodingBox *G_Encoding;
    QPushButton *B_Export;
    QPushButton *B_Close;

private:
    void B_ExportClick();
    // Chooses `choice` with the range `from` to `to` and shows the window.
    int executeWithRange(QRadioButton *choice, const QDate &from, const QDate &to);
    // Before the results are written: past visits still 未入力 are listed
    // and the user asked whether to go on. False: write nothing.
    bool resultsMayGoOn(const QDate &from, const QDate &to);
};

} // namespace kepo
