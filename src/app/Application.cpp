#include "Application.h"

#include "ui/Theme.h"

#include <QApplication>

namespace kepo {

int runApplication(int argc, char **argv) {
    QApplication app(argc, argv);
    applyTheme(app);
    return 0;
}

} // namespace kepo
