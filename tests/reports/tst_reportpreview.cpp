/*
 * Tests the report preview on a three-page visit list: its opening state, moving between pages,
 * search that wraps round, zoom steps, PDF export and its failure message, printing a page range,
 * and whether every command fits in the window. Written PDFs are checked by running the external
 * pdfinfo and pdftotext tools on files kept in one temporary directory for the whole test object.
 * Each message box gets its answer queued before the step that raises it, and its texts and icons
 * are read back afterwards.
 */
#include "ReportSamples.h"
#include "TestPrograms.h"
#include "reports/ListReports.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kepo;

namespace {

// Runs pdfinfo and reads the number after "Pages:"; if the tool cannot start or prints no such
// line, the capture is empty and toInt gives 0, so the page check fails instead of passing.
int pdfPages(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished();
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral("Pages:\\s*(\\d+)"));
    return re.match(info).captured(1).toInt();
}

// The "-" argument makes pdftotext write to standard output, so no text file is left beside the
// PDF.
QString pdfText(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 120 visits: three pages of the short list; visit 1075 is on page 2.
ReportDocument threePages() {
    return buildVisitList(VisitListLayout::Short, samples::visits(120));
}

// Returns null when no tool button has that name, and the callers use the result without checking
// it.
QToolButton *button(QWidget *w, const char *name) {
    return w->findChild<QToolButton *>(QLatin1String(name));
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void opensAtFullSizeOnPageOne();
    void movesBetweenPages();
    void findsTextAcrossPages();
    void findThroughTheToolBar();
    void zooms();
    void exportsPdf();
    void failedExportIsTold();
    void printsOnAPrinter();
    void everyCommandShowsAtOpeningSize_data();
    void everyCommandShowsAtOpeningSize();
    void findAndCloseFromTheKeyboard();

private:
    // Holds every exported and printed PDF and every screenshot, and is shared by all test
    // functions, so file names must differ per test or per data row.
    QTemporaryDir m_dir;
};

void TestReportPreview::opensAtFullSizeOnPageOne() {
    ReportPreview preview(threePages());
    QCOMPARE(preview.zoom(), 1.0);
    QCOMPARE(preview.currentPage(), 0);
    QVERIFY(preview.windowTitle().contains(QStringLiteral("訪問入浴一覧表（略）")));
    QVERIFY(preview.isModal());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
}

void TestReportPreview::movesBetweenPages() {
    ReportPreview preview(threePages());
    // The page box counts pages from one while currentPage counts from zero, so index 1 shows as
    // 2.
    auto *pageBox = preview.findChild<QSpinBox *>(QStringLiteral("E_Page"));
    QVERIFY(pageBox);
    QVERIFY(!button(&preview, "b_prior")->isEnabled());
    button(&preview, "b_next")->click();
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    button(&preview, "b_last")->click();
    QCOMPARE(preview.currentPage(), 2);
    QVERIFY(!button(&preview, "b_next")->isEnabled());
    button(&preview, "b_next")->click(); // disabled: stays
    QCOMPARE(preview.currentPage(), 2);
    button(&preview, "b_first")->click();
    QCOMPARE(preview.currentPage(), 0);
    // Setting the box to 2 moves to index 1, the second page.
    pageBox->setValue(2);
    QCOMPARE(preview.currentPage(), 1);
    // A page past the end is clamped to the last page, index 2.
    preview.showPage(99);
    QCOMPARE(preview.currentPage(), 2);
}

void TestReportPreview::findsTextAcrossPages() {
    ReportPreview preview(threePages());
    // "1075" is only on the second page, so the first search moves from index 0 to index 1 and
    // sets a highlight.
    QVERIFY(preview.findNext(QStringLiteral("1075")));
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(!preview.highlight().isNull());
    // The title is on every page: each search goes on to the next hit, and
    // wraps round to the first page.
    QVERIFY(preview.findNext(QStringLiteral("訪問入浴一覧表")));
    QCOMPARE(preview.currentPage(), 2);
    QVERIFY(preview.findNext(QStringLiteral("訪問入浴一覧表")));
    QCOMPARE(preview.currentPage(), 0);
    QVERIFY(!preview.findNext(QStringLiteral("存在しない文字")));
    QVERIFY(preview.highlight().isNull());
}

void TestReportPreview::findThroughTheToolBar() {
    ReportPreview preview(threePages());
    preview.show();
    auto *edit = preview.findChild<QLineEdit *>(QStringLiteral("E_Find"));
    QVERIFY(edit);
    QCOMPARE(edit->accessibleName(), QStringLiteral("検索"));
    QTest::keyClicks(edit, QStringLiteral("1110")); // customer number on page 3
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(preview.currentPage(), 2);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("9999"));
    // Empties the list of shown icons, so the check below sees only the icon of the not-found
    // message.
    MessageBox::takeShownIcons();
    // The click below raises the not-found message, which takes this queued OK.
    MessageBox::queueAnswer(QMessageBox::Ok);
    button(&preview, "b_findNext")->click();
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{QStringLiteral("「9999」は見つかりませんでした。")});
    QCOMPARE(MessageBox::takeShownIcons(), QList<QMessageBox::Icon>{QMessageBox::Information});
}

