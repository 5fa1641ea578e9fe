#pragma once

#include "MasterDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kepo {

class AutoBackupPanel;
class ClosedDaysPanel;

// The office row of t_j: name, address, telephone, fax, and the default
// service duration that new weekly rows and visits start with; under them
// the office's closed days and calendar settings.
class TF_j : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_j(QWidget *parent = nullptr);

    // The main menu's "事業所情報設定": shows the office row; on OK a pending
    // change is saved, otherwise dropped. Returns the window's result. The
    // caller re-reads the default duration afterwards, whatever the result.
    int execute();

    QLineEdit *DBE_jname;
    QLineEdit *DBE_jadd;
    QLineEdit *DBE_jtel;
    QLineEdit *DBE_jfax;
    QComboBox *CB_jtime;
    QPushButton *B_OK;
    QPushButton *B_Cancel;
    ClosedDaysPanel *closedDays;
    AutoBackupPanel *autoBackup;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void B_OKClick();
};

} // namespace kepo
