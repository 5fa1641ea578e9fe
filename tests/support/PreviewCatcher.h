/*
 * Polls every 10 ms for a modal ReportPreview; each one found has its document and zoom stored in
 * the public fields, raises the count and is closed, so a test reads what would have been shown.
 */
#pragma once

#include "reports/ReportPreview.h"

#include <QApplication>
#include <QTimer>

// Catches the next preview that opens, keeps its document and closes it.
class PreviewCatcher {
public:
    PreviewCatcher() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *preview =
                    qobject_cast<kepo::ReportPreview *>(QApplication::activeModalWidget())) {
                document = preview->document();
                zoom = preview->zoom();
                ++shown;
                preview->close();
            }
        });
        m_timer.start();
    }
    // Stays 0 when no preview came up while the timer ran.
    int shown = 0;
    double zoom = 0;
    kepo::ReportDocument document;

private:
    QTimer m_timer;
};
