#pragma once

#include "reports/ReportPainter.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The text of a report as pdftotext reads it from the written PDF; a PDF
// that could not be written gives the error instead.
inline QString paperText(const kepo::ReportDocument &doc, const QStringList &options = {}) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    if (!kepo::writePdf(doc, file, &error))
        return error;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")});
    pdftotext.waitForFinished(60000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// One page of a report alone.
inline kepo::ReportDocument pageOf(const kepo::ReportDocument &doc, qsizetype page) {
    return kepo::ReportDocument{doc.name, doc.title, doc.orientation, {doc.pages.at(page)}};
}
