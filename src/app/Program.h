#pragma once

#include <memory>

namespace kepo {

class TDM;
class TF_NyuMain;
class TF_j;
class TF_cust;
class TF_Naiyo;
class TF_car;
class TF_Staff;
class TF_Week;
class TF_YoteiMenu;
class TF_PlanCar;
class TF_CsvExport;
class TF_CsvImport;

// The program's windows and data module, created once in a fixed order and
// reused for the whole run: the main window, the data module, then the other
// windows. The main menu's buttons are wired to them here.
class Program {
public:
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    TF_NyuMain *mainWindow() const { return m_main.get(); }
    TDM *dataModule() const { return m_dm.get(); }

    TF_j *F_j = nullptr;
    TF_cust *F_cust = nullptr;
    TF_Naiyo *F_Naiyo = nullptr;
    TF_car *F_car = nullptr;
    TF_Staff *F_Staff = nullptr;
    TF_Week *F_Week = nullptr;
    TF_YoteiMenu *F_YoteiMenu = nullptr; // with its expansion window and plan list
    TF_PlanCar *F_PlanCar = nullptr;     // with its visit dialog and customer picker
    TF_CsvExport *F_CsvExport = nullptr;
    TF_CsvImport *F_CsvImport = nullptr;

private:
    void wireMainMenu();
    void wireScheduleMenu();

    std::unique_ptr<TF_NyuMain> m_main;
    std::unique_ptr<TDM> m_dm;
};

} // namespace kepo
