#pragma once

#include "MasterDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kepo {

class CustomerPausePanel;
class CustomerSearch;
class DatasetGrid;
class DBNavigator;
class ReadingCapture;

// The customer register: the customer list on FD_cust with the fields of
// the current customer beside it. Customers are retired by the deletion
// flag, which keeps their rows and moves them after every customer still
// served the next time the list is read.
class TF_cust : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_cust(QWidget *parent = nullptr);

    // The main menu's "顧客情報登録": reads the list fresh, shows the window
    // modally and closes the list again.
    void execute();

    QPushButton *B_Close;
    QPushButton *B_AddNew;
    QPushButton *B_Cancel;
    DatasetGrid *DBGrid1;
    CustomerSearch *E_Search;
    DBNavigator *DBNavigator1;
    QLabel *DBT_cid;
    QLineEdit *DBE_cname1;
    QLineEdit *DBE_cname2;
    QLineEdit *DBE_ckana;
    QLineEdit *DBE_cetc1;
    QLineEdit *DBE_cetc2;
    QCheckBox *DBC_cflag;
    QComboBox *DBC_ccare;
    QCheckBox *DBC_cdoctor;
    QDateEdit *DBD_cdoctordate;
    CustomerPausePanel *pauses;

private:
    void B_CloseClick();
    void B_AddNewClick();
    void B_CancelClick();

    ReadingCapture *m_capture;
};

} // namespace kepo
