#pragma once

#include "data/server/ServerSettings.h"

#include <QGroupBox>

class QLineEdit;
class QSpinBox;

namespace kepo {

// The fields of a server connection: ホスト, ポート, データベース, ユーザー and
// パスワード, with a line saying that a typed password serves this start only.
// The connection dialog and the move to a server both show it.
class ServerFields : public QGroupBox {
    Q_OBJECT
public:
    explicit ServerFields(QWidget *parent);

    // What is typed; the password included.
    ServerSettings settings() const;
    void setSettings(const ServerSettings &server);
    // Empty when the fields make a connection; otherwise what is missing,
    // and the field in question has the focus.
    QString missing();

    QLineEdit *E_Host;
    QSpinBox *E_Port;
    QLineEdit *E_Database;
    QLineEdit *E_User;
    QLineEdit *E_Password;
};

} // namespace kepo
