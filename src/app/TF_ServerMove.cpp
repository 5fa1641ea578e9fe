/*
 * Builds the window that moves a database file onto a server and runs the move. execute fills in
 * the source path and the server fields and clears the chosen server before showing the window.
 * B_MoveClick checks the fields, asks for confirmation, then calls moveFileToServer in a loop
 * until the move succeeds or stops. Between attempts the loop keeps two things: the list of
 * replaced items the user agreed to, and the source, which can switch to a cleaned copy. Only a
 * successful move followed by a yes to continuing sets chosen() and ends the window with
 * UseServer.
 */
#include "TF_ServerMove.h"

#include "CleanedCopyOffer.h"
#include "CsvWindowParts.h"
#include "ServerFields.h"
#include "ui/FileChoice.h"

#include "data/base/DataHooks.h"
#include "data/transfer/ServerMove.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

TF_ServerMove::TF_ServerMove(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_ServerMove"),
                     QStringLiteral("SQLiteファイルからサーバーへ移行"), QSize(500, 420));
    auto *intro =
        new QLabel(QStringLiteral("データベースファイルのすべての表を、空のサーバーのデータベースに"
                                  "一度に移します。ファイルは変更しません。"),
                   this);
    intro->setWordWrap(true);
    auto *fileLabel = new QLabel(QStringLiteral("移行元のファイル(&S)"), this);
    E_File = new QLineEdit(this);
    E_File->setObjectName(QStringLiteral("E_File"));
    E_File->setAccessibleName(QStringLiteral("移行元のファイル"));
    fileLabel->setBuddy(E_File);
    B_File = csvButton("B_File", QStringLiteral("参照(&B)..."), this);
    G_Server = new ServerFields(this);
    G_Server->setTitle(QStringLiteral("移行先のサーバー"));
    G_Server->setAccessibleName(G_Server->title());
    B_Move = csvButton("B_Move", QStringLiteral("移行(&M)"), this);
    B_Move->setDefault(true);
    B_Close = csvButton("B_Close", QStringLiteral("閉じる(&X)"), this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(E_File, 1);
    fileRow->addWidget(B_File);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Move);
    buttons->addWidget(B_Close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(intro);
    root->addWidget(fileLabel);
    root->addLayout(fileRow);
    root->addWidget(G_Server);
    root->addStretch();
    root->addLayout(buttons);
    connect(B_File, &QPushButton::clicked, this, &TF_ServerMove::B_FileClick);
    connect(B_Move, &QPushButton::clicked, this, &TF_ServerMove::B_MoveClick);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
}

int TF_ServerMove::execute(const QString &file, const ServerSettings &server) {
    E_File->setText(QDir::toNativeSeparators(file));
    G_Server->setSettings(server);
    // Cleared on each showing, so chosen() reports a server only when this run ended with
    // UseServer.
    m_chosen = ServerSettings();
    return exec();
}

void TF_ServerMove::B_FileClick() {
    // The file dialog starts in the folder of the path now in the field. The field holds native
    // separators, so they are turned back first.
    const QString chosen = chooseDatabaseFile(
        this, QFileInfo(QDir::fromNativeSeparators(E_File->text())).absolutePath(),
        QStringLiteral("移行元のデータベースファイル"));
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty())
        E_File->setText(QDir::toNativeSeparators(chosen));
}

void TF_ServerMove::B_MoveClick() {
    // Trimmed and converted to forward slashes, so a path pasted with spaces or backslashes
    // reaches moveFileToServer in Qt's form.
    const QString file = QDir::fromNativeSeparators(E_File->text().trimmed());
    if (file.isEmpty()) {
        E_File->setFocus();
        MessageBox::warning(this, QStringLiteral("移行元のファイルを指定してください。"));
        return;
    }
    // A non-empty text from missing() stops the move and is shown as it is.
    const QString missing = G_Server->missing();
    if (!missing.isEmpty()) {
        MessageBox::warning(this, missing);
        return;
    }
    const ServerSettings server = G_Server->settings();
    if (MessageBox::riskyQuestion(
            this,
            QStringLiteral("次のファイルの内容を、サーバーのデータベースに移します。\n"
                           "ファイル：%1\nサーバー：%2\n"
                           "サーバーのデータベースに顧客や予定などが登録済みのときは、何も変更"
                           "しません。車両や事業所情報などが変えてあるときは、置き換える前に"
                           "確かめます。\nよろしいですか？")
                .arg(QDir::toNativeSeparators(file), server.describe()),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QString source = file;
    QStringList accepted;
    ServerMoveResult result;
    // Each pass tries the move once. It ends on success, on the user's No, or on a failure that
    // cannot be retried. For example, a first pass returns a non-empty replaced list, the user
    // answers Yes, and the second pass hands that list in as accepted.
    for (;;) {
        {
            // The scope ends with the call, so whatever BusyScope holds is released before any
            // message box is shown.
            BusyScope busy;
            result = moveFileToServer(source, server, accepted);
        }
        if (result.ok)
            break;
        if (!result.replaced.isEmpty()) {
            // What a desk changed there is replaced only on the user's word.
            if (MessageBox::riskyQuestion(this, result.message,
                                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            // Only the latest list is passed on; a list from an earlier pass is replaced, not
            // added to.
            accepted = result.replaced;
            continue;
        }
        MessageBox::critical(this, QStringLiteral("移行できませんでした。\n") + result.message);
        // A cleaned copy is offered only when the failure names foreign objects and the source is
        // still the original file. A copy that fails again is therefore not offered a second time.
        if (result.foreign.isEmpty() || source != file)
            return;
        // An empty result ends the move; otherwise the loop retries with the copy's path as the
        // source.
        source = offerCleanedCopy(this, file, result.foreign,
                                  QStringLiteral("このコピーをサーバーへ移行しますか？"));
        if (source.isEmpty())
            return;
    }
    // Reached only through the break on success, so result.message here reports what was moved.
    MessageBox::information(this, result.message);
    if (MessageBox::question(this, QStringLiteral("このサーバーで作業を続けますか？"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // m_chosen keeps the full settings as typed, for the caller to read through chosen().
    m_chosen = server;
    storeServerSettings(m_chosen); // without the password
    done(UseServer);
}

} // namespace kepo
