#pragma once

#include <QDate>
#include <QWidget>

class QAction;
class QDateEdit;
class QPushButton;
class QUndoStack;

namespace kepo {

// The day board's second row of controls: the day before, the date, the day
// after, copying the same weekday of the week before, and stepping back and
// forward through the changes. Each has its key too (Alt+← and Alt+→,
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, on the window `board`), and Insert adds
// a visit. Undo and redo go to the board's history; the rest are requests
// the board answers (the bar knows nothing of the board but its day).
class BoardToolBar : public QWidget {
    Q_OBJECT
public:
    BoardToolBar(QWidget *board, QUndoStack *history, QWidget *parent);

    // Shows the board's date in the date field; the day before and after
    // are counted from it.
    void showDate(const QDate &date);

    QPushButton *B_PrevDay;
    QDateEdit *DE_Date;
    QPushButton *B_NextDay;
    QPushButton *B_CopyWeek;
    QPushButton *B_Results;
    QPushButton *B_RouteSheets;
    QPushButton *B_Undo;
    QPushButton *B_Redo;

signals:
    void dayRequested(const QDate &day);
    void copyWeekRequested();
    void resultsRequested();
    void routeSheetsRequested();
    void addVisitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dateEntered();

    QDate m_day;
    bool m_entering = false;
};

} // namespace kepo
