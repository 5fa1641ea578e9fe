// The windows of the server: the connection dialog, the main menu on a
// server, and the move of the file to a server, driven as the office does.
#include "ModalSteps.h"
#include "TestDataFolder.h"
#include "TestPrograms.h"
#include "TestServer.h"
#include "TypeText.h"

#include "app/ErrorDisplay.h"
#include "app/InUseNotice.h"
#include "app/Program.h"
#include "app/ServerFields.h"
#include "app/StoreChoice.h"
#include "app/TF_NyuMain.h"
#include "app/TF_ServerMove.h"
#include "app/TF_ServerSetup.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "data/upkeep/Backup.h"
#include "data/upkeep/Compaction.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

using namespace kepo;

namespace {

// The program started on a fresh data folder, its start-up done.
struct Started {
    // Declared before `program` so that, by the language's member order, the data folder exists
    // before Program is constructed and is torn down only after it.
    TestDataFolder folder;
    Program program;
    // Clears the global so ready() can see start-up store it anew; a 45 left over from an earlier
    // test would otherwise make ready() pass before this program has started.
    Started() { DefaultServiceMinutes = 0; }
    bool ready() {
        // Runs the event loop until start-up has stored 45 in DefaultServiceMinutes; returns false
        // if that takes longer than qWaitFor's default timeout, which callers turn into a failure
        // with QVERIFY.
        return QTest::qWaitFor([] { return DefaultServiceMinutes == 45; });
    }
    TF_NyuMain *menu() const { return program.mainWindow(); }
};

// Types a connection into the fields, as a user would.
void typeServer(ServerFields *f, const ServerSettings &s) {
    // Empties the text fields first so typing replaces whatever the window showed, such as stored
    // settings, instead of appending to it; the port is not cleared here because it is overwritten
    // by selecting all of it below.
    for (QLineEdit *e : {f->E_Host, f->E_Database, f->E_User, f->E_Password})
        e->clear();
    typeText(f->E_Host, s.host);
    // Without the selection, typing a new port would be added to the old one: a shown 5432
    // followed by typing 1 would not give port 1.
    f->E_Port->selectAll();
    typeText(f->E_Port, QString::number(s.port));
    typeText(f->E_Database, s.database);
    typeText(f->E_User, s.user);
    typeText(f->E_Password, s.password);
}

// Reads the settings file as it lies on disk, so the tests see what the program really wrote and
// not only what QSettings holds in memory.
QByteArray settingsFileBytes() {
    // Syncs first so that writes still pending in the process reach the file before it is read.
    QSettings().sync();
    QFile f(QSettings().fileName());
    // An unreadable or not yet written file gives an empty array, on which every later `contains`
    // check is false.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every control of a window carries a name a screen reader says.
void everyControlIsNamed(QWidget *w) {
    // findChildren returns every descendant, including the widgets of dialogs that have w as their
    // parent, so those are filtered out below.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (c->window() != w)
            continue; // a window of its own, which the main menu owns
        // Only buttons, line edits and spin boxes are checked; labels and containers need no name
        // of their own.
        if (!qobject_cast<QAbstractButton *>(c) && !qobject_cast<QLineEdit *>(c) &&
            !qobject_cast<QSpinBox *>(c))
            continue;
        // A spin box holds a line edit of its own as a child; the name belongs to the spin box,
        // which is checked in its own turn.
        if (qobject_cast<QLineEdit *>(c) && qobject_cast<QSpinBox *>(c->parentWidget()))
            continue; // the spin box's own edit
        // On failure the message gives the objectName of the unnamed control.
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
}

// Counts through a session of its own, beside the program's connection; -1 when the statement
// fails or returns no row, so a comparison with any real count fails instead of passing.
int countOnServer(const ServerSettings &server, const QString &sql) {
    ServerSession s(server);
    QSqlQuery q(s.database());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Each test starts a fresh program through Started and drives the server windows with mouse, keys
// and queued message box answers.
class TestServerWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test function and every data row, so a server registered by one case can't
    // make the next one start on the server.
    void init() { forgetServerSettings(); }
    void dialogRegistersAndTheMainMenuMovesAtOnce();
    void checkSaysWhatHappened_data();
    void checkSaysWhatHappened();
    void keysOfTheDialog();
    void mainMenuOnAServerLeavesTheFileWorkToTheServer();
    void moveWindowMovesTheFileAndOffersTheServer();
    void moveWindowAsksFirst();

private:
    // initTestCase points QSettings here, so the tests write into a temporary folder that is
    // removed with the test object.
    QTemporaryDir m_settings;
};

void TestServerWindows::initTestCase() {
    installErrorDisplay();
    QString why;
    // A failing initTestCase makes QtTest skip every test function, so no test runs without a
    // server.
    QVERIFY2(TestServer::available(&why), qPrintable(why));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    // Confirms the redirection took effect, so settingsFileBytes reads the temporary file.
    QVERIFY(QSettings().fileName().startsWith(m_settings.path()));
}

void TestServerWindows::dialogRegistersAndTheMainMenuMovesAtOnce() {
    Started s;
    QVERIFY(s.ready());
    const ServerSettings server = TestServer::freshDatabase(); // password from the password file
    const QString file = QDir::toNativeSeparators(DbFileName);
    QCOMPARE(s.menu()->L_DBPath->text(), file);

    // The first lambda opens the dialog from the main menu; the second acts on the window that
    // click showed.
    bool ran = inModal([&] { s.menu()->B_Server->click(); },
                       [&](QWidget *w) {
                           auto *d = qobject_cast<TF_ServerSetup *>(w);
                           QVERIFY(d);
                           QCOMPARE(d->windowTitle(), QStringLiteral("サーバー接続の設定"));
                           everyControlIsNamed(d);
                           QCOMPARE(d->G_Server->E_Password->echoMode(), QLineEdit::Password);
                           typeServer(d->G_Server, server);
                           d->B_Register->click();
                       });
    QVERIFY(ran);
    // A connection that works is registered without any message.
    QCOMPARE(MessageBox::takeShownTexts(), QStringList());
    // On the server at once: the connection shown, no size, no file work.
    QCOMPARE(s.menu()->L_DBPath->text(), server.describe());
    QVERIFY(DM->FDConnection1.isServer());
    // Opening happens after the dialog returns, so the test polls for it; isServer, checked just
    // before, already holds at once.
    QTRY_VERIFY(DM->FDConnection1.isOpen());
    // The fresh database holds one row in t_j, read through a separate session, so the program
    // worked on the server and not on the file.
    QCOMPARE(countOnServer(server, "SELECT count(*) FROM t_j"), 1);
    QCOMPARE(s.menu()->L_DBSize->text(), QString());
    QVERIFY(!s.menu()->B_Compact->isEnabled());
    QVERIFY(s.menu()->b_cust->isEnabled());
    // Kept for the next start, without any password.
    QCOMPARE(storedServerSettings().describe(), server.describe());
    // Checks the bytes on disk as well, so the database name is really written and not only held
    // by QSettings.
    const QByteArray bytes = settingsFileBytes();
    QVERIFY2(bytes.contains(server.database.toUtf8()), bytes.constData());

    // With a password typed: used for this start, never written down.
    // The typed password is wrong: told at once, and that the office's
    // settings could not be read.
    MessageBox::queueAnswer(QMessageBox::Ok);
    MessageBox::queueAnswer(QMessageBox::Ok);
    ran = inModal([&] { s.menu()->B_Server->click(); },
                  [&](QWidget *w) {
                      auto *d = qobject_cast<TF_ServerSetup *>(w);
                      QVERIFY(d);
                      QCOMPARE(d->G_Server->E_Database->text(), server.database);
                      // The password field starts empty even after a registration, because no
                      // password was kept.
                      QCOMPARE(d->G_Server->E_Password->text(), QString());
                      typeText(d->G_Server->E_Password, QStringLiteral("secret-typed-now"));
                      d->B_Register->click();
                  });
    QVERIFY(ran);
    const QStringList told = MessageBox::takeShownTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.first().contains(QStringLiteral("接続できませんでした")), qPrintable(told.first()));
    // The typed password stays in the open connection's settings for this run only.
    QCOMPARE(DM->FDConnection1.server().password, QStringLiteral("secret-typed-now"));
    // Neither the typed value nor any key containing "password", in any case, appears in the file.
    QVERIFY(!settingsFileBytes().contains("secret-typed-now"));
    QVERIFY(!settingsFileBytes().toLower().contains("password"));

    // Back to the file.
    ran = inModal([&] { s.menu()->B_Server->click(); },
                  [&](QWidget *w) {
                      auto *d = qobject_cast<TF_ServerSetup *>(w);
                      QVERIFY(d);
                      d->B_File->click();
                  });
    QVERIFY(ran);
    QCOMPARE(s.menu()->L_DBPath->text(), file);
    QVERIFY(!DM->FDConnection1.isServer());
    // The file is reopened after the dialog closes, so the compaction button is polled for until
    // it is enabled again.
    QTRY_VERIFY(s.menu()->B_Compact->isEnabled());
    QVERIFY(!s.menu()->L_DBSize->text().isEmpty());
    QVERIFY(!storedServerSettings().isSet());
    // Going back to the file removes the stored server, database name included.
    QVERIFY(!settingsFileBytes().contains(server.database.toUtf8()));
}

void TestServerWindows::checkSaysWhatHappened_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("says");
    // An empty change leaves the fresh database's settings as they are, so the check succeeds.
    QTest::newRow("reachable") << ""
                               << "サーバーに接続できました。";
    // The expected text names the user that the test server's settings carry.
    QTest::newRow("wrong password") << "password"
                                    << "ユーザー「desk」のパスワードが違うか";
    QTest::newRow("no password file") << "password file"
                                      << "パスワードがありません。\n「パスワード」に入力するか";
    // Port 1 on the test server's host, where no database server listens.
    QTest::newRow("nobody on the port")
        << "port"
        << "ホスト「127.0.0.1」のポート 1 で、データベースのサーバーが応答しません。";
    QTest::newRow("no such database") << "database"
                                      << "_none」がありません。\n「データベース」の名前を";
    // Names under .invalid are reserved and never resolve, so the lookup always fails.
    QTest::newRow("no such host") << "host"
                                  << "ホスト「no-such-host.invalid」が見つかりません。";
}

