#pragma once

#include <QWidget>

class QAction;
class QDateEdit;
class QPushButton;
class QUndoStack;

namespace kepo {

class TF_PlanCar;

// The day board's second row of controls: the day before, the date, the day
// after, copying the same weekday of the week before, and stepping back and
// forward through the changes. Each has its key too (Alt+← and Alt+→,
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z), and Insert adds a visit.
class BoardToolBar : public QWidget {
    Q_OBJECT
public:
    BoardToolBar(TF_PlanCar *board, QUndoStack *history, QWidget *parent);

    // Shows the board's date in the date field.
    void showDate(const QDate &date);

    QPushButton *B_PrevDay;
    QDateEdit *DE_Date;
    QPushButton *B_NextDay;
    QPushButton *B_CopyWeek;
    QPushButton *B_Undo;
    QPushButton *B_Redo;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dateEntered();

    TF_PlanCar *m_board;
    bool m_entering = false;
};

} // namespace kepo
