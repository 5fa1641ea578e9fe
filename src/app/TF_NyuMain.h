#pragma once

#include <QMainWindow>

class QLabel;
class QPushButton;
class QTimer;

#include <memory>

namespace kepo {

class InUseNotice;
class ThisCopy;

// The main menu: opens every register, prints the two register lists, and
// looks after the database file (its path, its size, compaction). Closing it
// ends the program. It is the program's main window (as screen readers
// announce it) and opens in the middle of the screen.
class TF_NyuMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_NyuMain(QWidget *parent = nullptr);
    ~TF_NyuMain() override;

    // Reads the office's default service duration into DefaultServiceMinutes
    // and the defaults of new weekly rows and new visits.
    void set_DefaultSvTime();
    // Size reading: L_DBSize := size in bytes + "バイト"; empty when no
    // file stands at the path.
    void showDbSize();
    void B_CompactClick();

    QPushButton *b_cust;
    QPushButton *b_cust_r;
    QPushButton *b_week;
    QPushButton *b_week_r;
    QPushButton *b_yotei;
    QPushButton *b_jigyo;
    QPushButton *b_naiyo;
    QPushButton *B_car;
    QPushButton *Button1;
    QPushButton *B_Compact;
    QLabel *L_DBPath;
    QLabel *L_DBSize;
    InUseNotice *L_InUse; // the other copies that have the file open, if any
    QTimer *Timer_Initialize;

    // False once the database was refused (missing, damaged, not ours): the
    // path label says so and every button that needs the database is off.
    bool databaseUsable() const { return m_databaseUsable; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer_InitializeTimer();
    void setDatabaseUsable(bool usable);
    bool m_databaseUsable = true;
    void buildUi();

    bool m_placed = false;
    std::unique_ptr<ThisCopy> m_copy;
};

} // namespace kepo
