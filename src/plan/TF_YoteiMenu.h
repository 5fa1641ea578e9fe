#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <functional>

class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QLabel;

namespace kepo {

class TF_ShowPlan;
class TF_WeekToPlan;

// Bold days of one month: bit d-1 is set when day d has at least one visit.
// Reads FDQ_PlanExistDay for the month's first to last day.
quint32 DTP_sdateGetMonthBoldInfo(int month, int year);

// The schedule menu "予定メニュー": the expansion, the plan list, the plan
// calendar with the days that have visits in bold, the day board of the
// chosen day, and the printing of a date range. Created once; every choice
// made in it stays between showings.
class TF_YoteiMenu : public QDialog {
    Q_OBJECT
public:
    explicit TF_YoteiMenu(QWidget *parent = nullptr);

    // Shows the menu modally (the main menu's "予定作成").
    int execute();

    // Makes the calendar read again which days have visits, for every month
    // it shows, keeping the chosen date. Run after every change of visits.
    void RefreshBoldDays();

    QDate chosenDate() const;
    QDate printFrom() const;
    QDate printTo() const;
    QCalendarWidget *calendar() const { return DTP_sdate; }
    TF_WeekToPlan *weekToPlan() const { return m_weekToPlan; }
    TF_ShowPlan *showPlan() const { return m_showPlan; }

    // Set by the program: the day board of the chosen day (visits may be
    // saved there; the bold days are read again when it returns), the visit
    // lists of the print range (tag 1 short, 2 full, 3 both) and the daily
    // charts of the print range. The range comes as chosen, in either order.
    std::function<void(const QDate &day)> onOpenBoard;
    std::function<void(int tag, const QDate &from, const QDate &to)> onPrintVisitList;
    std::function<void(const QDate &from, const QDate &to)> onPrintDayCharts;
    // The route sheets (車両別訪問表) of the chosen day.
    std::function<void(const QDate &day)> onPrintRouteSheets;
    // The crew table (乗務表) of the print range, printed or written as CSV.
    std::function<void(const QDate &from, const QDate &to)> onPrintCrewTable;
    std::function<void(const QDate &from, const QDate &to)> onExportCrewTable;
    // The results of the print range (月間実績), printed or written as CSV.
    std::function<void(const QDate &from, const QDate &to)> onPrintResults;
    std::function<void(const QDate &from, const QDate &to)> onExportResults;

    // Day keys "yyyymmdd" of the days that got a chart picture in the last
    // chart run, and the chart report's 1-based cursor over them.
    QStringList datestl;
    int pagecount = 0;

private:
    void B_WeekToPlanClick();
    void B_ShowPlanClick();
    void B_PlanCarClick();
    void BR_TableRClick();
    void BR_DayPlanClick();
    void CB_IsKuroClick();
    void DTP_sdateClick();
    void showBoldDays();
    // The print range follows the day (or the month) the user chooses in
    // the calendar until the user sets the range themselves.
    void followChosenDays(const QDate &from, const QDate &to);

    QCalendarWidget *DTP_sdate;
    QLabel *L_PlanDate;
    QDateEdit *dtp_from;
    QDateEdit *dtp_to;
    QCheckBox *CB_IsKuro;
    TF_WeekToPlan *m_weekToPlan;
    TF_ShowPlan *m_showPlan;
    bool m_rangeSetByUser = false;
    bool m_following = false;
};

} // namespace kepo
