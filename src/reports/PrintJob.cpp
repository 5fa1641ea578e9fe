#include "PrintJob.h"

#include "PrintQueue.h"
#include "ReportPainter.h"

#include <QPrinter>

namespace kepo {

namespace {

bool refused(const QString &printer, QString *error) {
    const QString message = refusalMessage(printer, queueState(printer));
    if (message.isEmpty())
        return false;
    if (error)
        *error = message;
    return true;
}

} // namespace

bool printReport(const ReportDocument &doc, QPrinter &printer, QString *error) {
    // A file (PDF) is written by the program itself; only a queue can refuse.
    if (printer.outputFileName().isEmpty() && printer.outputFormat() != QPrinter::NativeFormat &&
        !printServerAnswers()) {
        // The printer was lost with its server (Qt then falls back to a PDF
        // that has no file).
        if (error)
            *error = refusalMessage(printer.printerName(), {QueueState::ServerDown, {}});
        return false;
    }
    const bool toQueue =
        printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    if (!toQueue || doc.pages.isEmpty())
        return printDocument(doc, printer, error);
    const QString name = printer.printerName();
    if (refused(name, error))
        return false;
    const int before = newestJob(name);
    if (!printDocument(doc, printer, error))
        return false;
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error =
                QStringLiteral("プリンタ「%1」で印刷できませんでした。何も印刷されていません。")
                    .arg(name);
        return false;
    }
    const int after = newestJob(name);
    if (before >= 0 && after > before)
        return true; // the queue holds the job
    // No new job to be seen: the queue may have turned the job away since it
    // was asked, or it keeps no finished jobs. Its state tells which.
    return !refused(name, error);
}

QString noDefaultPrinterMessage() {
    if (!printServerAnswers())
        return refusalMessage({}, {QueueState::ServerDown, {}});
    return QStringLiteral("通常使うプリンタが設定されていません。");
}

} // namespace kepo
