/*
 * Runs the program's main menu window. The constructor builds the buttons, lays out the data
 * folder, starts this copy's in-use mark and then starts a 10 ms single-shot timer. When it fires,
 * Timer_InitializeTimer opens the file or server connection, reads the default service time and
 * records the automatic-backup note. A refused file can be swapped for a cleaned copy before
 * opening again. setDatabaseUsable and showStore share m_databaseUsable, m_server and
 * m_backupNote, and the button handlers and useStore call back into them after a restore or a
 * change of store.
 */
#include "TF_NyuMain.h"
#include "data/base/Clock.h"

#include "AutoBackups.h"
#include "BackupActions.h"
#include "CleanedCopyOffer.h"
#include "InUseNotice.h"
#include "TF_ServerMove.h"
#include "TF_ServerSetup.h"
#include "ThisCopy.h"

#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"
#include "data/file/DataLocation.h"
#include "data/file/DatabaseFile.h"
#include "data/file/InUseMarks.h"
#include "data/file/SchemaObjects.h"
#include "data/records/Connection.h"
#include "data/records/TDM.h"
#include "data/upkeep/Compaction.h"
#include "ui/EnterClicks.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"
#include "ui/ScreenPlacement.h"

#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kepo {

namespace {

// A framed panel named band, used for each group of buttons so they can share one style rule.
QFrame *band(QWidget *parent) {
    auto *f = new QFrame(parent);
    f->setObjectName(QStringLiteral("band"));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Every menu button gets its caption as its accessible name, a minimum height of 34 and
// enterClicks, which is applied to each button made here.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setMinimumHeight(34);
    enterClicks(b);
    return b;
}

} // namespace

TF_NyuMain::TF_NyuMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TF_NyuMain"));
    setWindowTitle(QStringLiteral("Kepo's 訪問入浴配車管理アプリケーション"));
    setFont(gothicFont(13));
    buildUi();

    // Lay out the data folder and write the template database when there is
    // none; no database work yet (the data module does not exist).
    QString error;
    // Shown before the folder is laid out, so the path is on screen even when that fails and the
    // error box appears.
    L_DBPath->setText(QDir::toNativeSeparators(DbFileName));
    if (layOutDataFolder(&error)) {
        // Chart pictures of a run that ended without the program's own exit
        // (killed, power lost) are of no use now; other copies keep theirs.
        m_copy = std::make_unique<ThisCopy>();
        // start returns the temporary files it removed. An empty list means there is nothing to
        // report.
        const QStringList removed = m_copy->start();
        // The notice is given this copy's own id along with the database file name.
        L_InUse->watch(DbFileName, m_copy->id());
        // Set again after the folder is laid out, so the label holds DbFileName as it stands then.
        L_DBPath->setText(QDir::toNativeSeparators(DbFileName));
        showDbSize();
        if (!removed.isEmpty())
            MessageBox::warning(
                nullptr, QStringLiteral("前回中断された処理の一時ファイルを削除しました。\n%1\n"
                                        "データベースファイルは変更していません。")
                             .arg(removed.join(QLatin1Char('\n'))));
    } else {
        MessageBox::critical(nullptr, error);
        // Marks the database unusable, which disables its buttons. Timer_InitializeTimer then
        // returns at once without touching the connection.
        setDatabaseUsable(false);
    }

    connect(Button1, &QPushButton::clicked, this, &TF_NyuMain::showDbSize);
    connect(B_Compact, &QPushButton::clicked, this, &TF_NyuMain::B_CompactClick);
    connect(B_Backup, &QPushButton::clicked, this, &TF_NyuMain::B_BackupClick);
    connect(B_Restore, &QPushButton::clicked, this, &TF_NyuMain::B_RestoreClick);
    connect(B_Server, &QPushButton::clicked, this, &TF_NyuMain::B_ServerClick);
    connect(B_Move, &QPushButton::clicked, this, &TF_NyuMain::B_MoveClick);

    Timer_Initialize = new QTimer(this);
    Timer_Initialize->setObjectName(QStringLiteral("Timer_Initialize"));
    // A 10 ms single-shot timer, so opening the database waits until after construction and after
    // the event loop has started.
    Timer_Initialize->setInterval(10);
    Timer_Initialize->setSingleShot(true);
    connect(Timer_Initialize, &QTimer::timeout, this, &TF_NyuMain::Timer_InitializeTimer);
    Timer_Initialize->start();
}

