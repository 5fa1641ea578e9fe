#pragma once

#include <QString>

namespace kepo {

// The full-width form of a text, as the office types readings and notes:
// printable ASCII (U+0021..U+007E) to U+FF01..U+FF5E, the space to the
// ideographic space U+3000, half-width katakana to full-width katakana (a
// letter followed by a voiced or semi-voiced mark becomes the one combined
// letter; a mark that combines with nothing becomes the spacing mark ゛ or ゜).
// Full-width text stays as it is. The result is never longer than the input.
QString ToFullWidth(const QString &text);

// A reading as a kana field keeps it: hiragana turned into katakana, then
// everything into its full-width form (ToFullWidth). The result is never
// longer than the input.
QString readingAsKatakana(const QString &kana);

} // namespace kepo
