/*
 * Shows a ReportDocument one page at a time in a modal dialog whose toolbar prints, exports PDF,
 * zooms, moves between pages and searches text. ReportPreview holds the document, the current
 * page, the zoom and the last search hit. PreviewPage keeps none of these: it reads them back
 * through the dialog's accessors each time it paints. So every change goes through showPage or
 * setZoom, which repaint or resize the sheet and then call updateControls to bring the page box,
 * the zoom box and the navigation buttons in line.
 */
#include "ReportPreview.h"

#include "CellText.h"
#include "PrintJob.h"
#include "ReportPainter.h"
#include "ui/MessageBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

namespace kepo {

namespace {

// The margin in report units; paperSize adds it on every side, so the sheet on screen is the
// printable area framed by white margin.
constexpr double kMarginUnits = kPageMarginMm * kUnitsPerMm;
const QList<int> kZoomSteps{25, 50, 75, 100, 125, 150, 200, 300};
// Negative codes, so the two fit choices can never collide with a percent from kZoomSteps in the
// combo's item data.
constexpr int kZoomPageWidth = -1;
constexpr int kZoomWholePage = -2;

// The paper is the printable area plus the margin twice in each direction: a printable width w
// gives w + 2 * kMarginUnits.
QSizeF paperSize(PageOrientation o) {
    const QSizeF s = printableSize(o);
    return {s.width() + 2 * kMarginUnits, s.height() + 2 * kMarginUnits};
}

} // namespace

// The sheet of paper on screen: the current page drawn at the zoom.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(ReportPreview *preview) : QWidget(preview), m_preview(preview) {
        // paintEvent fills its whole rect white first, so Qt need not erase the background before
        // it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Run after each zoom change: the widget takes the paper size times the zoom as its fixed
    // size, so the scroll area's scroll bars follow the scaled page; at zoom 0.5 it is half the
    // paper's units in pixels.
    void updateSize() {
        const QSizeF s = paperSize(m_preview->document().orientation) * m_preview->zoom();
        setFixedSize(s.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const ReportDocument &doc = m_preview->document();
        // A page past the end, as page 0 of an empty document is, stays a blank white sheet.
        if (m_preview->currentPage() >= doc.pages.size())
            return;
        // Antialiasing only when the page is shrunk below 100 %.
        p.setRenderHint(QPainter::Antialiasing, m_preview->zoom() < 1.0);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaling before translating scales the margin too, so the page origin lands at margin
        // times zoom; findNext uses the same mapping to scroll to a hit.
        p.scale(m_preview->zoom(), m_preview->zoom());
        p.translate(kMarginUnits, kMarginUnits);
        paintPage(p, doc.pages[m_preview->currentPage()], m_cells);
        // The highlight is in page coordinates, so it is drawn under the same transform, over the
        // page's content.
        if (!m_preview->highlight().isNull())
            p.fillRect(m_preview->highlight(), QColor(255, 200, 0, 90));
    }

private:
    ReportPreview *m_preview;
    CellTextCache m_cells; // the document's cell texts, shaped once
};

ReportPreview::ReportPreview(ReportDocument doc, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("印刷プレビュー - %1").arg(m_doc.title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar adds its bars to layout(), so it needs the layout set on the dialog, and it
    // runs before the scroll area is added so the bars stand above the page.
    buildToolBar();

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPage(this);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    // These go through showPage, which clamps, so at the first or last page they leave the page as
    // it is.
    new QShortcut(QKeySequence::MoveToNextPage, this, [this] { showPage(m_page + 1); });
    new QShortcut(QKeySequence::MoveToPreviousPage, this, [this] { showPage(m_page - 1); });
    new QShortcut(QKeySequence::Print, this, [this] { printWithDialog(); });
    new QShortcut(QKeySequence::Find, this, [this] { m_findEdit->setFocus(); });

    // Big enough for a landscape page at 100 %, within the screen.
    QSize size = (paperSize(m_doc.orientation) + QSizeF(40, 80)).toSize();
    // Kept within 95 % of the primary screen's available area; without a screen the paper-based
    // size stands.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.95);
    resize(size);

    // Both calls reach m_view and the toolbar widgets, so they come last; setZoom sizes the sheet
    // and showPage sets the controls for page 0.
    setZoom(1.0);
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar() {
    // Two rows, so that every command shows at the width of a portrait
    // page: printing and zoom above, pages, search and closing below.
    auto *output = new QToolBar(this);
    auto *navigation = new QToolBar(this);
    // Each bar is added to the dialog's layout in turn, so the output row sits above the
    // navigation row.
    for (QToolBar *bar : {output, navigation}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout()->addWidget(bar);
    }

    // Makes a text button on the given bar, names it and connects its click to `slot` with the
    // dialog as context, so the connection ends with the dialog.
    auto button = [this](QToolBar *bar, const QString &text, const char *name, auto slot) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        b->setObjectName(QLatin1String(name));
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };

    QToolBar *bar = output;
    button(bar, QStringLiteral("印刷"), "b_print", [this] { printToDefault(); });
    button(bar, QStringLiteral("プリンタを選んで印刷..."), "b_printDialog",
           [this] { printWithDialog(); });
    button(bar, QStringLiteral("PDF出力..."), "b_pdf", [this] { exportPdf(); });
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("CB_Zoom"));
    m_zoomBox->setAccessibleName(QStringLiteral("倍率"));
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->addItem(QStringLiteral("ページ幅"), kZoomPageWidth);
    m_zoomBox->addItem(QStringLiteral("ページ全体"), kZoomWholePage);
    // The fit choices use the viewport less 4 pixels: a viewport 800 pixels wide and paper 796
    // units wide give 796 / 796 = 1.0 for page width. Whole page takes the smaller of the width
    // and height ratios. A plain step turns a percent of 150 into 1.5.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const int choice = m_zoomBox->itemData(index).toInt();
        const QSizeF paper = paperSize(m_doc.orientation);
        const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
        if (choice == kZoomPageWidth)
            setZoom(room.width() / paper.width());
        else if (choice == kZoomWholePage)
            setZoom(qMin(room.width() / paper.width(), room.height() / paper.height()));
        else
            setZoom(choice / 100.0);
    });
    bar->addWidget(m_zoomBox);
    // Steps of 1.25 leave the list's values: 100 % goes to 80 %, then 64 %, which updateControls
    // shows as placeholder text.
    button(bar, QStringLiteral("縮小"), "b_zoomOut", [this] { setZoom(m_zoom / 1.25); });
    button(bar, QStringLiteral("拡大"), "b_zoomIn", [this] { setZoom(m_zoom * 1.25); });

    bar = navigation;
    m_first = button(bar, QStringLiteral("|<"), "b_first", [this] { showPage(0); });
    m_prior = button(bar, QStringLiteral("<"), "b_prior", [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("E_Page"));
    m_pageBox->setAccessibleName(QStringLiteral("ページ"));
    // At least 1, so an empty document still gets a valid range.
    m_pageBox->setRange(1, qMax(1, int(m_doc.pages.size())));
    // The box counts from 1, pages from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(bar);
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_doc.pages.size()));
    bar->addWidget(m_pageCount);
    m_next = button(bar, QStringLiteral(">"), "b_next", [this] { showPage(m_page + 1); });
    m_last = button(bar, QStringLiteral(">|"), "b_last",
                    [this] { showPage(int(m_doc.pages.size()) - 1); });
    bar->addSeparator();

    auto *findLabel = new QLabel(QStringLiteral("検索"), bar);
    bar->addWidget(findLabel);
    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("E_Find"));
    m_findEdit->setAccessibleName(QStringLiteral("検索"));
    m_findEdit->setMaximumWidth(160);
    findLabel->setBuddy(m_findEdit);
    bar->addWidget(m_findEdit);
    // Empty text does nothing; only a search that finds nothing tells the user.
    auto find = [this] {
        const QString text = m_findEdit->text();
        if (!text.isEmpty() && !findNext(text))
            MessageBox::information(this,
                                    QStringLiteral("「%1」は見つかりませんでした。").arg(text));
    };
    connect(m_findEdit, &QLineEdit::returnPressed, this, find);
    button(bar, QStringLiteral("次を検索"), "b_findNext", find);
    bar->addSeparator();
    button(bar, QStringLiteral("閉じる(&X)"), "B_Close", [this] { accept(); });

    // The window never gets narrower than its commands.
    setMinimumWidth(qMax(output->sizeHint().width(), navigation->sizeHint().width()));
}

