#pragma once

#include "PeriodPanel.h"

namespace kepo {

// The customer register's "休止期間": the current customer's pauses (a
// hospital stay) with from, to (or no end yet) and a note.
class CustomerPausePanel : public PeriodPanel {
    Q_OBJECT
public:
    explicit CustomerPausePanel(QWidget *parent = nullptr);

    // Shows the pauses of customer `cid` (0: none chosen or not yet saved).
    void showCustomer(int cid) { showOwner(cid); }

    QListWidget *const LB_Pauses = list;
    QDateEdit *const DE_PauseFrom = fromEdit;
    QDateEdit *const DE_PauseTo = toEdit;
    QCheckBox *const CK_NoEnd = noEnd;
    QLineEdit *const E_PauseNote = noteEdit;
    QPushButton *const B_PauseAdd = addButton;
    QPushButton *const B_PauseDelete = deleteButton;
};

} // namespace kepo
