#pragma once

class QApplication;

namespace kepo {

// Applies the "Lavender Classico" style sheet and the program's font, and
// loads Qt's own Japanese texts (OK, キャンセル, はい, いいえ on standard buttons).
void applyTheme(QApplication &app);

} // namespace kepo