TF_NyuMain::~TF_NyuMain() = default; // this copy's pictures and mark go with m_copy

void TF_NyuMain::buildUi() {
    // The fixed size is set first so fitToScreen works from the window's full size.
    setFixedSize(598, 609);
    fitToScreen(this);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    auto *root = new QVBoxLayout(client);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto *title = band(client);
    auto *titleLayout = new QHBoxLayout(title);
    auto *titleLabel = new QLabel(QStringLiteral("メインメニュー"), title);
    titleLabel->setFont(gothicFont(19));
    titleLayout->addWidget(titleLabel);
    titleLayout->addStretch();
    B_Help = button(QStringLiteral("B_Help"), QStringLiteral("ヘルプ"), title);
    B_Help->setToolTip(QStringLiteral("使い方の説明を開きます。どの画面でも F1 キーで、その画面の説明が開きます"));
    titleLayout->addWidget(B_Help);
    root->addWidget(title);

    auto *daily = band(client);
    auto *dailyLayout = new QGridLayout(daily);
    b_cust = button(QStringLiteral("b_cust"), QStringLiteral("顧客情報登録"), daily);
    b_cust_r = button(QStringLiteral("b_cust_r"), QStringLiteral("印刷"), daily);
    b_cust_r->setAccessibleName(QStringLiteral("顧客情報の印刷"));
    b_week = button(QStringLiteral("b_week"), QStringLiteral("週間予定登録"), daily);
    b_week_r = button(QStringLiteral("b_week_r"), QStringLiteral("印刷"), daily);
    b_week_r->setAccessibleName(QStringLiteral("週間予定の印刷"));
    b_yotei = button(QStringLiteral("b_yotei"), QStringLiteral("予定作成"), daily);
    b_yotei->setMinimumHeight(44);
    dailyLayout->addWidget(b_cust, 0, 0);
    dailyLayout->addWidget(b_cust_r, 0, 1);
    dailyLayout->addWidget(b_week, 1, 0);
    dailyLayout->addWidget(b_week_r, 1, 1);
    // 予定作成 spans both columns. The 4:1 stretch below keeps each 印刷 button narrow beside its
    // registration button.
    dailyLayout->addWidget(b_yotei, 2, 0, 1, 2);
    dailyLayout->setColumnStretch(0, 4);
    dailyLayout->setColumnStretch(1, 1);
    root->addWidget(daily);

    auto *masters = band(client);
    auto *mastersLayout = new QGridLayout(masters);
    mastersLayout->addWidget(new QLabel(QStringLiteral("マスタ編集"), masters), 0, 0, 1, 4);
    b_jigyo = button(QStringLiteral("b_jigyo"), QStringLiteral("事業所情報設定"), masters);
    b_naiyo = button(QStringLiteral("b_naiyo"), QStringLiteral("サービス内容マスタ"), masters);
    B_car = button(QStringLiteral("B_car"), QStringLiteral("車両名編集"), masters);
    B_Staff = button(QStringLiteral("B_Staff"), QStringLiteral("スタッフ登録"), masters);
    mastersLayout->addWidget(b_jigyo, 1, 0);
    mastersLayout->addWidget(b_naiyo, 1, 1);
    mastersLayout->addWidget(B_car, 1, 2);
    mastersLayout->addWidget(B_Staff, 1, 3);
    root->addWidget(masters);

    auto *data = band(client);
    auto *dataLayout = new QGridLayout(data);
    dataLayout->addWidget(new QLabel(QStringLiteral("データの出力・取込・バックアップ"), data), 0,
                          0, 1, 4);
    B_CsvExport = button(QStringLiteral("B_CsvExport"), QStringLiteral("CSV出力"), data);
    B_CsvImport = button(QStringLiteral("B_CsvImport"), QStringLiteral("CSV取込"), data);
    B_Backup = button(QStringLiteral("B_Backup"), QStringLiteral("バックアップ"), data);
    B_Restore = button(QStringLiteral("B_Restore"), QStringLiteral("復元"), data);
    dataLayout->addWidget(B_CsvExport, 1, 0);
    dataLayout->addWidget(B_CsvImport, 1, 1);
    dataLayout->addWidget(B_Backup, 1, 2);
    dataLayout->addWidget(B_Restore, 1, 3);
    root->addWidget(data);

    auto *dbBand = band(client);
    auto *dbLayout = new QVBoxLayout(dbBand);
    L_DBTitle = new QLabel(QStringLiteral("データベースファイル"), dbBand);
    L_DBTitle->setObjectName(QStringLiteral("L_DBTitle"));
    dbLayout->addWidget(L_DBTitle);
    L_DBPath = new QLabel(dbBand);
    L_DBPath->setObjectName(QStringLiteral("L_DBPath"));
    L_DBPath->setWordWrap(true);
    L_DBPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_DBSize = new QLabel(dbBand);
    L_DBSize->setObjectName(QStringLiteral("L_DBSize"));
    dbLayout->addWidget(L_DBPath);
    dbLayout->addWidget(L_DBSize);
    L_InUse = new InUseNotice(dbBand);
    dbLayout->addWidget(L_InUse);
    auto *dbButtons = new QHBoxLayout;
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("最新のサイズ取得"), dbBand);
    B_Compact = button(QStringLiteral("B_Compact"), QStringLiteral("最適化"), dbBand);
    dbButtons->addWidget(Button1);
    dbButtons->addWidget(B_Compact);
    dbButtons->addStretch();
    B_Server = button(QStringLiteral("B_Server"), QStringLiteral("サーバー接続の設定"), dbBand);
    dbButtons->addWidget(B_Server);
    dbLayout->addLayout(dbButtons);
    auto *moveButtons = new QHBoxLayout;
    B_Move = button(QStringLiteral("B_Move"), QStringLiteral("SQLiteファイルからサーバーへ移行"),
                    dbBand);
    moveButtons->addStretch();
    moveButtons->addWidget(B_Move);
    dbLayout->addLayout(moveButtons);
    // ヘルプ sits first in the window but last in the Tab order: the
    // window still opens on 顧客情報登録.
    setTabOrder(B_Move, B_Help);
    L_DBNote = new QLabel(dbBand);
    L_DBNote->setObjectName(QStringLiteral("L_DBNote"));
    L_DBNote->setFont(gothicFont(11));
    L_DBNote->setWordWrap(true);
    dbLayout->addWidget(L_DBNote);
    // The band takes the spare height, through the stretch factor of 1 given when it is added to
    // root.
    dbLayout->addStretch();
    root->addWidget(dbBand, 1);
}

