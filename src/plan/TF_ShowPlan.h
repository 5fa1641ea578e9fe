#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;

namespace kepo {

class CustomerSearch;
class RecordPanelList;

// The plan list editor "F_ShowPlan": the visits of one month as record
// panels, every column editable in place. Created once; resizable, and the
// number of panels follows the window's height.
class TF_ShowPlan : public QDialog {
    Q_OBJECT
public:
    explicit TF_ShowPlan(QWidget *parent = nullptr);

    // Opens the editor modally on the current month: fills the customer,
    // car and service choices afresh, filters FD_Plan to the month, and
    // closes FD_Plan again afterwards.
    int execute();

    // Narrows FD_Plan to the month chosen in the year and month lists, both
    // the first and the last day included.
    void SetFilter();
    void selectMonth(int year, int month);
    QDate firstDay() const;
    QDate lastDay() const;

    // Panels that fit a client area of this height between the top and the
    // bottom bands.
    static int panelCountFor(int clientHeight);

    RecordPanelList *panels() const { return m_panels; }
    CustomerSearch *customerSearch() const { return m_search; }

    void reject() override; // Escape closes as "閉じる(&X)" does, saving first

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void B_CloseClick();
    void B_AddNewClick();
    void B_CancelClick();
    void monthChosen();
    void fillChoices();
    bool saveBeforeClosing();
    void stateChanged(int state);
    void dropRowsOutsideMonth();
    void searchChanged();
    void offerCustomers();

    // The customers the customer boxes offer, read when the editor opens.
    struct Customer {
        int cid;
        QString entry;
        QString key;
    };
    QList<Customer> m_customers;
    CustomerSearch *m_search;

    QComboBox *CB_Year;
    QComboBox *CB_Month;
    RecordPanelList *m_panels;
    int m_year = 0;
    int m_month = 0;
    int m_lastState = 0;
    bool m_refreshQueued = false;
};

} // namespace kepo
