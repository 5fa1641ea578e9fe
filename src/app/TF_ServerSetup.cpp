/*
 * Builds the server connection window and handles its actions. execute puts the current settings
 * in the fields and clears the chosen server. 接続の確認 opens a separate trial connection and reports
 * the outcome without closing the window. 登録 stores the fields and ends with UseServer, and
 * ファイルに戻す forgets the stored settings and ends with UseFile. Cancel ends with Cancelled and leaves
 * the stored settings as they were.
 */
#include "TF_ServerSetup.h"

#include "CsvWindowParts.h"
#include "ServerFields.h"

#include "data/base/DataHooks.h"
#include "data/records/Connection.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

TF_ServerSetup::TF_ServerSetup(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_ServerSetup"), QStringLiteral("サーバー接続の設定"),
                     QSize(470, 380));
    auto *intro =
        new QLabel(QStringLiteral("事業所の複数の端末で予定を共有するときは、PostgreSQL サーバーの"
                                  "データベースを登録します。登録しない間は、この端末のデータベース"
                                  "ファイルで作業します。"),
                   this);
    intro->setWordWrap(true);
    G_Server = new ServerFields(this);
    B_Check = csvButton("B_Check", QStringLiteral("接続の確認(&T)"), this);
    B_Register = csvButton("B_Register", QStringLiteral("登録(&O)"), this);
    B_Register->setDefault(true);
    B_File = csvButton("B_File", QStringLiteral("ファイルに戻す(&F)"), this);
    B_Cancel = csvButton("B_Cancel", QStringLiteral("キャンセル"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Check);
    buttons->addStretch();
    buttons->addWidget(B_Register);
    buttons->addWidget(B_File);
    buttons->addWidget(B_Cancel);
    auto *root = new QVBoxLayout(this);
    root->addWidget(intro);
    root->addWidget(G_Server);
    root->addStretch();
    root->addLayout(buttons);
    connect(B_Check, &QPushButton::clicked, this, &TF_ServerSetup::B_CheckClick);
    connect(B_Register, &QPushButton::clicked, this, &TF_ServerSetup::B_RegisterClick);
    connect(B_File, &QPushButton::clicked, this, &TF_ServerSetup::B_FileClick);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TF_ServerSetup::execute(const ServerSettings &current) {
    G_Server->setSettings(current);
    // Cleared on each showing, so chosen() holds a server only after 登録 in this run.
    m_chosen = ServerSettings();
    return exec();
}

void TF_ServerSetup::B_CheckClick() {
    const QString missing = G_Server->missing();
    if (!missing.isEmpty()) {
        MessageBox::warning(this, missing);
        return;
    }
    const ServerSettings server = G_Server->settings();
    // A connection of its own: the program's connection stays as it is.
    Connection trial(QStringLiteral("kepo_server_check"));
    trial.setServer(server);
    bool ok;
    {
        BusyScope busy;
        ok = trial.open();
    }
    // Whether the check succeeds or fails, the window stays open, so the user can change the
    // fields and check again.
    if (ok)
        MessageBox::information(this, QStringLiteral("サーバーに接続できました。\n%1\n"
                                                     "このプログラムのデータベースとして使えます。")
                                          .arg(server.describe()));
    else
        MessageBox::critical(this, trial.lastError());
    // Closed in either case, so the check leaves no connection open behind it.
    trial.close();
}

void TF_ServerSetup::B_RegisterClick() {
    const QString missing = G_Server->missing();
    if (!missing.isEmpty()) {
        MessageBox::warning(this, missing);
        return;
    }
    // Reached only once missing() reports nothing, so every required field has a value.
    m_chosen = G_Server->settings();
    storeServerSettings(m_chosen); // without the password
    done(UseServer);
}

void TF_ServerSetup::B_FileClick() {
    // The stored connection is dropped and chosen() goes back to unset, so the caller sees UseFile
    // with no server.
    forgetServerSettings();
    m_chosen = ServerSettings();
    done(UseFile);
}

} // namespace kepo
