#pragma once

#include "plan/day/Visit.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kepo {

class DayPlan;

// "実績入力": what happened at each visit of one day (today or a day past),
// entered after the cars return. The day's visits in car and time order, a
// row each; the state, the reason of a cancellation, the kind of bath and
// who went are chosen with a digit key (or from a list with F2 or a double
// click), the times and notes typed. "未入力をすべて実施にする" marks every
// visit not yet entered as done with the usual values (the bath from the
// service content, who went from the crew, the planned times). 登録
// registers the results with the day's visits under the still-as-read
// check; the plan and the crews are left as they are.
class TF_Results : public QDialog {
    Q_OBJECT
public:
    // The table's columns, left to right.
    enum Column {
        CarColumn,
        StartColumn,
        CustomerColumn,
        ServiceColumn,
        StateColumn,
        ReasonColumn,
        BathColumn,
        TeamColumn,
        FromColumn,
        ToColumn,
        ReasonTextColumn,
        NoteColumn,
        ColumnCount
    };

    explicit TF_Results(QWidget *parent = nullptr);
    ~TF_Results() override;

    // Reads `day` and shows the window modally; true when results were
    // registered. A day after today is refused with a message.
    bool enterResults(const QDate &day);
    // Reads `day` into the window without showing it; false when it could
    // not be read (told) or the day is after today (told).
    bool load(const QDate &day);

    // Sets the result code of a code column (state, reason, bath, team) of a
    // row as the digit keys and the lists do.
    void chooseCode(int row, int column, int code);
    // "未入力をすべて実施にする".
    void markAllDone();
    // Counts as the window shows them: "未入力 2件　実施 50件　中止 3件".
    QString countText() const;
    // The visit a row shows.
    const Visit &visitOfRow(int row) const;

    QLabel *L_Day;
    QLabel *L_Count;
    QTableWidget *TG_Results;
    QPushButton *B_AllDone;
    QPushButton *B_Ok;
    QPushButton *B_Cancel;

    void accept() override; // 登録
    void reject() override; // キャンセル: asks before results typed are lost

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    void showRow(int row);
    void cellEdited(int row, int column);
    void change(int row, const Visit &after);
    bool changed() const;
    bool careWorkersOnly(int row) const;

    DayPlan *m_day;
    QList<Visit> m_asRead;
    QList<qsizetype> m_rowVisit;    // the day's visit index of each row
    QHash<int, int> m_serviceKinds; // tm_n.nkind by service content
    bool m_filling = false;
};

} // namespace kepo