void TF_NyuMain::showEvent(QShowEvent *event) {
    // Placed once; where the user moves it afterwards is theirs.
    if (!m_placed) {
        centreOnScreen(this);
        m_placed = true;
    }
    QMainWindow::showEvent(event);
}

// Stopped first because this is also called directly, from useStore, from B_RestoreClick and from
// itself, while the timer may still be pending.
void TF_NyuMain::Timer_InitializeTimer() {
    Timer_Initialize->stop();
    if (!DM || !m_databaseUsable)
        return; // the data folder could not be laid out: already told
    Connection &connection = DM->FDConnection1;
    // Closed and pointed at the current file and server settings before reading, so a retry or a
    // change of store starts fresh.
    connection.close();
    connection.setFileName(DbFileName);
    connection.setServer(m_server);
    set_DefaultSvTime();
    // A refusal is the one failure that stops use here. With foreign objects, useCleanedDatabase
    // may put a cleaned copy in place; otherwise the database is marked unusable.
    if (!connection.isOpen() && connection.lastFailure() == Connection::Failure::Refused) {
        if (useCleanedDatabase(connection.foreignObjects())) {
            // Opens again on the swapped-in copy. If that is refused too, the offer comes round
            // again.
            Timer_InitializeTimer(); // start again on the cleaned copy
            return;
        }
        setDatabaseUsable(false);
        return;
    }
    setDatabaseUsable(true);
    if (!connection.readOnlyReason().isEmpty())
        MessageBox::warning(this, connection.readOnlyReason());
    // A non-empty note means the automatic backup at start did not succeed. showStore shows it in
    // place of the usual backup note.
    m_backupNote = AutoBackups::atStart(connection, currentDateTime());
    showStore();
}

