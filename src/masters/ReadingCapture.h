#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace kepo {

class Dataset;

// Whether every character of `text` is kana as an input method shows it
// before conversion (hiragana, katakana, half-width katakana, the middle dot
// of a foreign name, the long mark and the wave dash typed for it).
bool isKanaText(const QString &text);
// The reading a pre-edit stands for, or nothing when it is no reading: kana
// as they are, and kana followed by a typed n (n or ｎ, once or twice), which
// the input method shows as a letter until the next one makes it ん, with ん
// in its place.
QString preeditReading(const QString &preedit);

// Fills a kana field from what is typed into a name edit through a Japanese
// input method. Input methods on Linux do not hand over the reading of a
// committed conversion, so the reading is taken from the pre-edit text: the
// last pre-edit that was a reading (preeditReading: the text before
// conversion) is the reading of the composition. A commit reads it only when
// the committed text is what the composition showed last (or its reading, as
// kana committed with a trailing n turned into ん), or the first part of it (the rest
// stays open and its reading is worked out when it shows as kana again or is
// committed too); anything else committed (a space after the composition was
// dropped, a punctuation mark) reads nothing. Each reading is appended to the
// field of the dataset's current row (a browsed row goes into edit, as
// typing would); the result is cut at the field's size. Plain typing, which
// brings no pre-edit, adds nothing.
class ReadingCapture : public QObject {
    Q_OBJECT
public:
    ReadingCapture(QLineEdit *nameEdit, Dataset *dataset, const QString &kanaField,
                   QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preeditShown(const QString &preedit);
    void committed(const QString &commit);
    void endComposition();
    void appendReading(const QString &kana);

    Dataset *m_dataset;
    QString m_field;
    QString m_reading;     // the kana of the composition in progress
    QString m_shown;       // what the composition showed last
    bool m_hidden = true;  // no pre-edit shows now (none yet, or it was emptied)
    QString m_partReading; // reading of a conversion whose first part was committed
};

} // namespace kepo
