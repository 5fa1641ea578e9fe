#pragma once

#include "data/server/ServerSettings.h"

#include <QDialog>

class QPushButton;

namespace kepo {

class ServerFields;

// "サーバー接続の設定": the PostgreSQL server this user works on. 登録 keeps
// the connection (never the password) for the next starts as well and the
// main menu moves to it at once; ファイルに戻す forgets it and the main menu
// goes back to the database file.
class TF_ServerSetup : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = QDialog::Rejected, UseServer = 10, UseFile = 11 };

    explicit TF_ServerSetup(QWidget *parent = nullptr);

    // Shows the window modally with `current` in the fields.
    int execute(const ServerSettings &current);
    // The registered connection with the password typed for this start.
    ServerSettings chosen() const { return m_chosen; }

    ServerFields *G_Server;
    QPushButton *B_Check;
    QPushButton *B_Register;
    QPushButton *B_File;
    QPushButton *B_Cancel;

private:
    void B_CheckClick();
    void B_RegisterClick();
    void B_FileClick();

    ServerSettings m_chosen;
};

} // namespace kepo
