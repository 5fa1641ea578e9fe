#pragma once

#include "data/transfer/CsvTables.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace kepo {

class CsvEncodingBox;

// "CSV出力": customers, weekly patterns or the visits of a date range to a
// CSV file the user names, with a header row of the column captions.
class TF_CsvExport : public QDialog {
    Q_OBJECT
public:
    explicit TF_CsvExport(QWidget *parent = nullptr);

    // Shows the window modally; the choices stay as they were left.
    int execute();

    CsvKind kind() const;

    QRadioButton *R_cust;
    QRadioButton *R_week;
    QRadioButton *R_plan;
    QRadioButton *R_staff;
    QRadioButton *R_crew;
    QDateEdit *DT_From;
    QDateEdit *DT_To;
    CsvEncodingBox *G_Encoding;
    QPushButton *B_Export;
    QPushButton *B_Close;

private:
    void B_ExportClick();
};

} // namespace kepo