// The connection is checked, registered, or given on the command line: each
// time the message names what to set right, and no password is written down.
void TestServerWindows::checkSaysWhatHappened() {
    QFETCH(QString, change);
    QFETCH(QString, says);
    Started s;
    QVERIFY(s.ready());
    ServerSettings server = TestServer::freshDatabase();
    // Kept so the scope guard below puts PGPASSFILE back however the function ends, including a
    // failed QVERIFY, which returns early.
    const QByteArray passFile = qgetenv("PGPASSFILE");
    QTemporaryFile noPasswords;
    const auto restore = qScopeGuard([&] { qputenv("PGPASSFILE", passFile); });
    if (change == "password") {
        server.password = QStringLiteral("not-the-password");
    } else if (change == "password file") {
        // Opening creates the temporary file on disk, empty, so the password file lookup finds no
        // password while the password field is empty too.
        QVERIFY(noPasswords.open());
        qputenv("PGPASSFILE", QFile::encodeName(noPasswords.fileName()));
    } else if (change == "port") {
        server.port = 1;
    } else if (change == "database") {
        server.database += QStringLiteral("_none");
    } else if (change == "host") {
        server.host = QStringLiteral("no-such-host.invalid");
    }
    const bool reachable = change.isEmpty();
    bool ran = inModal([&] { s.menu()->B_Server->click(); },
                       [&](QWidget *w) {
                           auto *d = qobject_cast<TF_ServerSetup *>(w);
                           QVERIFY(d);
                           typeServer(d->G_Server, server);
                           MessageBox::queueAnswer(QMessageBox::Ok);
                           d->B_Check->click();
                           // Cancelling right after the check shows that checking alone registers
                           // nothing.
                           d->B_Cancel->click();
                       });
    QVERIFY(ran);
    QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(says), qPrintable(shown.first()));
    // A check changes nothing: still on the file, nothing registered.
    QVERIFY(!DM->FDConnection1.isServer());
    QVERIFY(!storedServerSettings().isSet());

    // Registered: the main menu moves there and says the same at once.
    if (!reachable) {
        MessageBox::queueAnswer(QMessageBox::Ok); // not connected
        MessageBox::queueAnswer(QMessageBox::Ok); // the office's settings not read
    }
    ran = inModal([&] { s.menu()->B_Server->click(); },
                  [&](QWidget *w) {
                      auto *d = qobject_cast<TF_ServerSetup *>(w);
                      QVERIFY(d);
                      typeServer(d->G_Server, server);
                      d->B_Register->click();
                  });
    QVERIFY(ran);
    shown = MessageBox::takeShownTexts();
    // An unreachable server gives two messages, the first naming the cause; a reachable one gives
    // none.
    QCOMPARE(shown.size(), reachable ? 0 : 2);
    if (!reachable)
        QVERIFY2(shown.first().contains(says), qPrintable(shown.first()));
    QCOMPARE(DM->FDConnection1.isOpen(), reachable);
    QVERIFY(!settingsFileBytes().contains("not-the-password"));
    QVERIFY(!settingsFileBytes().toLower().contains("password"));

    // Given on the command line (which carries no password): the same.
    if (!server.password.isEmpty())
        return;
    const StoreChoice choice = chooseStore({QStringLiteral("kepo"), QStringLiteral("--server"),
                                            QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                                .arg(server.host)
                                                .arg(server.port)
                                                .arg(server.database, server.user)});
    QVERIFY2(choice.ok(), qPrintable(choice.error));
    // An unset ServerSettings, followed by waiting for an open connection, gives the program a
    // working store again, without any message, before the command line's choice is applied.
    s.menu()->useStore(ServerSettings());
    QTRY_VERIFY(DM->FDConnection1.isOpen());
    QCOMPARE(MessageBox::takeShownTexts(), QStringList());
    if (!reachable) {
        MessageBox::queueAnswer(QMessageBox::Ok);
        MessageBox::queueAnswer(QMessageBox::Ok);
    }
    s.menu()->useStore(choice.server);
    shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), reachable ? 0 : 2);
    if (!reachable)
        QVERIFY2(shown.first().contains(says), qPrintable(shown.first()));
    QCOMPARE(DM->FDConnection1.isOpen(), reachable);
}

