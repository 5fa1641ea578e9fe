#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kepo {

// What a PeriodPanel lists and writes: rows of `table` that belong to one
// owner (a customer's pauses, a person's leave), each a from–to period
// with a note and, where the rows have one, a kind.
struct PeriodRows {
    QString title;       // the box's caption: 休止期間
    QString name;        // the controls' names: LB_<name>s, DE_<name>From, B_<name>Add …
    QString table;       // t_pause
    QString ownerColumn; // cid
    QString keyColumn;   // pid
    QString fromColumn;  // pfrom
    QString toColumn;    // pto
    QString noteColumn;  // pnote
    QString kindColumn;  // a kind chosen from `kindNames` (its index); empty: none
    QStringList kindNames;
    bool openEnd = false; // the end may be left open ("終了日なし")
    int noteWidth = 20;
    QString ownerMissing; // the tool tip while the owner has no number yet
    // What is wrong with a period before it is written; empty when nothing.
    std::function<QString(const QDate &from, const QDate &to)> problem;
};

// The owner's periods as a small list, with from, to (or, where allowed, no
// end yet), a kind, a note, and add and delete buttons. Adding and deleting
// write to the store at once, as the register's rows do; deleting asks
// first. Disabled while the owner has no number yet.
class PeriodPanel : public QGroupBox {
    Q_OBJECT
public:
    PeriodPanel(PeriodRows rows, QWidget *parent = nullptr);

    // Shows the periods of owner `id` (0: none chosen or not yet saved).
    void showOwner(int id);

    QListWidget *list;
    QDateEdit *fromEdit;
    QDateEdit *toEdit;
    QCheckBox *noEnd;     // null unless the end may be left open
    QComboBox *kindCombo; // null unless the rows have a kind
    QLineEdit *noteEdit;
    QPushButton *addButton;
    QPushButton *deleteButton;

private:
    void reload();
    void addClicked();
    void deleteClicked();

    PeriodRows m_rows;
    int m_owner = 0;
    QList<int> m_ids; // the key of each list line
};

} // namespace kepo
