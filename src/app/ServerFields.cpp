/*
 * A group box of connection fields that fills from a ServerSettings and reads back into one. The
 * form rows carry the captions with mnemonics, while each field's accessible name is the plain
 * caption. settings trims every text except the password. missing checks only the database name
 * and moves the focus there when it is empty.
 */
#include "ServerFields.h"

#include "ui/Fonts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kepo {

namespace {

// A line edit with an object name, an accessible name and a length cap, parented to the group box.
QLineEdit *edit(const char *name, const QString &caption, int maxLength, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(caption);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

ServerFields::ServerFields(QWidget *parent)
    : QGroupBox(QStringLiteral("サーバーの接続先"), parent) {
    setObjectName(QStringLiteral("G_Server"));
    setAccessibleName(title());
    // PostgreSQL's names are at most 63 bytes; a host name at most 253 characters.
    E_Host = edit("E_Host", QStringLiteral("ホスト"), 253, this);
    E_Host->setPlaceholderText(QStringLiteral("localhost"));
    E_Port = new QSpinBox(this);
    E_Port->setObjectName(QStringLiteral("E_Port"));
    E_Port->setAccessibleName(QStringLiteral("ポート"));
    // The port is limited to the valid TCP range and starts at 5432, PostgreSQL's usual port.
    E_Port->setRange(1, 65535);
    E_Port->setValue(5432);
    // Without a separator the port reads "5432", not "5,432".
    E_Port->setGroupSeparatorShown(false);
    E_Database = edit("E_Database", QStringLiteral("データベース"), 63, this);
    E_User = edit("E_User", QStringLiteral("ユーザー"), 63, this);
    E_Password = edit("E_Password", QStringLiteral("パスワード"), 100, this);
    E_Password->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ホスト(&H)"), E_Host);
    form->addRow(QStringLiteral("ポート(&P)"), E_Port);
    form->addRow(QStringLiteral("データベース(&D)"), E_Database);
    form->addRow(QStringLiteral("ユーザー(&U)"), E_User);
    form->addRow(QStringLiteral("パスワード(&W)"), E_Password);
    auto *note = new QLabel(
        QStringLiteral("パスワードは今回の起動の間だけ使い、保存しません。ふだんはサーバーの"
                       "パスワードファイル（~/.pgpass、Windows では %APPDATA%\\postgresql\\"
                       "pgpass.conf）またはサービスファイルに書いておきます。"),
        this);
    note->setObjectName(QStringLiteral("L_PasswordNote"));
    note->setWordWrap(true);
    note->setFont(gothicFont(11));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
}

ServerSettings ServerFields::settings() const {
    ServerSettings s;
    // Host, database and user lose surrounding spaces; the password is taken exactly as typed,
    // since spaces may belong to it.
    s.host = E_Host->text().trimmed();
    s.port = E_Port->value();
    s.database = E_Database->text().trimmed();
    s.user = E_User->text().trimmed();
    s.password = E_Password->text();
    return s;
}

// The values go in unchecked, except that the spin box clamps a port outside 1 to 65535, e.g. 0
// shows as 1.
void ServerFields::setSettings(const ServerSettings &server) {
    E_Host->setText(server.host);
    E_Port->setValue(server.port);
    E_Database->setText(server.database);
    E_User->setText(server.user);
    E_Password->setText(server.password);
}

// Only the database name is required; a field holding only spaces counts as empty and gets the
// focus, while an empty host, user or password passes.
QString ServerFields::missing() {
    if (E_Database->text().trimmed().isEmpty()) {
        E_Database->setFocus();
        return QStringLiteral("データベースの名前を入力してください。");
    }
    return QString();
}

} // namespace kepo
