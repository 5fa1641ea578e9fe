/*
 * Creates the program's windows once and connects the main menu and the schedule menu to them. The
 * global input guards are installed before any widget exists. The main window is created first so
 * it can parent the dialogs, then the data module, then the dialogs. The destructor takes the
 * end-of-run backup and then tears everything down in reverse dependency order. Menu buttons call
 * each dialog's execute, and the schedule menu receives callbacks that open the board, print
 * reports or preset the CSV export.
 */
#include "Program.h"
#include "data/base/Clock.h"

#include "AutoBackups.h"
#include "TF_CsvExport.h"
#include "TF_CsvImport.h"
#include "TF_NyuMain.h"

#include "data/records/TDM.h"
#include "help/HelpPages.h"
#include "help/HelpWindow.h"
#include "masters/TF_Naiyo.h"
#include "masters/TF_Staff.h"
#include "masters/TF_car.h"
#include "masters/TF_cust.h"
#include "masters/TF_j.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_YoteiMenu.h"
#include "reports/Printing.h"
#include "ui/CompositionGuard.h"
#include "ui/WheelGuard.h"
#include "weekly/TF_Week.h"

#include <QDateTime>
#include <QPushButton>

namespace kepo {

Program::Program() {
    keepWheelOffUnfocusedFields();
    guardCompositionsOnFocusChange();
    help::openHelpOnF1();
    m_main = std::make_unique<TF_NyuMain>();
    m_dm = std::make_unique<TDM>();
    // The dialogs take the main window as their Qt parent but are deleted explicitly in the
    // destructor before it; a deleted child leaves its parent's list, so the parent never deletes
    // it a second time.
    QWidget *owner = m_main.get();
    F_j = new TF_j(owner);
    F_cust = new TF_cust(owner);
    F_Week = new TF_Week(owner);
    F_Naiyo = new TF_Naiyo(owner);
    F_car = new TF_car(owner);
    F_Staff = new TF_Staff(owner);
    F_YoteiMenu = new TF_YoteiMenu(owner);
    F_PlanCar = new TF_PlanCar(owner);
    F_CsvExport = new TF_CsvExport(owner);
    F_CsvImport = new TF_CsvImport(owner);
    wireMainMenu();
    wireScheduleMenu();
}

Program::~Program() {
    // A run that changed something leaves a copy behind.
    if (m_dm)
        AutoBackups::atEnd(m_dm->FDConnection1, currentDateTime());
    // The windows go first, while the data module they are bound to still
    // exists; the main window last (it cleans the chart pictures away).
    delete F_CsvImport;
    delete F_CsvExport;
    delete F_PlanCar;
    delete F_YoteiMenu;
    delete F_car;
    delete F_Staff;
    delete F_Naiyo;
    delete F_Week;
    delete F_cust;
    delete F_j;
    // The data module is released after every window that uses it and before the main window.
    m_dm.reset();
    m_main.reset();
}

void Program::wireMainMenu() {
    TF_NyuMain *m = m_main.get();
    QObject::connect(m->B_Help, &QPushButton::clicked, m,
                     [m] { help::showHelp(help::kContents, m); });
    QObject::connect(m->b_cust, &QPushButton::clicked, m, [this] { F_cust->execute(); });
    QObject::connect(m->b_cust_r, &QPushButton::clicked, m, [m] { showCustomerList(m); });
    QObject::connect(m->b_week_r, &QPushButton::clicked, m, [m] { showWeeklyPatterns(m); });
    QObject::connect(m->b_week, &QPushButton::clicked, m, [this] { F_Week->execute(); });
    QObject::connect(m->b_yotei, &QPushButton::clicked, m, [this] { F_YoteiMenu->execute(); });
    QObject::connect(m->b_naiyo, &QPushButton::clicked, m, [this] { F_Naiyo->execute(); });
    QObject::connect(m->B_car, &QPushButton::clicked, m, [this] { F_car->execute(); });
    QObject::connect(m->B_Staff, &QPushButton::clicked, m, [this] { F_Staff->execute(); });
    QObject::connect(m->B_CsvExport, &QPushButton::clicked, m, [this] { F_CsvExport->execute(); });
    QObject::connect(m->B_CsvImport, &QPushButton::clicked, m, [this, m] {
        F_CsvImport->execute();
        m->set_DefaultSvTime(); // an earlier database's office row may have come in
    });
    // set_DefaultSvTime runs again once execute returns, so the main window picks up any change
    // made to the office data.
    QObject::connect(m->b_jigyo, &QPushButton::clicked, m, [this, m] {
        F_j->execute();
        m->set_DefaultSvTime();
    });
}

void Program::wireScheduleMenu() {
    TF_YoteiMenu *menu = F_YoteiMenu;
    // The board for the chosen day gets a callback that calls the menu's RefreshBoldDays, so the
    // menu updates when the board invokes it.
    menu->onOpenBoard = [this, menu](const QDate &day) {
        F_PlanCar->planDay(day, [menu] { menu->RefreshBoldDays(); });
    };
    menu->onPrintVisitList = [menu](int tag, const QDate &from, const QDate &to) {
        showVisitList(menu, tag, from, to);
    };
    menu->onPrintDayCharts = [menu](const QDate &from, const QDate &to) {
        // The value returned by the chart printing is stored in the menu's datestl.
        menu->datestl = showDayCharts(menu, from, to);
    };
    menu->onPrintRouteSheets = [menu](const QDate &day) { showRouteSheets(menu, day); };
    // Route sheets printed from the board use the board as their parent, while those printed from
    // the menu use the menu.
    F_PlanCar->onPrintRouteSheets = [this](const QDate &day) { showRouteSheets(F_PlanCar, day); };
    menu->onPrintCrewTable = [menu](const QDate &from, const QDate &to) {
        showCrewTable(menu, from, to);
    };
    // The export callbacks do not write anything themselves; they open the CSV window with the
    // matching choice and range preset.
    menu->onExportCrewTable = [this](const QDate &from, const QDate &to) {
        F_CsvExport->executeCrewTable(from, to);
    };
    menu->onPrintResults = [menu](const QDate &from, const QDate &to) {
        showMonthResults(menu, from, to);
    };
    menu->onExportResults = [this](const QDate &from, const QDate &to) {
        F_CsvExport->executeMonthResults(from, to);
    };
}

} // namespace kepo
