#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace kepo {

class Dataset;

// Whether every character of `text` is kana as an input method shows it
// before conversion (hiragana, katakana, half-width katakana, the long mark).
bool isKanaText(const QString &text);
// A reading as the kana field keeps it: hiragana turned into katakana, then
// everything into its full-width form.
QString readingAsKatakana(const QString &kana);

// Fills a kana field from what is typed into a name edit through a Japanese
// input method. Input methods on Linux do not hand over the reading of a
// committed conversion, so the reading is taken from the pre-edit text: the
// last pre-edit that was all kana (the text before conversion) is the
// reading of the next commit. Each committed reading is appended to the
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
    void appendReading(const QString &kana);

    Dataset *m_dataset;
    QString m_field;
    QString m_reading;         // the kana of the composition in progress
    bool m_afterClear = false; // the last event emptied the pre-edit
};

} // namespace kepo
