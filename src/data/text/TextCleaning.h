#pragma once

#include <QString>

namespace kepo {

// A one-line text as it may be stored: control characters (NUL, ESC, DEL,
// C1), bidirectional marks, embeddings, overrides and isolates, a byte-order
// mark and unpaired surrogates are removed; a Tab or a line break (CR LF
// counting once) becomes one space. What a user types or pastes is cleaned
// so, and so is every text that comes from elsewhere (a CSV file, the old
// file's export), so what is stored is what a window shows. `changed` says
// whether anything was taken out or replaced.
QString cleanedText(const QString &text, bool *changed = nullptr);

// A text of several lines (a customer's precautions) cleaned the same way,
// except that its line breaks stay, each one LF (CR LF, a lone CR and the
// Unicode line and paragraph separators become one).
QString cleanedLines(const QString &text, bool *changed = nullptr);

} // namespace kepo
