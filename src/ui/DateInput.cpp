#include "DateInput.h"
#include "data/base/Clock.h"

#include "MessageBox.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace kepo {

namespace {

const QString kFormat = QStringLiteral("yyyy/MM/dd");

} // namespace

DateInput::DateInput(QWidget *parent) : DateInput(currentDate(), parent) {}

DateInput::DateInput(const QDate &date, QWidget *parent) : QDateEdit(date, parent) {
    setDisplayFormat(kFormat);
    // A whole typed date is read by fixup(), which the nearest-value mode calls.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QDate DateInput::parse(const QString &text, int thisYear) {
    const QString t = text.trimmed();
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})[/\\-.年](\\d{1,2})[/\\-.月](\\d{1,2})日?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression md(QStringLiteral("^(\\d{1,2})[/\\-.月](\\d{1,2})日?$"));
    QRegularExpressionMatch m;
    if ((m = ymd.match(t)).hasMatch() || (m = compact.match(t)).hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if ((m = md.match(t)).hasMatch())
        return QDate(thisYear, m.captured(1).toInt(), m.captured(2).toInt());
    return {};
}

int DateInput::yearOfShortDates() const {
    // An edit that shows no year (a yearly date, month and day) keeps the
    // year it was given; other edits read 1/13 as this year's.
    if (!displayFormat().contains(QLatin1Char('y')))
        return date().year();
    return currentDate().year();
}

QValidator::State DateInput::validate(QString &input, int &pos) const {
    static const QRegularExpression typing(QStringLiteral("^[0-9/\\-. 年月日]{0,11}$"));
    // An edit without a year reads its month and day in the year it keeps
    // (a format without a year would read them in 1900, where 2/29 is none).
    const QDate asShown = displayFormat().contains(QLatin1Char('y'))
                              ? QDate::fromString(input, displayFormat())
                              : read(input);
    // Being typed whole, or a date out of range: read (and refused with a
    // message) when the edit is left.
    if (!asShown.isValid() && typing.match(input).hasMatch())
        return QValidator::Intermediate;
    if (asShown.isValid() && (asShown < minimumDate() || asShown > maximumDate()))
        return QValidator::Intermediate;
    // A date written otherwise than the field shows it (2027/08/13 in a
    // field of month and day): read when the edit is left.
    if (asShown.isValid() && asShown.toString(displayFormat()) != input.trimmed())
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

QDate DateInput::read(const QString &text) const {
    const QDate d = parse(text, yearOfShortDates());
    // A yearly field takes the month and day of a whole date typed into it.
    if (d.isValid() && !displayFormat().contains(QLatin1Char('y')))
        return QDate(date().year(), d.month(), d.day());
    return d;
}

void DateInput::fixup(QString &input) const {
    const QDate d = read(input);
    const QString shownNow = date().toString(displayFormat());
    if (!d.isValid()) {
        const bool yearly = !displayFormat().contains(QLatin1Char('y'));
        refuse(yearly ? QStringLiteral("「%1」は月日として読めません。\n12/29 のように入力してください。")
                            .arg(input.trimmed())
                      : QStringLiteral("「%1」は日付として読めません。\n2027/01/13 のように（今年なら "
                                       "1/13 でも）入力してください。")
                            .arg(input.trimmed()));
        input = shownNow;
        return;
    }
    if (d < minimumDate() || d > maximumDate()) {
        refuse(QStringLiteral("%1 は入力できません。\n%2 から %3 までの日付を入力してください。")
                   .arg(d.toString(kFormat), minimumDate().toString(kFormat),
                        maximumDate().toString(kFormat)));
        input = shownNow;
        return;
    }
    m_told.clear();
    input = d.toString(displayFormat());
}

QDateTime DateInput::dateTimeFromText(const QString &text) const {
    const QDate d = read(text);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return QDateEdit::dateTimeFromText(text);
}

void DateInput::focusInEvent(QFocusEvent *event) {
    m_told.clear();
    QDateEdit::focusInEvent(event);
    // After the edit has put its cursor where it puts it.
    QPointer<QLineEdit> edit = lineEdit();
    QTimer::singleShot(0, this, [edit] {
        if (edit && edit->hasFocus())
            edit->selectAll();
    });
}

void DateInput::refuse(const QString &why) const {
    if (why == m_told)
        return; // the edit reads its text more than once while it is left
    m_told = why;
    // Told once the edit has finished reading its text.
    QPointer<QWidget> self(const_cast<DateInput *>(this));
    QTimer::singleShot(0, self, [self, why] {
        if (self)
            MessageBox::warning(self->window(), why);
    });
}

} // namespace kepo
