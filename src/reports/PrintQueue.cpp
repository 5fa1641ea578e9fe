/*
 * Asks the print server about printer queues through CUPS when the program is built with it. Each
 * query opens its own connection to the configured server, with a five-second timeout, and the
 * Server object closes it on scope exit. queueState turns a failed lookup into a server that is
 * down or a queue that does not exist, and reads acceptance from the destination's options.
 * newestJob returns the highest job id over all of a queue's jobs. Without CUPS, the server is
 * reported as answering, the state as Unknown and the newest job as −1. refusalMessage is built
 * the same way either way.
 */
#include "PrintQueue.h"

#ifdef KEPO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace kepo {

#ifdef KEPO_HAVE_CUPS

namespace {

constexpr int kConnectTimeoutMs = 5000;

// A connection to the configured print server, closed when it goes.
class Server {
public:
    // m_http stays null when the connection fails or times out, and each query checks for that.
    Server()
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr)) {}
    ~Server() {
        if (m_http)
            httpClose(m_http);
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    http_t *http() const { return m_http; }

private:
    http_t *m_http;
};

// "name/instance" names an instance of the queue "name".
QByteArray queueName(const QString &printer) {
    // Drops the instance part, so "Office/duplex" asks about the queue "Office".
    return printer.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QString option(const cups_dest_t *dest, const char *name) {
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

} // namespace

bool printServerAnswers() {
    return Server().http() != nullptr;
}

QueueState queueState(const QString &printer) {
    Server server;
    if (!server.http())
        return {QueueState::ServerDown, {}};
    cups_dest_t *dest = cupsGetNamedDest(server.http(), queueName(printer).constData(), nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        const QString why = QString::fromUtf8(cupsLastErrorString());
        // Only service-unavailable and internal errors count as a server that is down; any other
        // lookup failure counts as a queue that does not exist.
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            return {QueueState::ServerDown, why};
        return {QueueState::NoSuchQueue, why};
    }
    QueueState state{QueueState::Accepting, {}};
    // A missing option reads as an empty string, so the queue then stays Accepting.
    if (option(dest, "printer-is-accepting-jobs")
            .compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        state.kind = QueueState::Rejecting;
        state.reason = option(dest, "printer-state-message");
        // Falls back to the state reasons when the server gives no state message.
        if (state.reason.isEmpty())
            state.reason = option(dest, "printer-state-reasons");
    }
    cupsFreeDests(1, dest);
    return state;
}

int newestJob(const QString &printer) {
    Server server;
    if (!server.http())
        return -1;
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(server.http(), &jobs, queueName(printer).constData(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    // Starts at 0, so a queue with no jobs, where count is 0, returns 0 rather than −1.
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = qMax(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

#else

// No print system that can be asked: every queue is taken at its word.
bool printServerAnswers() {
    return true;
}

QueueState queueState(const QString &) {
    return {};
}

int newestJob(const QString &) {
    return -1;
}

#endif

QString refusalMessage(const QString &printer, const QueueState &state) {
    QString message;
    switch (state.kind) {
    case QueueState::Accepting:
    case QueueState::Unknown:
        // Accepting and Unknown give no message, which the callers read as going ahead with the
        // print.
        return {};
    case QueueState::Rejecting:
        message =
            QStringLiteral("プリンタ「%1」は印刷を受け付けていません。何も印刷されていません。"
                           "\r\nプリンタの設定（ジョブの受け付け）を確認してください。")
                .arg(printer);
        break;
    case QueueState::NoSuchQueue:
        message = QStringLiteral("プリンタ「%1」が見つかりません。何も印刷されていません。"
                                 "\r\nプリンタを選び直してください。")
                      .arg(printer);
        break;
    case QueueState::ServerDown:
        message = QStringLiteral("印刷サーバーに接続できません。何も印刷されていません。"
                                 "\r\n印刷サービス（CUPS）が動いているか確認してください。");
        break;
    }
    // The server's own words, when there are any, follow the message on a line of their own.
    if (!state.reason.isEmpty())
        message += QStringLiteral("\r\n%1").arg(state.reason);
    return message;
}

} // namespace kepo
