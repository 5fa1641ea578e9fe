#include "ReadingCapture.h"

#include "data/records/Dataset.h"
#include "data/text/FullWidth.h"
#include "ui/DataBinding.h"

#include <QInputMethodEvent>
#include <QLineEdit>

namespace kepo {

namespace {

bool isKana(char16_t c) {
    return (c >= 0x3041 && c <= 0x3096)     // hiragana
           || (c >= 0x3099 && c <= 0x309E)  // sound marks, iteration marks
           || (c >= 0x30A1 && c <= 0x30FE)  // katakana, middle dot, long mark, iteration marks
           || c == 0x301C || c == 0xFF5E    // wave dash, full-width tilde (a long mark typed as ~)
           || (c >= 0xFF65 && c <= 0xFF9F); // half-width middle dot, katakana, long mark
}

bool isTypedN(QChar c) {
    return c == QLatin1Char('n') || c == QChar(0xFF4E); // n, ｎ
}

} // namespace

bool isKanaText(const QString &text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isKana(c.unicode()))
            return false;
    return true;
}

QString preeditReading(const QString &preedit) {
    if (isKanaText(preedit))
        return preedit;
    // An n typed last shows as a Latin letter until the next letter or the
    // conversion makes it ん; "nn" is ん as well.
    qsizetype kana = preedit.size();
    while (kana > 0 && preedit.size() - kana < 2 && isTypedN(preedit.at(kana - 1)))
        --kana;
    if (kana == preedit.size() || !isKanaText(preedit.left(kana)))
        return QString();
    return preedit.left(kana) + QChar(0x3093); // ん
}

ReadingCapture::ReadingCapture(QLineEdit *nameEdit, Dataset *dataset, const QString &kanaField,
                               QObject *parent)
    : QObject(parent), m_dataset(dataset), m_field(kanaField) {
    nameEdit->installEventFilter(this);
}

bool ReadingCapture::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::InputMethod)
        return QObject::eventFilter(watched, event);
    const auto *ime = static_cast<QInputMethodEvent *>(event);
    // One event may commit a text and show the next pre-edit: the commit
    // comes first.
    if (!ime->commitString().isEmpty())
        committed(ime->commitString());
    if (!ime->preeditString().isEmpty())
        preeditShown(ime->preeditString());
    else if (ime->commitString().isEmpty())
        m_hidden = true; // dropped, or hidden just before its commit
    return false;        // the edit still gets the event, so the committed text is typed
}

void ReadingCapture::preeditShown(const QString &preedit) {
    // After the pre-edit was emptied, a different text starts a new
    // composition; the same text is the old one shown again.
    if (m_hidden && preedit != m_shown) {
        m_reading.clear();
        m_partReading.clear();
    }
    m_hidden = false;
    m_shown = preedit;
    const QString reading = preeditReading(preedit);
    if (reading.isEmpty())
        return;
    if (!m_partReading.isEmpty()) {
        // The open rest of a partly committed conversion is kana again: the
        // committed part read what comes before it.
        if (m_partReading.size() > reading.size() && m_partReading.endsWith(reading))
            appendReading(m_partReading.chopped(reading.size()));
        m_partReading.clear();
    }
    m_reading = reading;
}

void ReadingCapture::committed(const QString &commit) {
    // Kana committed as they are read the same with a typed n shown as ん.
    const bool asShown =
        !m_shown.isEmpty() && (commit == m_shown || commit == preeditReading(m_shown));
    if (!m_partReading.isEmpty()) {
        // The rest of a partly committed conversion: together they read the
        // whole reading.
        if (asShown)
            appendReading(m_partReading);
        endComposition();
        return;
    }
    if (asShown) {
        if (!m_reading.isEmpty())
            appendReading(m_reading);
        endComposition();
        return;
    }
    if (!m_reading.isEmpty() && m_shown.size() > commit.size() && m_shown.startsWith(commit)) {
        // The first part of a conversion; the rest stays in the pre-edit.
        const QString rest = m_shown.mid(commit.size());
        if (isKanaText(rest) && m_reading.size() > rest.size() && m_reading.endsWith(rest)) {
            appendReading(m_reading.chopped(rest.size()));
            m_reading = rest;
        } else {
            m_partReading = m_reading;
            m_reading.clear();
        }
        m_shown = rest;
        m_hidden = false;
        return;
    }
    // Something the composition never showed (a space typed after it was
    // dropped, a mark committed at once): its reading is unknown.
    endComposition();
}

void ReadingCapture::endComposition() {
    m_reading.clear();
    m_partReading.clear();
    m_shown.clear();
    m_hidden = true;
}

void ReadingCapture::appendReading(const QString &kana) {
    if (!ensureInputRow(m_dataset)) // an empty register starts a row, as typing does
        return;
    QString text = m_dataset->asString(m_field) + readingAsKatakana(kana);
    // The column holds a limited number of characters: keep what fits
    // rather than have the save refused; the user edits the rest by hand.
    if (const FieldDef *def = m_dataset->fieldDef(m_field); def && def->size > 0)
        text.truncate(def->size);
    m_dataset->setValue(m_field, text);
}

} // namespace kepo
