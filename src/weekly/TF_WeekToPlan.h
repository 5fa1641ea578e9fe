#pragma once

#include "Expansion.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kepo {

class CustomerSearch;
class DatasetGrid;

// "週間から月間展開": the year and month to expand and the candidate
// customers, each ticked or not. Created once; the year and month chosen
// stay for the next run.
class TF_WeekToPlan : public QDialog {
    Q_OBJECT
public:
    explicit TF_WeekToPlan(QWidget *parent = nullptr);

    // The whole run: refills the candidates, lets the user choose and
    // confirm, then rebuilds the chosen month. True when the month was
    // rebuilt; false when the user cancelled or the store refused (the
    // error was shown and the month is as it was).
    bool runExpansion();

    // The year and month chosen; 0 while nothing is chosen.
    int selectedYear() const;
    int selectedMonth() const;
    void selectMonth(int year, int month);

    DatasetGrid *grid() const { return m_grid; }

    // Which visits the run replaces: the whole month, or the ticked
    // customers' only. Each run starts with the office's default.
    ExpansionScope scope() const;
    void setScope(ExpansionScope scope);
    // Whether the visits added or changed by hand stay ("手で追加・変更した
    // 予定を残す"). Each run starts keeping them.
    HandWork handWork() const;
    void setHandWork(HandWork hand);

    void reject() override; // Escape cancels as "キャンセル(&C)" does

private:
    // Takes the fingerprint of the chosen month's visits: the expansion
    // replaces them only while they are still as they were then.
    void readChosenMonth();
    // The candidates live in the connection to the store: when it was made
    // anew since they were filled (the server dropped it), they are filled
    // again and the user is told, instead of expanding for an empty list.
    bool candidatesLost();
    void B_WeekToPlanGoClick();
    void B_WeekToPlanCancelClick();

    QComboBox *CB_Year;
    QComboBox *CB_Month;
    QRadioButton *RB_WholeMonth;
    QRadioButton *RB_TickedOnly;
    QCheckBox *CB_KeepHandWork;
    DatasetGrid *m_grid;
    QByteArray m_monthAsRead;
    int m_candidatesOpening = 0; // the connection's opening the candidates were filled in
    CustomerSearch *m_search;
};

} // namespace kepo
