#include "Application.h"

#include "ErrorDisplay.h"
#include "Program.h"
#include "StoreChoice.h"
#include "TF_NyuMain.h"

#include "ui/MessageBox.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QIcon>

namespace kepo {

int runApplication(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kepo"));
    applyTheme(app);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kepo-48.png"));
    icon.addFile(QStringLiteral(":/icons/kepo-256.png"));
    QApplication::setWindowIcon(icon);
    installErrorDisplay();

    // The store is chosen here and nowhere else; a wrong command line never
    // lets the program start on a store the user did not mean.
    const StoreChoice store = chooseStore(QApplication::arguments());
    if (!store.ok()) {
        MessageBox::critical(nullptr, store.error);
        return 2;
    }
    Program program;
    program.mainWindow()->useStore(store.server);
    program.mainWindow()->show();
    return app.exec();
}

} // namespace kepo
