#include "Application.h"

#include "ErrorDisplay.h"
#include "Program.h"
#include "TF_NyuMain.h"

#include "ui/Theme.h"

#include <QApplication>

namespace kepo {

int runApplication(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kepo"));
    applyTheme(app);
    installErrorDisplay();

    Program program;
    program.mainWindow()->show();
    return app.exec();
}

} // namespace kepo
