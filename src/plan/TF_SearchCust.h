#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kepo {

class CustomerSearch;
class DatasetGrid;

// "追加顧客選択": the customer of a new visit. The grid shows FD_cust as its
// opener filtered it, narrowed by the search field above it; the selected
// row is FD_cust's current row. Enter (in the field or the list) or a
// double-click on a row chooses, as "選択(&S)" does; with no row shown there
// is nothing to choose and "選択(&S)" is off.
class TF_SearchCust : public QDialog {
    Q_OBJECT
public:
    explicit TF_SearchCust(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *B_Ok;
    QPushButton *B_Cancel;
    DatasetGrid *DBG_Cust;
    CustomerSearch *E_Search;

private:
    void updateChoice();
};

} // namespace kepo
