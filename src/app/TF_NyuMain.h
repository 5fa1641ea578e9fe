#pragma once

#include "data/server/ServerSettings.h"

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
    void B_BackupClick();
    // Restores a backup copy and starts again on it, as at start-up.
    void B_RestoreClick();
    // "サーバー接続の設定" and "SQLiteファイルからサーバーへ移行".
    void B_ServerClick();
    void B_MoveClick();

    // Works from now on on `server`, or on the database file when it is not
    // set: the data module's datasets close and the program starts again on
    // the store, as at start-up.
    void useStore(const ServerSettings &server);
    // The server this run works on; not set while it works on the file.
    ServerSettings store() const { return m_server; }

    QPushButton *B_Help; // the manual's table of contents (F1 opens this window's page)
    QPushButton *b_cust;
    QPushButton *b_cust_r;
    QPushButton *b_week;
    QPushButton *b_week_r;
    QPushButton *b_yotei;
    QPushButton *b_jigyo;
    QPushButton *b_naiyo;
    QPushButton *B_car;
    QPushButton *B_Staff;
    QPushButton *Button1;
    QPushButton *B_Compact;
    // Data in and out: CSV files, backup copies.
    QPushButton *B_CsvExport;
    QPushButton *B_CsvImport;
    QPushButton *B_Backup;
    QPushButton *B_Restore;
    // The store: its connection settings, the move of a file to a server.
    QPushButton *B_Server;
    QPushButton *B_Move;
    QLabel *L_DBTitle;
    QLabel *L_DBPath;
    QLabel *L_DBSize;
    QLabel *L_DBNote; // where the automatic backups go, or what went wrong
    InUseNotice *L_InUse; // the other copies that have the file open, if any
    QTimer *Timer_Initialize;

    // False once the database was refused (missing, damaged, not ours): the
    // path label says so and every button that needs the database is off.
    bool databaseUsable() const { return m_databaseUsable; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer_InitializeTimer();
    // The database was refused for objects its template lacks: offers a
    // cleaned copy in its place. True when the copy took its place.
    bool useCleanedDatabase(const QStringList &foreign);
    void setDatabaseUsable(bool usable);
    void showStore();
    bool m_databaseUsable = true;
    ServerSettings m_server;
    void buildUi();

    bool m_placed = false;
    std::unique_ptr<ThisCopy> m_copy;
    // The automatic backup's line for L_DBNote since the last start on the
    // store (a failure stays until the next start).
    QString m_backupNote;
};

} // namespace kepo
