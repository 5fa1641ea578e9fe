#pragma once

#include "BoardGeometry.h"
#include "BoardVisits.h"
#include "plan/day/DayPlan.h"
#include "plan/day/Visit.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QScrollArea;
class QPushButton;
class QUndoStack;

namespace kepo {

class BoardKeyboard;
class BoardToolBar;
class BoardConflictView;
class CrewDialog;
class TF_SearchCust;
class TF_YoteiDlg;
class TMyPanel;

// "訪問予定調整", the day board: one lane per car, one panel per visit of the
// day on a time line from 08:00. Its header (the day, the buttons, the hour
// scale) and the lane titles stay in view while the lanes scroll; a larger
// window draws the lanes taller and the hours wider. Visits are dragged in time and between
// cars, edited, removed and added; overlaps within a car show in red.
//
// The day itself, its history (undo, redo) from the opening of the day and
// its registering are the DayPlan's; the board shows it as panels, turns
// the mouse, the keys (BoardKeyboard) and the tool bar (BoardToolBar) into
// changes of it, and follows its signals. It moves from day to day without
// closing.
//
// The schedule menu opens it with planDay().
class TF_PlanCar : public QDialog, public BoardVisits {
    Q_OBJECT
public:
    explicit TF_PlanCar(QWidget *parent = nullptr);

    // The whole of "訪問予定調整" for `date`: builds the board, shows it
    // modally, and when the user registered writes the day (one transaction)
    // and then runs `refreshBoldDays` so the calendar shows the new bold days.
    // If the writing fails, the user is told, the date stays as it was, and
    // the board comes back with the changes so they can be registered again
    // or cancelled. Returns whether the day was written.
    bool planDay(const QDate &date, const std::function<void()> &refreshBoldDays);

    // Moves the board to `day`. With unregistered changes the user is asked
    // first: register them (the board stays when that fails), discard them,
    // or stay. True when the board shows `day`.
    bool goToDay(const QDate &day);
    // Adds the visits of the date seven days earlier to the board, beside the
    // day's own, as unregistered changes: one step of the history.
    void copyPreviousWeek();
    void enterResults();

    // Builds the board for `date`: everything of a previous opening destroyed,
    // the lane labels from the vehicle master, a panel per visit of the day,
    // and a new history.
    // False when the store could not be read (already reported).
    bool buildBoard(const QDate &date);
    // Destroys every panel of both areas, last first; the guide lines stay.
    void DeleteCarPanel();
    // Colours every visit red that overlaps another visit of its car, frames
    // the visits of a customer that overlap, splits the lanes of overlapping
    // visits and counts the clashes (BoardConflictView).
    void overwrap();
    // Marks the visits and the lane titles with the crew checks of the day
    // and counts them in the header (L_CrewMarks); nothing where the office
    // has no staff.
    void markCrews();

    QDate date() const { return m_day->date(); }
    DayPlan *day() const { return m_day; }
    const QList<TMyPanel *> &visitPanels() const override { return m_visits; }
    // The day as it would be registered now.
    const QList<Visit> &plannedVisits() const { return m_day->visits(); }
    // The changes since the day was opened; clean when there are none.
    QUndoStack *history() const { return m_day->history(); }

    // Changes of visits, each one step of the day's history.
    void editVisit(TMyPanel *panel) override;
    void askRemoveVisit(TMyPanel *panel) override;
    // The crew window of a car's lane (a double click on its title, Ctrl+J
    // on one of its visits): one step of the history.
    void editCrew(int carid) override;
    void changeVisit(TMyPanel *panel, const Visit &before, const Visit &after,
                     const QString &what) override;
    const QWidget *laneArea() const override { return SB_Right; }
    QString laneTitle(int carid) const override;

    // Set by the program: prints the route sheets (車両別訪問表) of a day.
    std::function<void(const QDate &day)> onPrintRouteSheets;
    // Where the mouse cursor is on the screen. Drags measure the cursor's
    // travel from the press; tests put in a source of their own.
    std::function<QPoint()> cursorPos;

    // The lane labels, slot n for car n (slot 0 unused).
    std::array<TMyPanel *, 12> carp{};

    QWidget *Panel1;
    QLabel *L_DT;
    QLabel *Label2;
    QLabel *L_Holiday; // the holiday's name, red, after "の予定"; empty on other days
    QPushButton *B_AddCust;
    QPushButton *B_Ok;
    QPushButton *B_Cancel;
    QWidget *SB_Parent;
    QWidget *SB_Left;
    QWidget *SB_Right;
    TF_YoteiDlg *F_YoteiDlg;
    TF_SearchCust *F_SearchCust;
    CrewDialog *F_Crew;
    BoardToolBar *toolBar;
    BoardKeyboard *keyboard() const { return m_keyboard.get(); }
    BoardConflictView *conflictView;
    QLabel *L_CrewMarks;

    void B_AddCustClick();
    void B_OkClick();
    void B_CancelClick();

    // The board's handlers of a visit panel's mouse. The event's own position
    // is not used: distances are screen distances from the press.
    void PanelMouseDown(TMyPanel *panel, Qt::MouseButton button, bool doubleClick);
    void PanelMouseMove(Qt::KeyboardModifiers modifiers);
    void PanelMouseUp();

    // Escape and the window's close go through the cancel confirmation.
    void reject() override;
    ~TF_PlanCar() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildTimeScale();
    // The scale the lanes are drawn at in the window's room: the designed
    // scale or larger, or, with "画面に合わせて縮小", the whole day in view.
    board::Scale scaleForWindow() const;
    // Draws the lanes at the scale for the window, where it changed.
    void rescale();
    // Lays out the time scale, the lane titles and every visit at the
    // lanes' scale.
    void placeLanes();

    QWidget *m_timeScale;
    QScrollArea *m_laneArea;
    QScrollArea *m_titleArea;
    QScrollArea *m_scaleArea;
    QCheckBox *m_fitChoice;
    QList<QPair<QWidget *, QLabel *>> m_hourTicks; // 08時 first
    QList<QWidget *> m_guides;                     // 12:00, 16:00, 20:00
    // Writes the board's day; on failure the user is told and false returned.
    DaySave registerDay();

    // What registering the board asks first: another desk changed the day
    // since it was read. True when the user chose to read it anew.
    bool askAfterChangeElsewhere();

    // The panels follow the day: one per visit, in the day's order.
    void showDay();
    TMyPanel *insertVisitPanel(qsizetype index);
    void removeVisit(TMyPanel *panel);
    void showChangedVisit(qsizetype index);

    DayPlan *m_day;
    QList<TMyPanel *> m_visits;
    // The day's cars (at most eleven, in their order) and the lanes shown.
    struct Car {
        int carid;
        QString caption;
        bool unused;
    };
    QList<Car> m_cars;
    board::Lanes m_lanes; // the day's lanes, top to bottom
    // Shows the lanes of the cars in use and of those in `withVisits`.
    void showLanes(const QSet<int> &withVisits);

    bool DragOn = false;
    QPoint DragCursorStart;
    QPoint DragPanelStart;
    QPointer<TMyPanel> m_dragged;
    Visit m_dragFrom;
    QSet<int> m_movesAllowed; // tags of visits with a result the user let move

    std::unique_ptr<BoardKeyboard> m_keyboard;
    std::function<void()> m_refreshBoldDays;
};

} // namespace kepo
