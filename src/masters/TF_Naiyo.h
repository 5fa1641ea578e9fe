#pragma once

#include "MasterDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kepo {

class DatasetGrid;

// The service contents (bathing, bed-bath wiping, a plain visit): listed in
// a grid, edited in the fields under it, added but never deleted (visits
// and weekly rows refer to them).
class TF_Naiyo : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Naiyo(QWidget *parent = nullptr);

    // The main menu's "サービス内容マスタ".
    void execute();

    QPushButton *B_New;
    QPushButton *B_Cancel;
    QPushButton *B_Close;
    DatasetGrid *DBGrid1;
    QLabel *DBT_nid;
    QLineEdit *DBE_nname1;
    QLineEdit *DBE_nname2;
    QLineEdit *DBE_netc;
    QLineEdit *DBE_netcn1;
    QLineEdit *DBE_netcn2;
    QLineEdit *DBE_netcd1;
    QLineEdit *DBE_netcd2;
    QLineEdit *DBE_netcc1;
    QLineEdit *DBE_netcc2;

private:
    void B_NewClick();
    void B_CancelClick();
    void B_CloseClick();
};

} // namespace kepo