void TestReportPreview::zooms() {
    ReportPreview preview(threePages());
    // The steps seen here go 1.0 to 1.25 on zoom in, then 1.0 and 0.8 on two zoom outs.
    button(&preview, "b_zoomIn")->click();
    QCOMPARE(preview.zoom(), 1.25);
    button(&preview, "b_zoomOut")->click();
    button(&preview, "b_zoomOut")->click();
    QCOMPARE(preview.zoom(), 0.8);
    preview.setZoom(2.0);
    QCOMPARE(preview.zoom(), 2.0);
}

void TestReportPreview::exportsPdf() {
    ReportPreview preview(threePages());
    const QString file = m_dir.filePath(QStringLiteral("export.pdf"));
    QVERIFY(preview.exportPdfTo(file));
    // The footer "3/3" in the text shows that the last page was written.
    QCOMPARE(pdfPages(file), 3);
    QVERIFY(pdfText(file).contains(QStringLiteral("3/3")));
}

void TestReportPreview::failedExportIsTold() {
    ReportPreview preview(threePages());
    MessageBox::queueAnswer(QMessageBox::Ok);
    // The "missing" folder is never created inside the temporary directory, so the write fails,
    // and the one message shown must name the file.
    QVERIFY(!preview.exportPdfTo(m_dir.filePath(QStringLiteral("missing/x.pdf"))));
    const QStringList shown = MessageBox::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].contains(QStringLiteral("x.pdf")));
}

void TestReportPreview::printsOnAPrinter() {
    // A printer that prints into a file: the chosen page range only.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    // The printer's range counts pages from one, so 2 to 3 gives two pages with the footers "2/3"
    // and "3/3" and none with "1/3".
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    QString error;
    // On failure printDocument fills the error string, which becomes the message of the failed
    // check.
    QVERIFY2(printDocument(threePages(), printer, &error), qPrintable(error));
    QCOMPARE(pdfPages(file), 2);
    const QString text = pdfText(file);
    QVERIFY(text.contains(QStringLiteral("2/3")));
    QVERIFY(!text.contains(QStringLiteral("1/3")));
}

void TestReportPreview::everyCommandShowsAtOpeningSize_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("width");
    QTest::newRow("portrait") << int(VisitListLayout::Short) << 0;
    QTest::newRow("landscape") << int(VisitListLayout::Long) << 0;
    // A portrait page's opening size on a large screen (the page and its
    // surround), and as narrow as the window can be made.
    QTest::newRow("portrait, page width") << int(VisitListLayout::Short) << 834;
    // A width of 1 is below the window's minimum, so the window settles at minimumWidth instead.
    QTest::newRow("narrowest") << int(VisitListLayout::Short) << 1;
}

void TestReportPreview::everyCommandShowsAtOpeningSize() {
    QFETCH(int, layout);
    ReportPreview preview(
        buildVisitList(static_cast<VisitListLayout>(layout), samples::visits(120)));
    QFETCH(int, width); // 0: as the preview opens
    // The resize comes before show, so the window opens at the asked width and not at its own
    // opening size.
    if (width > 0)
        preview.resize(width, preview.height());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    if (width > 0)
        QTRY_COMPARE(preview.width(), qMax(width, preview.minimumWidth()));
    // Saves a screenshot of each data row under its data tag in the temporary directory.
    QVERIFY(preview.grab().save(
        m_dir.filePath(QStringLiteral("preview-%1.png").arg(QTest::currentDataTag()))));
    // Every command lies whole inside the window and can be used there.
    QList<QWidget *> commands;
    for (QToolButton *b : preview.findChildren<QToolButton *>())
        if (b->objectName().startsWith(QLatin1String("b_"), Qt::CaseInsensitive))
            commands.append(b);
    QCOMPARE(commands.size(), 11);
    commands.append(preview.findChild<QSpinBox *>(QStringLiteral("E_Page")));
    commands.append(preview.findChild<QLineEdit *>(QStringLiteral("E_Find")));
    commands.append(preview.findChild<QComboBox *>(QStringLiteral("CB_Zoom")));
    const QRect window = preview.rect();
    for (QWidget *w : commands) {
        // findChild gives null when a control with that name is absent, and this check catches
        // that before it is used.
        QVERIFY(w);
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // Maps the control's top-left corner into the preview's coordinates, so a control nested
        // in a tool bar compares correctly with the window's own rectangle.
        const QRect where(w->mapTo(&preview, QPoint(0, 0)), w->size());
        QVERIFY2(window.contains(where),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                                .arg(w->objectName())
                                .arg(where.x())
                                .arg(where.y())
                                .arg(where.width())
                                .arg(where.height())
                                .arg(window.width())
                                .arg(window.height())));
    }
}

void TestReportPreview::findAndCloseFromTheKeyboard() {
    ReportPreview preview(threePages());
    // At the narrowest width the find field may be squeezed, and the shortcut and Escape must
    // still work.
    preview.resize(1, preview.height()); // as narrow as it goes
    preview.show();
    // Waits for the window to be active, not only exposed, because the shortcut and the focus
    // check need keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    auto *edit = preview.findChild<QLineEdit *>(QStringLiteral("E_Find"));
    QTest::keySequence(&preview, QKeySequence::Find);
    QTRY_VERIFY(edit->hasFocus());
    // Types into whatever widget has focus, so the search works only if the Find shortcut really
    // moved focus to the find field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1110"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(preview.currentPage(), 2);
    // Escape pressed in the find field closes the whole preview, and the check polls until it is
    // hidden.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!preview.isVisible());
}

KEPO_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
