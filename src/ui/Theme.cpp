/*
 * Sets the Japanese locale and Qt's Japanese texts, then the program's font and the style sheet
 * from the resources.
 */
#include "Theme.h"

#include "Fonts.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kepo {

void applyTheme(QApplication &app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *qt = new QTranslator(&app);
    // When the qtbase translation cannot be loaded, no translator is installed and standard
    // buttons keep untranslated texts.
    if (qt->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);

    app.setFont(gothicFont(13));
    QFile qss(QStringLiteral(":/theme.qss"));
    if (qss.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(qss.readAll()));
}

} // namespace kepo
