#pragma once

#include "data/calendar/CustomerPauses.h"

#include <QGroupBox>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kepo {

// The customer register's "休止期間": the current customer's pauses (a
// hospital stay) as a small list with from, to (or no end yet) and a note.
// Adding and deleting write to the store at once, as the register's rows do;
// deleting asks first. Disabled while the customer has no number yet.
class CustomerPausePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit CustomerPausePanel(QWidget *parent = nullptr);

    // Shows the pauses of customer `cid` (0: none chosen or not yet saved).
    void showCustomer(int cid);

    QListWidget *LB_Pauses;
    QDateEdit *DE_PauseFrom;
    QDateEdit *DE_PauseTo;
    QCheckBox *CK_NoEnd;
    QLineEdit *E_PauseNote;
    QPushButton *B_PauseAdd;
    QPushButton *B_PauseDelete;

private:
    void reload();
    void addClicked();
    void deleteClicked();

    int m_cid = 0;
    QList<int> m_ids; // t_pause.pid of each list line
};

} // namespace kepo
