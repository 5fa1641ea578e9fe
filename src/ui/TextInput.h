#pragma once

#include <QString>

class QLineEdit;

namespace kepo {

// What a one-line edit hands on is what it shows: control characters (NUL,
// ESC, bidirectional overrides and isolates, a byte-order mark, unpaired
// surrogates) are removed, and a Tab or a line break becomes one space
// (data/TextCleaning, the same cleaning as for data from elsewhere).
QString cleanTypedText(const QString &text);

// The number of characters (code points) of `text`, counted as the store
// counts them: an emoji outside the BMP is one character.
int characterCount(const QString &text);

// The longest start of `text` with at most `max` characters that ends
// between two grapheme clusters: a character is never cut in half, nor a
// letter parted from its marks.
QString leftCharacters(const QString &text, int max);

// Makes `edit` take at most `max` characters (0: no limit) and no control
// characters, whether typed, committed by the input method or pasted. Past
// the limit the end of what was just inserted is left out, whole clusters
// at a time, as a length limit does. Connect to textEdited after this call
// to see the text as it stays. Called again, it only changes the limit.
// A full edit says so: its `kWidthReached` property is true (the theme
// draws a red frame), its accessible description names the width, and an
// insertion whose end was left out is told beside the edit and announced
// to a screen reader.
void limitInput(QLineEdit *edit, int max);

inline constexpr char kWidthReached[] = "widthReached";

// Shows whether `edit` is full again after its text was set with its
// signals blocked (a limited edit follows its own changes otherwise).
void showWidthReached(QLineEdit *edit);

// Makes what is typed, committed by the input method or pasted into `edit`
// full-width katakana, as a kana field holds it (readingAsKatakana:
// hiragana to katakana, half-width katakana to full-width with ｶﾞ as ガ,
// everything else full-width); the cursor stays after what was inserted.
// Works with limitInput, which it installs when the edit has no limit yet.
void katakanaInput(QLineEdit *edit);

} // namespace kepo
