#pragma once

#include <QMainWindow>

class QLabel;
class QPushButton;
class QTimer;

namespace kepo {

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
    // Size reading: L_DBSize := size in bytes + "バイト".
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
    QTimer *Timer_Initialize;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer_InitializeTimer();
    void buildUi();

    bool m_placed = false;
};

} // namespace kepo