// Returns true only when the file has been replaced by a cleaned copy. It returns false with no
// foreign objects, on a server store, while another copy has the file open, when the offer is
// declined, or when the swap fails.
bool TF_NyuMain::useCleanedDatabase(const QStringList &foreign) {
    if (foreign.isEmpty() || m_server.isSet())
        return false;
    const QList<CopyInUse> others = otherCopies(DbFileName, thisCopyId());
    if (!others.isEmpty()) {
        // Another desk has the file open: nothing is renamed under it.
        MessageBox::warning(this,
                            QStringLiteral("ほかのパソコンでこのプログラムがこのファイルを開い"
                                           "ています。\n%1\nそのプログラムを終了してから、"
                                           "このプログラムを起動し直してください。")
                                .arg(describeCopies(others)));
        return false;
    }
    const QString copy = offerCleanedCopy(
        this, DbFileName, foreign,
        QStringLiteral(
            "このコピーをデータベースとして使いますか？\n元のファイルは、同じフォルダーに"
            "「整理前」と日時の付いた名前で、そのまま残します。"));
    if (copy.isEmpty())
        return false;
    QString kept, error;
    // The time is formatted as yyyyMMdd_HHmmss, 15 characters, and passed with the copy. kept
    // receives the name the original file was left under.
    if (!useCleanedCopy(DbFileName, copy,
                        currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                        &kept, &error)) {
        MessageBox::critical(this, error);
        return false;
    }
    MessageBox::information(this, QStringLiteral("整理したコピーをデータベースにしました。\n"
                                                 "元のファイルは次の名前で残しています。\n%1")
                                      .arg(QDir::toNativeSeparators(kept)));
    return true;
}

// The backup note belongs to the store being left, so it is cleared.
void TF_NyuMain::useStore(const ServerSettings &server) {
    m_server = server;
    m_backupNote.clear();
    if (DM) {
        // As after a restore: nothing stays open on the store left behind.
        DM->closeAll();
        DM->FDConnection1.close();
    }
    showStore();
    // If the initial timer is still pending it will open the new store itself, so a direct call is
    // made only once it has fired.
    if (!Timer_Initialize->isActive())
        Timer_InitializeTimer();
}

void TF_NyuMain::showStore() {
    const bool server = m_server.isSet();
    L_DBTitle->setText(server ? QStringLiteral("データベース（サーバー）")
                              : QStringLiteral("データベースファイル"));
    const QString where = server ? m_server.describe() : QDir::toNativeSeparators(DbFileName);
    L_DBPath->setText(
        m_databaseUsable ? where
                         : where + (server ? QStringLiteral("\n（このデータベースは使用できません。"
                                                            "表示された案内に従ってください）")
                                           : QStringLiteral("\n（このデータベースファイルは使用"
                                                            "できません。表示された案内に従って"
                                                            "ください）")));
    // Where the automatic backups go, or what went wrong with the last one.
    const bool backupFailed = !server && !m_backupNote.isEmpty();
    L_DBNote->setText(backupFailed ? m_backupNote : AutoBackups::note(DbFileName, server));
    L_DBNote->setProperty("problem", backupFailed);
    // polish is needed so the style sheet reapplies rules keyed on the changed problem property.
    L_DBNote->style()->polish(L_DBNote);
    L_InUse->setApplies(!server);
    const QString why = server ? serverLooksAfterItsDatabase() : QString();
    for (QPushButton *b : {Button1, B_Compact, B_Backup, B_Restore}) {
        b->setEnabled(m_databaseUsable && !server);
        b->setToolTip(why);
    }
    // Overrides the loop above. The size button stays enabled for a file store even when the
    // database is unusable, because showDbSize only reads the file's size.
    Button1->setEnabled(!server);
    showDbSize();
}

