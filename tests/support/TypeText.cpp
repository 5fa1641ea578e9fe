/*
 * Sends text to a widget in runs: ASCII goes out as key clicks, and each other character goes out
 * as an input-method commit.
 */
#include "TypeText.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

void typeText(QWidget *widget, const QString &text) {
    QString latin;
    auto flush = [&] {
        if (!latin.isEmpty())
            QTest::keyClicks(widget, latin);
        latin.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only code units below 0x80 are gathered; flush sends them before any commit, so the text
        // keeps its order.
        if (c.unicode() < 0x80) {
            latin += c;
            continue;
        }
        flush();
        // A surrogate pair is committed as one character.
        QString piece(c);
        // A high surrogate at the very end of the text is committed alone.
        if (c.isHighSurrogate() && i + 1 < text.size())
            piece += text.at(++i);
        QInputMethodEvent commit;
        commit.setCommitString(piece);
        QCoreApplication::sendEvent(widget, &commit);
    }
    flush();
}