void TestServerWindows::keysOfTheDialog() {
    Started s;
    QVERIFY(s.ready());
    const ServerSettings server = TestServer::freshDatabase();
    // Escape: nothing registered, still on the file.
    bool ran = inModal([&] { s.menu()->B_Server->click(); },
                       [&](QWidget *w) {
                           auto *d = qobject_cast<TF_ServerSetup *>(w);
                           QVERIFY(d);
                           typeServer(d->G_Server, server);
                           // Escape in a field closes the dialog as Cancel does.
                           QTest::keyClick(d->G_Server->E_User, Qt::Key_Escape);
                       });
    QVERIFY(ran);
    QVERIFY(!storedServerSettings().isSet());
    QVERIFY(!DM->FDConnection1.isServer());
    // Enter in a field registers; without a database name it says what is missing.
    ran = inModal([&] { s.menu()->B_Server->click(); },
                  [&](QWidget *w) {
                      auto *d = qobject_cast<TF_ServerSetup *>(w);
                      QVERIFY(d);
                      ServerSettings noName = server;
                      noName.database.clear();
                      typeServer(d->G_Server, noName);
                      MessageBox::queueAnswer(QMessageBox::Ok);
                      QTest::keyClick(d->G_Server->E_User, Qt::Key_Return);
                      // The dialog stays open with a name missing, and focus goes to the field to
                      // fill in.
                      QVERIFY(d->isVisible());
                      QCOMPARE(MessageBox::takeShownTexts(),
                               QStringList("データベースの名前を入力してください。"));
                      QCOMPARE(d->focusWidget(), d->G_Server->E_Database);
                      typeText(d->G_Server->E_Database, server.database);
                      QTest::keyClick(d->G_Server->E_Database, Qt::Key_Return);
                  });
    QVERIFY(ran);
    QCOMPARE(storedServerSettings().describe(), server.describe());
    QVERIFY(DM->FDConnection1.isServer());
    QCOMPARE(s.menu()->L_DBPath->text(), server.describe());

    // Tab goes through the fields, then the buttons; Alt and the underlined
    // letter reach a field or press a button.
    ran = inModal([&] { s.menu()->B_Server->click(); },
                  [&](QWidget *w) {
                      auto *d = qobject_cast<TF_ServerSetup *>(w);
                      QVERIFY(d);
                      ServerFields *f = d->G_Server;
                      // The tab order expected: the five fields top to bottom, then the four
                      // buttons.
                      const QList<QWidget *> order{f->E_Host,     f->E_Port,     f->E_Database,
                                                   f->E_User,     f->E_Password, d->B_Check,
                                                   d->B_Register, d->B_File,     d->B_Cancel};
                      f->E_Host->setFocus();
                      // Starts at 1 because the host field already has focus; each Tab must move
                      // exactly one step along the list.
                      for (int i = 1; i < order.size(); ++i) {
                          QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                          QCOMPARE(d->focusWidget(), order.at(i));
                      }
                      // Letters reach the window the user works in.
                      d->activateWindow();
                      QVERIFY(QTest::qWaitForWindowActive(d));
                      // Alt with a field's letter moves focus there without changing its text.
                      QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
                      QCOMPARE(d->focusWidget(), f->E_Database);
                      QTest::keyClick(d, Qt::Key_W, Qt::AltModifier);
                      QCOMPARE(d->focusWidget(), f->E_Password);
                      // A mnemonic presses its button visibly, so a moment later.
                      QSignalSpy checking(d->B_Check, &QAbstractButton::clicked);
                      MessageBox::queueAnswer(QMessageBox::Ok);
                      QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
                      QTRY_COMPARE(checking.count(), 1);
                      const QStringList checked = MessageBox::takeShownTexts();
                      QCOMPARE(checked.size(), 1);
                      QVERIFY2(
                          checked.first().startsWith(QStringLiteral("サーバーに接続できました。")),
                          qPrintable(checked.first()));
                      d->activateWindow(); // back from the message
                      QVERIFY(QTest::qWaitForWindowActive(d));
                      QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
                      // Alt+F presses B_File, which closes the dialog after the delayed click, so
                      // the test waits for it to hide.
                      QTRY_VERIFY(!d->isVisible());
                  });
    QVERIFY(ran);
    QVERIFY(!DM->FDConnection1.isServer()); // ファイルに戻す, by its letter
    QVERIFY(!storedServerSettings().isSet());
}

