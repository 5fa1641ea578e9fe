#pragma once

#include "data/CsvImport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kepo {

class CsvEncodingBox;

// "CSV取込": customers or weekly patterns from a CSV file, or the tables of
// the office's earlier database exported with mdb-export. The chosen file is
// read and tried first: its rows are shown, and the rows that cannot be
// taken are listed with their row and reason. "取込" writes them all in one
// transaction, and is offered only when every row can be taken.
class TF_CsvImport : public QDialog {
    Q_OBJECT
public:
    explicit TF_CsvImport(QWidget *parent = nullptr);

    // Shows the window modally, its preview empty.
    int execute();
    // Reads and tries a file (a folder for the earlier database's tables),
    // as choosing it does.
    void preview(const QString &path);

    QRadioButton *R_cust;
    QRadioButton *R_week;
    QRadioButton *R_old;
    CsvEncodingBox *G_Encoding;
    QPushButton *B_Choose;
    QLabel *L_File;
    QTableWidget *T_Preview;
    QLabel *L_Summary;
    QPlainTextEdit *M_Problems;
    QPushButton *B_Import;
    QPushButton *B_Close;

private:
    void clearPreview();
    void B_ChooseClick();
    void B_ImportClick();
    CsvKind kind() const;

    QString m_path;
    CsvImport m_import;
};

} // namespace kepo
