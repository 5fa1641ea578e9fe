#pragma once

#include "data/transfer/CsvImport.h"

#include <QDialog>
#include <QStringList>

#include <atomic>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kepo {

class CsvEncodingBox;
class CsvPreviewModel;

// "CSV取込": customers, weekly patterns, staff, crews or the visits'
// results from a CSV file, or the tables of
// the office's earlier database exported with mdb-export. The chosen file is
// read and checked first, on a thread of its own while the window keeps
// painting (a progress bar and "中止" show how far it is): its rows are
// shown, and the rows that cannot be taken are listed with their row and
// reason. "取込" writes them all in one transaction, and is offered only
// when every row can be taken.
class TF_CsvImport : public QDialog {
    Q_OBJECT
public:
    explicit TF_CsvImport(QWidget *parent = nullptr);
    ~TF_CsvImport() override;

    // Shows the window modally, its preview empty.
    int execute();
    // Reads and tries a file (a folder for the earlier database's tables),
    // as choosing it does.
    void preview(const QString &path);

    QRadioButton *R_cust;
    QRadioButton *R_week;
    QRadioButton *R_staff;
    QRadioButton *R_crew;
    QRadioButton *R_result;
    QRadioButton *R_old;
    CsvEncodingBox *G_Encoding;
    QPushButton *B_Choose;
    QLabel *L_File;
    QTableView *T_Preview;
    QLabel *L_Summary;
    QPlainTextEdit *M_Problems;
    QProgressBar *P_Progress;
    QPushButton *B_Cancel;
    QPushButton *B_Import;
    QPushButton *B_Close;

    void reject() override;

private:
    void clearPreview();
    void previewOldFiles(const QString &path);
    void showImport();
    void B_ChooseClick();
    void B_ImportClick();
    CsvKind kind() const;
    // While a long read or write runs: the progress bar and "中止" instead of
    // the window's other buttons.
    void setWorking(bool working);
    bool progress(qint64 done, qint64 total);

    CsvPreviewModel *m_model;
    QString m_path;
    CsvImport m_import;
    QStringList m_accepted; // template rows the user agreed to have replaced
    std::atomic<bool> m_cancel{false};
    std::atomic<qint64> m_done{0}, m_total{0};
    bool m_working = false;
    bool m_closeWhenDone = false; // closed while working: closes once it stopped
};

} // namespace kepo
