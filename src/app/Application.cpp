#include "Application.h"

#include "ErrorDisplay.h"
#include "TF_NyuMain.h"

#include "data/TDM.h"
#include "ui/Theme.h"

#include <QApplication>

namespace kepo {

int runApplication(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kepo"));
    applyTheme(app);
    installErrorDisplay();

    // Created once, in this order, and reused for the whole run: the main
    // window, the data module, then the other windows.
    TF_NyuMain mainWindow;
    TDM dm;

    mainWindow.show();
    return app.exec();
}

} // namespace kepo
