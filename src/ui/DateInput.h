#pragma once

#include <QDate>
#include <QDateEdit>

namespace kepo {

// A date edit that takes a date typed whole, as office staff type it:
// 2027/01/13, 2027-1-13, 20270113, or 1/13 for this year, besides the
// usual typing over one part and the arrow keys. A date that does not exist
// (2027/02/30), text that is no date, or a date outside the edit's range is
// refused with a message saying what may be entered; the edit then shows
// its date as before. It takes the whole text selected when it gets the
// focus, so what is typed replaces it.
class DateInput : public QDateEdit {
public:
    explicit DateInput(QWidget *parent = nullptr);
    DateInput(const QDate &date, QWidget *parent = nullptr);

    // The date a whole typed text stands for; invalid when it is none.
    static QDate parse(const QString &text, int thisYear);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int yearOfShortDates() const;
    QDate read(const QString &text) const; // the date a typed text stands for here
    void refuse(const QString &why) const;
    mutable QString m_told; // the text last refused, so it is told once
};

} // namespace kepo
