#pragma once

#include "MasterDialog.h"

class QLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kepo {

class CarCrewPanel;
class DatasetGrid;
class DBNavigator;

// Renames the eleven cars. The set of cars is fixed (lane n of the day
// board is car n), so nothing here adds or deletes a car.
class TF_car : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_car(QWidget *parent = nullptr);

    // The main menu's "車両名編集".
    void execute();

    QLabel *L_Hint;
    QPushButton *B_Close;
    QPushButton *B_Cancel;
    DatasetGrid *DBGrid1;
    DBNavigator *DBNavigator1;
    QLabel *DBT_carid;
    QLineEdit *DBE_carname1;
    QLineEdit *DBE_carname2;
    QLineEdit *DBE_caretc1;
    QLineEdit *DBE_caretc2;
    QCheckBox *DBC_carunused;
    CarCrewPanel *crew;

private:
    void B_CloseClick();
};

} // namespace kepo