void TestServerWindows::mainMenuOnAServerLeavesTheFileWorkToTheServer() {
    Started s;
    const ServerSettings server = TestServer::freshDatabase();
    // The store is chosen before start-up finishes, so ready() below waits for start-up on the
    // server.
    s.menu()->useStore(server);
    QVERIFY(s.ready());
    QVERIFY(DM->FDConnection1.isOpen());
    TF_NyuMain *m = s.menu();
    QCOMPARE(m->L_DBPath->text(), server.describe());
    QCOMPARE(m->L_DBTitle->text(), QStringLiteral("データベース（サーバー）"));
    everyControlIsNamed(m);
    QCOMPARE(m->B_Server->accessibleName(), m->B_Server->text());
    QCOMPARE(m->B_Move->accessibleName(), m->B_Move->text());
    QCOMPARE(m->L_DBSize->text(), QString());
    // No notice about the database being in use is shown on a server.
    QVERIFY(m->L_InUse->isHidden());
    const QString why = QStringLiteral("サーバーのデータベースは、サーバーの管理者がバックアップと"
                                       "最適化を行います。");
    // The four buttons for file work are disabled, and each tooltip gives the same reason.
    for (QAbstractButton *b : {m->B_Compact, m->B_Backup, m->B_Restore, m->Button1}) {
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(b->toolTip(), why);
    }
    for (QAbstractButton *b :
         {m->b_cust, m->b_week, m->b_yotei, m->B_CsvExport, m->B_CsvImport, m->B_Server, m->B_Move})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // The data layer refuses the file's work too, rather than reach for a file.
    QString error, written, kept;
    // The same refusal text comes from the data layer, so a caller that skips the disabled buttons
    // is still stopped.
    QVERIFY(!compactDatabase(DM->FDConnection1, &error));
    QCOMPARE(error, why);
    QTemporaryDir out;
    QVERIFY(!backupDatabase(DM->FDConnection1, out.path(), QDateTime::currentDateTime(), &written,
                            &error));
    QCOMPARE(error, why);
    QVERIFY(!restoreDatabase(DM->FDConnection1, DbFileName, QDateTime::currentDateTime(), &kept,
                             &error));
    QCOMPARE(error, why);
    // The refused backup left nothing in the output folder.
    QVERIFY(QDir(out.path()).isEmpty());
}