void TF_NyuMain::setDatabaseUsable(bool usable) {
    m_databaseUsable = usable;
    // Help, server setup and the move to a server are left out of this list, so they stay enabled
    // when the database cannot be used.
    for (QPushButton *b : {b_cust, b_cust_r, b_week, b_week_r, b_yotei, b_jigyo, b_naiyo, B_car,
                           B_Staff, B_Compact, B_CsvExport, B_CsvImport, B_Backup, B_Restore})
        b->setEnabled(usable);
    showStore();
}

void TF_NyuMain::set_DefaultSvTime() {
    if (!DM)
        return;
    // Closed before opening so the value is read afresh from the current store.
    Dataset *j = DM->FD_jigyo;
    j->close();
    int minutes = 0;
    if (j->open()) {
        // An empty office table also leaves the value at 0.
        if (j->first())
            minutes = j->asInt(QStringLiteral("jtime")); // null counts as 0
        j->close();
    } else if (DM->FDConnection1.lastFailure() != Connection::Failure::Refused) {
        // Not read (the file was locked, a disk error): the value stays what
        // it was, or the template's, and the office hears which.
        minutes = DefaultServiceMinutes > 0 ? DefaultServiceMinutes : kTemplateServiceMinutes;
        MessageBox::warning(this,
                            QStringLiteral("事業所情報の標準のサービス提供時間を読み込めません"
                                           "でした。新しい予定と週間予定は%1分で始まります。"
                                           "\n「事業所情報設定」を開き直すと、もう一度読み込み"
                                           "ます。")
                                .arg(minutes));
    }
    DefaultServiceMinutes = minutes;
    // New weekly-pattern and plan rows start with this duration.
    DM->FD_w->setDefault(QStringLiteral("wss"), DefaultServiceMinutes);
    DM->FD_Plan->setDefault(QStringLiteral("sss"), DefaultServiceMinutes);
}

void TF_NyuMain::showDbSize() {
    if (m_server.isSet()) {
        L_DBSize->clear(); // a server's size is its administrator's business
        return;
    }
    const qint64 size = fileSizeOf(DbFileName);
    // A negative size from fileSizeOf is shown as an empty label rather than as a number.
    L_DBSize->setText(size < 0 ? QString() : QString::number(size) + QStringLiteral("バイト"));
}

void TF_NyuMain::B_CompactClick() {
    if (!DM)
        return;
    // Datasets are closed first so nothing holds the file during compaction. repaint draws the
    // window before the busy cursor appears.
    DM->closeAll();
    repaint();
    QString error;
    bool ok;
    {
        BusyScope busy;
        ok = compactDatabase(DM->FDConnection1, &error);
    }
    if (!ok)
        MessageBox::critical(
            this, QStringLiteral("データベースを最適化できませんでした。\n%1").arg(error));
    // Run whether or not compaction worked, so the label shows the file's size as it now is.
    showDbSize();
}

void TF_NyuMain::B_BackupClick() {
    if (DM)
        takeBackup(this, DM->FDConnection1);
}

void TF_NyuMain::B_RestoreClick() {
    if (!DM)
        return;
    // Datasets are closed so nothing stays open on the file being replaced.
    DM->closeAll();
    if (restoreBackup(this, DM->FDConnection1)) {
        // Start again on the restored file: its checks, its migration, its
        // default service duration.
        Timer_InitializeTimer();
    }
    // Run even when the restore is cancelled or fails, so the size shown matches the file on disk.
    showDbSize();
}

void TF_NyuMain::B_ServerClick() {
    TF_ServerSetup setup(this);
    // The dialog opens with the store in use when it is a server, otherwise with the stored server
    // settings.
    const int result = setup.execute(m_server.isSet() ? m_server : storedServerSettings());
    if (result == TF_ServerSetup::UseServer)
        useStore(setup.chosen());
    else if (result == TF_ServerSetup::UseFile && m_server.isSet())
        useStore(ServerSettings());
}

void TF_NyuMain::B_MoveClick() {
    TF_ServerMove move(this);
    // A successful move switches this window to the server it moved to, through useStore.
    if (move.execute(DbFileName, m_server.isSet() ? m_server : storedServerSettings()) ==
        TF_ServerMove::UseServer)
        useStore(move.chosen());
}

} // namespace kepo
