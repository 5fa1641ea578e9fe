#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kepo {

class DatasetGrid;

// "追加顧客選択": the customer of a new visit. The grid shows FD_cust as its
// opener filtered it; the selected row is FD_cust's current row.
class TF_SearchCust : public QDialog {
    Q_OBJECT
public:
    explicit TF_SearchCust(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *B_Ok;
    QPushButton *B_Cancel;
    DatasetGrid *DBG_Cust;
};

} // namespace kepo
