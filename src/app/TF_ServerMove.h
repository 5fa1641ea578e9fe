#pragma once

#include "data/server/ServerSettings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kepo {

class ServerFields;

// "SQLiteファイルからサーバーへ移行": copies a database file into an empty
// server database (moveFileToServer), says what was done, and offers to
// work on the server from now on.
class TF_ServerMove : public QDialog {
    Q_OBJECT
public:
    enum Result { Closed = QDialog::Rejected, UseServer = 10 };

    explicit TF_ServerMove(QWidget *parent = nullptr);

    // Shows the window modally, the file `file` and the server `server` filled in.
    int execute(const QString &file, const ServerSettings &server);
    // The server the user chose to work on, with the password typed.
    ServerSettings chosen() const { return m_chosen; }

    QLineEdit *E_File;
    QPushButton *B_File;
    ServerFields *G_Server;
    QPushButton *B_Move;
    QPushButton *B_Close;

private:
    void B_FileClick();
    void B_MoveClick();

    ServerSettings m_chosen;
};

} // namespace kepo
