// Printing through a real print server: a CUPS scheduler of the test's
// own, in a temporary folder, with one queue that discards what it prints.
// A job the queue takes must be in it; a job it refuses, or a server that
// is down, must be told to the user.
#include "ReportSamples.h"
#include "TestPrograms.h"
#include "reports/DayChart.h"
#include "reports/ListReports.h"
#include "reports/PrintJob.h"
#include "reports/ReportPreview.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kepo;

namespace {

// The queue's name also begins every job id the scheduler lists, which jobs() counts on.
const QString kQueue = QStringLiteral("kepotest");

// A scheduler listening on a local socket in `root`, run as a child of
// the test.
class PrintServer {
public:
    // `root` must be a folder the test can write: writeConfig builds every folder and file the
    // scheduler uses under it, and the socket lives there too.
    explicit PrintServer(const QString &root) : m_root(root) {}
    // Ends the child scheduler when the server object goes away, so it does not outlive the test.
    ~PrintServer() { stop(); }

    // Both the Listen line of the configuration and the -h argument that tool() adds use this
    // path, so the tools reach only this scheduler.
    QString socket() const { return m_root + QStringLiteral("/cups.sock"); }

    // Must run before start(), which hands the scheduler the two files written here. It fails on
    // the first folder it cannot create or the first file it cannot write.
    bool writeConfig() {
        for (const char *sub : {"conf", "spool", "tmp", "cache", "state", "log"})
            if (!QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(sub)))
                return false;
        // Listens only on the local socket and lets every request through without authentication,
        // so the tools can add, accept and reject queues without a password.
        const QString conf = QStringLiteral("Listen %1\n"
                                            "LogLevel info\n"
                                            "DefaultAuthType None\n"
                                            "WebInterface No\n"
                                            "Browsing No\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n"
                                            "<Policy default>\n  <Limit All>\n"
                                            "    Order deny,allow\n    Allow all\n"
                                            "  </Limit>\n</Policy>\n")
                                 .arg(socket());
        // Points every path the scheduler reads or writes into `root`. FileDevice Yes is what lets
        // initTestCase give the queue a file: device.
        const QString files = QStringLiteral("ServerRoot %1/conf\n"
                                             "RequestRoot %1/spool\n"
                                             "TempDir %1/tmp\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "Printcap %1/printcap\n"
                                             "FileDevice Yes\n")
                                  .arg(m_root);
        return write(QStringLiteral("conf/cupsd.conf"), conf) &&
               write(QStringLiteral("conf/cups-files.conf"), files);
    }

    // Starts the scheduler and waits until it answers.
    bool start() {
        // With a list of paths given, findExecutable searches only those two folders, not PATH.
        const QString cupsd = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            return false;
        m_process.setProgram(cupsd);
        // -f keeps the scheduler in the foreground, so it stays the child process that stop()
        // ends. -c and -s name the two files writeConfig wrote.
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                                m_root + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                                m_root + QStringLiteral("/conf/cups-files.conf")});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        if (!m_process.waitForStarted())
            return false;
        // Polls every 20 ms for up to 30 s and gives up early if the scheduler exits. The socket
        // file alone is not enough: lpstat -r must also succeed and must not report the scheduler
        // as not running.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (QFile::exists(socket()) && tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}) &&
                !m_lastOutput.contains(QStringLiteral("not running")))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Asks the scheduler to exit first; only one still running after 10 s is killed.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Runs a CUPS command line tool against this server.
    bool tool(const QString &name, QStringList args) {
        // Searches only these two folders.
        const QString program = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (program.isEmpty())
            return false;
        // The two prepends leave "-h <socket>" in front of the caller's arguments, in that order.
        args.prepend(socket());
        args.prepend(QStringLiteral("-h"));
        QProcess p;
        // Merged channels put error text into lastOutput too, which initTestCase shows when
        // lpadmin fails.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A tool still running after 30 s counts as failed, and its output is not stored.
        if (!p.waitForFinished(30000))
            return false;
        m_lastOutput = QString::fromUtf8(p.readAll());
        // Success needs a normal exit with code 0; lastOutput is updated whatever the exit code.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString lastOutput() const { return m_lastOutput; }

    // Every job the queue holds or finished, as the scheduler lists them.
    int jobs() {
        // -W all lists finished jobs as well as waiting ones, so the count never drops between
        // tests. A failed listing returns -1, which callers check.
        if (!tool(QStringLiteral("lpstat"),
                  {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), kQueue}))
            return -1;
        // Each job id reads as the queue name, a dash and a number, such as kepotest-3, so
        // counting the name followed by a dash counts jobs.
        return int(m_lastOutput.count(kQueue + QLatin1Char('-')));
    }

