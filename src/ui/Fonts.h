#pragma once

#include <QFont>

namespace kepo {

// The program's Gothic face at a size in pixels, so that geometry does not
// depend on the screen's resolution. The family list falls back from the
// Windows face to IPAGothic.
QFont gothicFont(int pixelSize);

} // namespace kepo
