#pragma once

#include "MasterDialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kepo {

class CustomerSearch;
class DatasetGrid;
class DBNavigator;
class PeriodPanel;
class ReadingCapture;

// "スタッフ登録": the people who ride the cars, listed beside the fields of
// the current person: name and reading, job, whether they drive, whether
// they are with the office (在籍), the weekdays they never work and their
// dated leave. A person who rode a crew is kept on the crews' days; the
// office takes 在籍 off instead of deleting them.
class TF_Staff : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Staff(QWidget *parent = nullptr);

    // The main menu's "スタッフ登録": reads the list fresh, shows the window
    // modally and closes the list again.
    void execute();

    QPushButton *B_Close;
    QPushButton *B_AddNew;
    QPushButton *B_Cancel;
    DatasetGrid *DBGrid1;
    CustomerSearch *E_Search;
    DBNavigator *DBNavigator1;
    QLabel *DBT_stid;
    QLineEdit *DBE_stname;
    QLineEdit *DBE_stkana;
    QComboBox *DBC_stjob;
    QCheckBox *DBC_stdrive;
    QCheckBox *DBC_stactive;
    QList<QCheckBox *> CK_DaysOff; // Sunday first
    QLineEdit *DBE_stnote;
    PeriodPanel *leave;

private:
    void B_CloseClick();

    ReadingCapture *m_capture;
};

// The question before a person is deleted: how many crews they rode, and
// that taking 在籍 off keeps them on those days.
QString staffDeleteQuestion(int stid);

} // namespace kepo
