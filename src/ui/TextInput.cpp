#include "TextInput.h"

#include "data/text/FullWidth.h"
#include "data/text/TextCleaning.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QToolTip>

namespace kepo {

namespace {

const char *const kLimitProperty = "kepoMaxCharacters";
const char *const kKatakanaProperty = "kepoKatakana";
const char *const kOwnDescription = "kepoOwnDescription";

QString widthText(int max) {
    return QStringLiteral("入力できるのは %1 文字までです。").arg(max);
}

// Typing or pasting went past the width and its end was left out: said
// beside the edit and announced to a screen reader.
void tellCut(QLineEdit *edit, int max) {
    const QString text = widthText(max) + QStringLiteral("これより後は入力されません。");
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
    QAccessibleEvent alert(edit, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// The positions (in UTF-16 units) where a grapheme cluster starts, and the
// end of the text.
QList<int> clusterBoundaries(const QString &text) {
    QList<int> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int p = 0; p >= 0; p = int(finder.toNextBoundary()))
        bounds << p;
    if (bounds.isEmpty() || bounds.last() != text.size())
        bounds << int(text.size());
    return bounds;
}

} // namespace

QString cleanTypedText(const QString &text) {
    return cleanedText(text);
}

int characterCount(const QString &text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString leftCharacters(const QString &text, int max) {
    if (characterCount(text) <= max)
        return text;
    const QList<int> bounds = clusterBoundaries(text);
    int keep = 0;
    int count = 0;
    for (int i = 1; i < bounds.size(); ++i) {
        count += characterCount(text.mid(bounds.at(i - 1), bounds.at(i) - bounds.at(i - 1)));
        if (count > max)
            break;
        keep = bounds.at(i);
    }
    return text.left(keep);
}

// A full edit shows it: a red frame (the theme's widthReached rule) and,
// for a screen reader, its description.
void showWidthReached(QLineEdit *edit) {
    const int max = edit->property(kLimitProperty).toInt();
    const bool reached = max > 0 && characterCount(edit->text()) >= max;
    if (edit->property(kWidthReached).toBool() == reached)
        return;
    if (!edit->property(kOwnDescription).isValid())
        edit->setProperty(kOwnDescription, edit->accessibleDescription());
    const QString own = edit->property(kOwnDescription).toString();
    edit->setProperty(kWidthReached, reached);
    edit->setAccessibleDescription(reached ? (own.isEmpty() ? widthText(max)
                                                            : own + QLatin1Char(' ') + widthText(max))
                                           : own);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

void limitInput(QLineEdit *edit, int max) {
    const bool installed = edit->property(kLimitProperty).isValid();
    edit->setProperty(kLimitProperty, max);
    if (installed) {
        showWidthReached(edit);
        return;
    }
    // The limit is counted here in whole characters; the edit's own limit
    // counts UTF-16 units and would cut an emoji in half.
    edit->setMaxLength(32767);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { showWidthReached(edit); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](QString typed) {
        const int max = edit->property(kLimitProperty).toInt();
        const int cursor = edit->cursorPosition();
        QString before = cleanTypedText(typed.left(cursor));
        QString after = cleanTypedText(typed.mid(cursor));
        if (edit->property(kKatakanaProperty).toBool()) {
            // Converted on either side of the cursor, which so stays after
            // the insertion (ｶﾞ becomes one letter, ガ).
            before = readingAsKatakana(before);
            after = readingAsKatakana(after);
        }
        bool cut = false;
        if (max > 0 && characterCount(before + after) > max) {
            // What was just inserted ends at the cursor: leave out its end.
            const int room = max - characterCount(after);
            before = room > 0 ? leftCharacters(before, room) : QString();
            cut = true;
        }
        QString text = before + after;
        if (max > 0)
            text = leftCharacters(text, max);
        if (cut)
            tellCut(edit, max);
        if (text == typed)
            return;
        edit->setText(text);
        edit->setCursorPosition(int(qMin(before.size(), text.size())));
    });
    showWidthReached(edit);
}

void katakanaInput(QLineEdit *edit) {
    if (!edit->property(kLimitProperty).isValid())
        limitInput(edit, 0);
    edit->setProperty(kKatakanaProperty, true);
}

} // namespace kepo
