/*
 * Builds the program's Gothic font, sized in pixels, with a fixed-pitch style hint used when no
 * listed family is installed.
 */
#include "Fonts.h"

#include <QStringList>

namespace kepo {

QFont gothicFont(int pixelSize) {
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                   QStringLiteral("IPAGothic")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace kepo