void TestServerWindows::moveWindowMovesTheFileAndOffersTheServer() {
    Started s;
    QVERIFY(s.ready());
    {
        QSqlQuery q(DM->FDConnection1.database());
        // A character outside the Basic Multilingual Plane, checked on the server below, shows
        // that it survives the move unchanged.
        QVERIFY(q.exec("INSERT INTO t_c (cname1, cname2) VALUES ('😀山田', '山田太郎')"));
        QVERIFY(q.exec("INSERT INTO t_s (sdate, cid) VALUES ('2026-12-14', 1)"));
    }
    const ServerSettings server = TestServer::freshDatabase();
    MessageBox::queueAnswer(QMessageBox::Ok);  // move?
    MessageBox::queueAnswer(QMessageBox::Ok);  // what was moved
    MessageBox::queueAnswer(QMessageBox::Yes); // work on the server now?
    bool ran = inModal([&] { s.menu()->B_Move->click(); },
                       [&](QWidget *w) {
                           auto *d = qobject_cast<TF_ServerMove *>(w);
                           QVERIFY(d);
                           everyControlIsNamed(d);
                           QCOMPARE(d->E_File->text(), QDir::toNativeSeparators(DbFileName));
                           typeServer(d->G_Server, server);
                           d->B_Move->click();
                       });
    QVERIFY(ran);
    const QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 3);
    // The second message sums up what was moved, table by table.
    QVERIFY2(shown.at(1).contains(QStringLiteral("t_c：1件")), qPrintable(shown.at(1)));
    QCOMPARE(shown.at(2), QStringLiteral("このサーバーで作業を続けますか？"));
    QCOMPARE(countOnServer(server, "SELECT count(*) FROM t_c WHERE cname1 = '😀山田'"), 1);
    QCOMPARE(s.menu()->L_DBPath->text(), server.describe());
    QCOMPARE(storedServerSettings().describe(), server.describe());
    QTRY_VERIFY(DM->FDConnection1.isOpen());
    // The program's own connection, now on the server, reads the moved customer back.
    QSqlQuery q(DM->FDConnection1.database());
    QVERIFY(q.exec("SELECT cname2 FROM t_c") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("山田太郎"));
}

void TestServerWindows::moveWindowAsksFirst() {
    Started s;
    QVERIFY(s.ready());
    const ServerSettings server = TestServer::freshDatabase();
    bool ran = inModal([&] { s.menu()->B_Move->click(); },
                       [&](QWidget *w) {
                           auto *d = qobject_cast<TF_ServerMove *>(w);
                           QVERIFY(d);
                           typeServer(d->G_Server, server);
                           // Enter alone answers the question with its harmless default.
                           pressKeyInNextMessageBox(Qt::Key_Return);
                           d->B_Move->click();
                           // Closing after the refused move shows that nothing was written before
                           // the question was answered.
                           d->B_Close->click();
                       });
    QVERIFY(ran);
    // The server's current schema has no tables, so nothing at all was created there.
    QCOMPARE(countOnServer(server, "SELECT count(*) FROM information_schema.tables "
                                   "WHERE table_schema = current_schema()"),
             0);
    QVERIFY(!DM->FDConnection1.isServer());
    QVERIFY(!storedServerSettings().isSet());
}

KEPO_TEST_MAIN(TestServerWindows)
#include "tst_serverwindows.moc"
