#include "BenchServer.h"

#include "TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

QString serverFolder() {
    return folder->filePath(QStringLiteral("server"));
}

// Runs the server script; the run ends with its message when it fails.
void runScript(const QString &action) {
    QProcess script;
    // Its own messages stay out of the benchmark's output (which may be JSON).
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(KEPO_PG_TEST_SERVER), {action, serverFolder()});
    if (!script.waitForFinished(-1) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        qFatal("The benchmark server could not %s: %s%s", qPrintable(action),
               qPrintable(script.errorString()),
               qPrintable(QString::fromLocal8Bit(script.readAllStandardError())));
}

void stopServer() {
    if (!folder)
        return;
    runScript(QStringLiteral("stop"));
    folder.reset();
}

} // namespace

void ensureBenchServer() {
    if (folder)
        return;
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        qFatal("No temporary folder for the benchmark server: %s",
               qPrintable(folder->errorString()));
    runScript(QStringLiteral("start"));
    qputenv("KEPO_TEST_SERVER_ENV", QFile::encodeName(serverFolder() + "/server.env"));
    // Post routines run in the reverse order of their adding: the databases
    // the benchmarks keep till the end close before the server stops.
    qAddPostRoutine(stopServer);
}

TestDb::Store benchStore(std::int64_t server) {
    if (server == 0)
        return TestDb::Store::File;
    ensureBenchServer();
    return TestDb::Store::Server;
}

kepo::ServerSettings freshServerDatabase() {
    ensureBenchServer();
    return TestServer::freshDatabase();
}
