#pragma once

#include "ReportModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace kepo {

class PreviewPage;

// The print preview: one page at a time, at 100 % to begin with. From here
// the user prints (default printer or a chosen one), exports PDF, zooms,
// moves between pages and finds text.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument doc, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return m_doc; }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }     // 1.0 = 100 %

    void showPage(int page);
    void setZoom(double zoom);
    // Finds `text` after the current hit (wrapping round); false when the
    // document does not contain it.
    bool findNext(const QString &text);
    // The cell the last search found, on the current page (empty if none).
    QRectF highlight() const { return m_highlight; }

    void printToDefault();
    void printWithDialog();
    // Asks for a file name, then writes the PDF.
    void exportPdf();
    // Writes the PDF to `fileName`; failures are told in a message box.
    bool exportPdfTo(const QString &fileName);

private:
    void buildToolBar();
    void updateControls();
    void print(QPrinter &printer);

    ReportDocument m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QRectF m_highlight;
    int m_hitPage = -1;
    int m_hitItem = -1;

    PreviewPage *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
};

// Shows the document in a modal preview.
void showPreview(QWidget *parent, ReportDocument doc);

} // namespace kepo
