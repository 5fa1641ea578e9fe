#include "ReadingCapture.h"

#include "data/Dataset.h"
#include "data/FullWidth.h"
#include "ui/DataBinding.h"

#include <QInputMethodEvent>
#include <QLineEdit>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace kepo {

namespace {

bool isKana(char16_t c) {
    return (c >= 0x3041 && c <= 0x3096)     // hiragana
           || (c >= 0x3099 && c <= 0x309E)  // sound marks, iteration marks
           || (c >= 0x30A1 && c <= 0x30FA)  // katakana
           || (c >= 0x30FC && c <= 0x30FE)  // long mark, iteration marks
           || (c >= 0xFF66 && c <= 0xFF9F); // half-width katakana
}

const icu::Transliterator *hiraganaToKatakana() {
    static const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString(u"Hiragana-Katakana"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return t.get();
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

QString readingAsKatakana(const QString &kana) {
    QString katakana = kana;
    if (const icu::Transliterator *t = hiraganaToKatakana()) {
        icu::UnicodeString u(reinterpret_cast<const char16_t *>(kana.utf16()),
                             int32_t(kana.size()));
        t->transliterate(u);
        katakana = QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
    }
    return ToFullWidth(katakana);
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
    const QString preedit = ime->preeditString();
    const QString commit = ime->commitString();
    if (!commit.isEmpty()) {
        QString reading = m_reading;
        // A partial commit leaves the rest of the reading in the pre-edit;
        // that part belongs to the next commit.
        if (isKanaText(preedit) && reading.size() > preedit.size() && reading.endsWith(preedit))
            reading.chop(preedit.size());
        if (!reading.isEmpty())
            appendReading(reading);
        m_reading = isKanaText(preedit) ? preedit : QString();
        m_afterClear = false;
    } else if (preedit.isEmpty()) {
        // Some input methods hide the pre-edit just before they commit; a
        // second empty event means the composition was dropped.
        if (m_afterClear)
            m_reading.clear();
        m_afterClear = true;
    } else {
        if (m_afterClear)
            m_reading.clear();
        m_afterClear = false;
        if (isKanaText(preedit))
            m_reading = preedit;
    }
    return false; // the edit still gets the event, so the committed text is typed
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
