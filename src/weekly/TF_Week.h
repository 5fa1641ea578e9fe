#pragma once

#include <QDialog>

class QPushButton;

namespace kepo {

class CustomerSearch;
class DatasetGrid;
class DBNavigator;
class RecordPanelList;

// The weekly pattern register "週間予定登録": customers above, the weekly
// rows of the selected customer below as record panels, four in view.
class TF_Week : public QDialog {
    Q_OBJECT
public:
    explicit TF_Week(QWidget *parent = nullptr);

    // Opens the register modally (the main menu's "週間予定登録"): refuses
    // with a message while no customer exists, fills the service and car
    // choices afresh, and closes the datasets again afterwards. Returns the
    // dialog's result (Rejected when it did not open).
    int execute();

    RecordPanelList *panels() const { return m_panels; }
    DatasetGrid *customerGrid() const { return m_grid; }
    CustomerSearch *customerSearch() const { return m_search; }

    void reject() override; // Escape closes as "閉じる(&X)" does, saving first

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void B_CloseClick();
    void B_AddNewClick();
    void B_CancelClick();
    void fillChoices();

    DatasetGrid *m_grid;
    CustomerSearch *m_search;
    RecordPanelList *m_panels;
    DBNavigator *m_weekNavigator;
};

} // namespace kepo