private:
    bool write(const QString &name, const QString &text) {
        QFile f(m_root + QLatin1Char('/') + name);
        // The file counts as written only when it opened and at least one byte was stored.
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
    }

    QString m_root;
    QProcess m_process;
    QString m_lastOutput;
};

// Sixty sample visits in the short layout; the PDF test reads this same build back as two pages.
ReportDocument twoPageList() {
    return buildVisitList(VisitListLayout::Short, samples::visits(60));
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void takenJobIsInTheQueue();
    void refusedJobIsTold_data();
    void refusedJobIsTold();
    void serverDownIsTold();

private:
    // Root of the scheduler's folders, removed with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<PrintServer> m_server;
};

void TestPrintQueue::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_server = std::make_unique<PrintServer>(m_dir.path());
    QVERIFY(m_server->writeConfig());
    // Every part of the program that asks the print system asks this one.
    qputenv("CUPS_SERVER", m_server->socket().toLocal8Bit());
    QVERIFY2(m_server->start(), "the print server did not start");
    // -E enables the queue and makes it accept jobs, the file: device to /dev/null throws the
    // output away, and the raw model passes jobs on without filtering.
    QVERIFY2(m_server->tool(QStringLiteral("lpadmin"),
                            {QStringLiteral("-p"), kQueue, QStringLiteral("-E"),
                             QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
                             QStringLiteral("-m"), QStringLiteral("raw")}),
             qPrintable(m_server->lastOutput()));
    // printToDefault in the tests below prints to the default queue set here.
    QVERIFY(m_server->tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kQueue}));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
}

// Runs after each test function: it drops texts a failed check left behind and makes the queue
// accept jobs again after refusedJobIsTold. After serverDownIsTold the tool cannot reach the
// stopped server, and its result is ignored.
void TestPrintQueue::cleanup() {
    MessageBox::takeShownTexts();
    m_server->tool(QStringLiteral("cupsaccept"), {kQueue});
}

void TestPrintQueue::takenJobIsInTheQueue() {
    // The count is read before and after printing because earlier jobs stay in the listing.
    const int before = m_server->jobs();
    QVERIFY(before >= 0);
    ReportPreview preview(twoPageList());
    preview.printToDefault();
    // A job the queue takes must not show any message.
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{});
    QCOMPARE(m_server->jobs(), before + 1);
}

void TestPrintQueue::refusedJobIsTold_data() {
    QTest::addColumn<bool>("chosenPrinter");
    QTest::newRow("default printer") << false;
    QTest::newRow("chosen printer") << true;
}

void TestPrintQueue::refusedJobIsTold() {
    QFETCH(bool, chosenPrinter);
    // The queue refuses jobs in both rows; cleanup accepts them again afterwards.
    QVERIFY(m_server->tool(QStringLiteral("cupsreject"), {kQueue}));
    const int before = m_server->jobs();
    QVERIFY(before >= 0);
    // This row calls printReport directly and reads its error text, while the other row goes
    // through the preview, which shows its error in a message box.
    if (chosenPrinter) {
        // As the print dialog leaves the printer.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        QString error;
        QVERIFY(!printReport(twoPageList(), printer, &error));
        QVERIFY2(error.contains(QStringLiteral("「kepotest」")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("何も印刷されていません")), qPrintable(error));
    } else {
        ReportPreview preview(twoPageList());
        // Answers the one expected message box in advance, so the test does not wait for a click.
        MessageBox::queueAnswer(QMessageBox::Ok);
        preview.printToDefault();
        const QStringList shown = MessageBox::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(
            shown[0].contains(QStringLiteral("プリンタ「kepotest」は印刷を受け付けていません")),
            qPrintable(shown[0]));
        QVERIFY(shown[0].contains(QStringLiteral("何も印刷されていません")));
    }
    // In neither row may a refused job leave a job in the queue.
    QCOMPARE(m_server->jobs(), before);
}

void TestPrintQueue::serverDownIsTold() {
    // Nothing in this test restarts the scheduler, so this slot must stay last; Qt runs slots in
    // the order they are declared.
    m_server->stop();
    ReportPreview preview(twoPageList());
    MessageBox::queueAnswer(QMessageBox::Ok);
    preview.printToDefault();
    const QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QStringLiteral("印刷サーバーに接続できません")),
             qPrintable(shown[0]));
    QVERIFY(!shown[0].contains(QStringLiteral("通常使うプリンタ")));
    // A printer chosen before the server went away.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    QString error;
    QVERIFY(!printReport(twoPageList(), printer, &error));
    QVERIFY2(error.contains(QStringLiteral("印刷サーバーに接続できません")), qPrintable(error));
}

KEPO_TEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