void ReportPreview::showPage(int page) {
    const int count = int(m_doc.pages.size());
    // With 5 pages, page 7 becomes 4 and -1 becomes 0; with no pages, every page becomes 0.
    page = qBound(0, page, qMax(0, count - 1));
    // The highlight is dropped on leaving the hit's page, so it shows only on the page it belongs
    // to. m_hitPage and m_hitItem stay, so the next search goes on after that hit.
    if (page != m_hitPage)
        m_highlight = QRectF();
    m_page = page;
    updateControls();
    m_view->update();
}

void ReportPreview::setZoom(double zoom) {
    // Zooming in from 4.0 stays at 4.0, and out from 0.1 stays at 0.1.
    m_zoom = qBound(0.1, zoom, 4.0);
    m_view->updateSize();
    updateControls();
}

void ReportPreview::updateControls() {
    const int count = int(m_doc.pages.size());
    {
        // Blocked, so that setting the box does not call showPage back through valueChanged.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(m_page + 1);
    }
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    // A zoom of 1.5 finds the item 150 and selects it; 0.8 gives 80, which no item holds, so the
    // box shows no selection and "80%" as placeholder.
    const int percent = qRound(m_zoom * 100);
    const int index = m_zoomBox->findData(percent);
    const QSignalBlocker block(m_zoomBox);
    if (index >= 0) {
        m_zoomBox->setCurrentIndex(index);
    } else {
        m_zoomBox->setEditable(false);
        m_zoomBox->setPlaceholderText(QStringLiteral("%1%").arg(percent));
        m_zoomBox->setCurrentIndex(-1);
    }
}

