#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace kepo::help {

// The manual in a window of its own: the page, with 目次, 戻る and 進む.
// Links between pages are followed inside it; nothing is opened outside
// the program.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showPage(const QString &page);
    QString page() const;

    QTextBrowser *text = nullptr;
    QPushButton *B_Contents = nullptr;
    QPushButton *B_Back = nullptr;
    QPushButton *B_Forward = nullptr;
};

// Shows the manual's `page` in the program's one help window, raised over
// `from`. While a window waits for an answer (a modal dialog), the help
// window belongs to it, so that it can still be read and scrolled.
HelpWindow *showHelp(const QString &page, QWidget *from);

// F1 (the platform's help key) in any window of the program opens that
// window's page. Installed once for the whole program.
void openHelpOnF1();

} // namespace kepo::help
