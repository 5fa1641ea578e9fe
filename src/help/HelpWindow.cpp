/*
 * Builds the help window and the F1 handling for the whole program. The window is a QTextBrowser
 * with contents, back and forward buttons, and its title follows the loaded page. showHelp keeps
 * one window in a static QPointer, builds a new one once that pointer is null, and moves it to the
 * active modal window or to the caller's top-level window. openHelpOnF1 installs one
 * application-wide filter; on the help key it picks the page for the pressed widget's window with
 * pageFor and calls showHelp.
 */
#include "HelpWindow.h"

#include "HelpPages.h"

#include "ui/ScreenFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>

namespace kepo::help {

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ヘルプ"));
    auto *root = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    // Each caption gets its key as a mnemonic, for example 目次(&C) for Alt+C. autoDefault is off,
    // so Enter is left to the browser.
    const auto button = [this, buttons](const char *name, const QString &caption,
                                        const QString &key) {
        auto *b = new QPushButton(QStringLiteral("%1(&%2)").arg(caption, key), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    B_Contents = button("B_Contents", QStringLiteral("目次"), QStringLiteral("C"));
    B_Back = button("B_Back", QStringLiteral("戻る"), QStringLiteral("B"));
    B_Forward = button("B_Forward", QStringLiteral("進む"), QStringLiteral("F"));
    buttons->addStretch();
    root->addLayout(buttons);

    text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setAccessibleName(QStringLiteral("ヘルプの本文"));
    text->setOpenExternalLinks(false);
    text->setOpenLinks(true);
    QFile style(QStringLiteral(":/help/help.css"));
    // Without the style sheet, pages show in the default look and no error is reported.
    if (style.open(QIODevice::ReadOnly))
        text->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    root->addWidget(text, 1);

    connect(B_Contents, &QPushButton::clicked, this, [this] { showPage(kContents); });
    connect(B_Back, &QPushButton::clicked, text, &QTextBrowser::backward);
    connect(B_Forward, &QPushButton::clicked, text, &QTextBrowser::forward);
    // The browser reports history changes only after it navigates, so both buttons start disabled
    // below.
    connect(text, &QTextBrowser::backwardAvailable, B_Back, &QPushButton::setEnabled);
    connect(text, &QTextBrowser::forwardAvailable, B_Forward, &QPushButton::setEnabled);
    connect(text, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = text->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ")
                                       : QStringLiteral("ヘルプ - %1").arg(title));
    });
    B_Back->setEnabled(false);
    B_Forward->setEnabled(false);
    resize(760, 640);
    fitToScreen(this);
}

void HelpWindow::showPage(const QString &page) {
    const QUrl url = pageUrl(page);
    // A page already shown is not set again, so its scroll position stays where it is.
    if (text->source() != url)
        text->setSource(url);
}

QString HelpWindow::page() const {
    // For example, board.html gives "board".
    return text->source().fileName().section('.', 0, 0);
}

HelpWindow *showHelp(const QString &page, QWidget *from) {
    // The pointer becomes null when the window is destroyed, for example together with its owner,
    // and the next call then builds a new window.
    static QPointer<HelpWindow> window;
    // A window waiting for an answer blocks every other window; the help
    // window goes with it so that it stays usable.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner && from)
        owner = from->window();
    if (!window)
        window = new HelpWindow(owner);
    else if (window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags());
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

namespace {

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Returning false lets other events, and events for non-widget objects, go on to their
        // target.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::HelpContents))
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        // F1 in the manual itself leaves it where it is.
        if (qobject_cast<HelpWindow *>(window))
            return true;
        // Returning true consumes the key, so the window under it never sees F1.
        showHelp(pageFor(window), window);
        return true;
    }
};

} // namespace

void openHelpOnF1() {
    // The static pointer makes later calls do nothing; qApp owns the filter.
    static HelpKey *key = nullptr;
    if (key)
        return;
    key = new HelpKey(qApp);
    qApp->installEventFilter(key);
}

} // namespace kepo::help