bool ReportPreview::findNext(const QString &text) {
    const int pages = int(m_doc.pages.size());
    // Start just after the last hit, or at the top of the current page.
    int startPage = m_hitPage >= 0 ? m_hitPage : m_page;
    int startItem = m_hitPage >= 0 ? m_hitItem + 1 : 0;
    // The step runs to `pages` inclusive, so the start page is searched twice: first from
    // startItem, last from item 0. With 3 pages and a start on page 1, the order is 1, 2, 0, 1,
    // which reaches items above the last hit.
    for (int step = 0; step <= pages; ++step) {
        const int p = (startPage + step) % pages;
        const QList<ReportItem> &items = m_doc.pages[p].items;
        for (int i = step == 0 ? startItem : 0; i < items.size(); ++i) {
            // Only text items match, and the match ignores case.
            if (items[i].kind == ReportItem::Text &&
                items[i].text.contains(text, Qt::CaseInsensitive)) {
                m_hitPage = p;
                m_hitItem = i;
                m_highlight = items[i].rect;
                // m_hitPage is already p, so showPage keeps the new highlight instead of clearing
                // it.
                showPage(p);
                // The hit's rect in widget pixels, mapped as paintEvent maps it: plus the margin,
                // times the zoom. ensureVisible centres on it with 20 pixels to spare on each
                // side.
                const QRectF onScreen(
                    (m_highlight.topLeft() + QPointF(kMarginUnits, kMarginUnits)) * m_zoom,
                    m_highlight.size() * m_zoom);
                m_scroll->ensureVisible(int(onScreen.center().x()), int(onScreen.center().y()),
                                        int(onScreen.width() / 2) + 20,
                                        int(onScreen.height() / 2) + 20);
                return true;
            }
        }
    }
    // Nothing found: the hit is forgotten, so the next search starts at the top of the current
    // page, and the repaint removes the old highlight.
    m_hitPage = -1;
    m_hitItem = -1;
    m_highlight = QRectF();
    m_view->update();
    return false;
}

void ReportPreview::print(QPrinter &printer) {
    QString error;
    // printReport reports failure through its return value and `error`; the message box shows that
    // text.
    if (!printReport(m_doc, printer, &error))
        MessageBox::critical(this, error);
}

void ReportPreview::printToDefault() {
    // Without a default printer nothing is printed, only the message is shown.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        MessageBox::critical(this, noDefaultPrinterMessage());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    print(printer);
}

void ReportPreview::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    // The document's page layout is applied before the dialog opens, so the dialog starts from the
    // report's orientation.
    applyPageLayout(printer, m_doc.orientation);
    QPrintDialog dialog(&printer, this);
    // The page range runs from 1 to the page count, at least 1 so an empty document still gets a
    // valid range.
    dialog.setMinMax(1, qMax(1, int(m_doc.pages.size())));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void ReportPreview::exportPdf() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Suggests the report's title as the file name, in the user's Documents folder.
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF出力"), folder + QLatin1Char('/') + m_doc.title + ".pdf",
        QStringLiteral("PDF (*.pdf)"));
    // An empty name means the user cancelled.
    if (!fileName.isEmpty())
        exportPdfTo(fileName);
}

bool ReportPreview::exportPdfTo(const QString &fileName) {
    QString error;
    // writePdf reports failure through its return value and `error`; a failure is shown, then
    // returned as false.
    if (writePdf(m_doc, fileName, &error))
        return true;
    MessageBox::critical(this, error);
    return false;
}

void showPreview(QWidget *parent, ReportDocument doc) {
    // The dialog lives on the stack and exec blocks until it closes; the document is moved through
    // to the dialog's m_doc.
    ReportPreview preview(std::move(doc), parent);
    preview.exec();
}

} // namespace kepo
