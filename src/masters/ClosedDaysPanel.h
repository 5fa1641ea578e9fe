#pragma once

#include "data/calendar/CalendarStore.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kepo {

// The office settings' "休業日": the closed days (yearly ranges such as
// 12/29～1/3 and single dates, each with a note), the switch
// "祝日は休業日とする" and which visits the month's expansion replaces by
// default. Edits stay in the panel until the window is registered; then
// save() writes them in one transaction, or nothing.
class ClosedDaysPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ClosedDaysPanel(QWidget *parent = nullptr);

    // Reads what is stored; false when the store refused (already reported).
    bool load();
    // Writes the panel's state; false when the store refused (already
    // reported, nothing written, the panel keeps what the user entered).
    bool save();

    QListWidget *LB_Closed;
    QComboBox *CB_Kind; // "毎年" or "日付"
    QDateEdit *DE_From;
    QDateEdit *DE_To;
    QLineEdit *E_Note;
    QPushButton *B_Add;
    QPushButton *B_Delete;
    QCheckBox *CK_Holidays;
    QComboBox *CB_DefaultScope;

private:
    struct Entry {
        bool yearly = true;
        YearlyClosedRange range;
        ClosedDate date;
        QString text() const;
    };
    void showEntries();
    void kindChanged();
    void addClicked();
    void deleteClicked();

    QList<Entry> m_entries;
};

} // namespace kepo
