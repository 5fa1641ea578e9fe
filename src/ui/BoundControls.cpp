/*
 * Binds a line edit, a check box, a combo box and a date edit to a BoundRow through Link. show
 * makes the closure that puts the row's value into the control. input makes the closure that, on
 * the control's signal, converts the signal's arguments and stores the value in the row. Both
 * closures share one Busy. A control signal raised by show's own put is therefore dropped, and a
 * show that runs while input is storing does nothing. A converter that returns no value stores
 * nothing, and input the row refuses is replaced on screen by the stored value.
 */
#include "BoundControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <memory>
#include <optional>

namespace kepo {

namespace {

// What a binding is doing: showing the row, or storing the user's input.
struct Busy {
    bool showing = false;
    bool storing = false;
};

// The binding's show around `put`, and its input around `row.store`.
class Link {
public:
    // Busy is shared through a pointer because show and input copy it into closures that outlive
    // the Link; the guard works only if every copy sees the same flags.
    explicit Link(BoundRow row) : m_row(std::move(row)), m_busy(std::make_shared<Busy>()) {}

    template <typename Put> ShowRow show(Put put) const {
        return [row = m_row, busy = m_busy, put] {
            if (busy->storing)
                return;
            // Set around put, so the signals put makes the control emit reach input while the flag
            // is up, and are ignored.
            busy->showing = true;
            put(row.value());
            busy->showing = false;
        };
    }

    // Stores `value` unless the control is being shown; shows the row again
    // when it did not take it.
    template <typename Value> auto input(Value value, ShowRow show) const {
        return [row = m_row, busy = m_busy, value, show](auto &&...args) {
            if (busy->showing)
                return;
            const std::optional<QVariant> v = value(args...);
            // No value means this signal is no input, and nothing is stored.
            if (!v)
                return;
            busy->storing = true;
            const bool taken = row.store(*v);
            busy->storing = false;
            // storing is already false again here, so show does run and replaces the refused input
            // with the stored value.
            if (!taken)
                show();
        };
    }

    QVariant stored() const { return m_row.value(); }

private:
    BoundRow m_row;
    std::shared_ptr<Busy> m_busy;
};

} // namespace

QString shownText(const QVariant &value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return value.toString();
}

QDate shownDate(const QVariant &value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Reads the first 10 characters with slashes turned to dashes, as an ISO date: "2016/02/01
    // 09:00" becomes "2016-02-01". Text that does not parse gives an invalid date.
    return QDate::fromString(value.toString().left(10).replace('/', '-'), Qt::ISODate);
}

ShowRow bindTextControl(QLineEdit *edit, BoundRow row) {
    const Link link(std::move(row));
    const ShowRow show = link.show([edit](const QVariant &v) {
        const QString text = shownText(v);
        // Only a changed value is set, so an unchanged text is left as it is, cursor included.
        if (edit->text() != text)
            edit->setText(text);
    });
    // textEdited comes only from the user's edits, not from setText, so showing a value never
    // emits it.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     link.input(
                         [edit, link](const QString &) -> std::optional<QVariant> {
                             const QString t = edit->text(); // as the input limit left it
                             // Emptying the edit keeps a null field null; on a field that held a
                             // value, the empty text is stored as an empty string.
                             if (t.isEmpty() && link.stored().isNull())
                                 return QVariant();
                             return QVariant(t);
                         },
                         show));
    return show;
}

ShowRow bindCheckControl(QCheckBox *check, BoundRow row) {
    const Link link(std::move(row));
    const ShowRow show = link.show([check](const QVariant &v) { check->setChecked(v.toBool()); });
    QObject::connect(
        check, &QCheckBox::toggled, check,
        link.input([](bool on) -> std::optional<QVariant> { return QVariant(on); }, show));
    return show;
}

ShowRow bindComboControl(QComboBox *combo, BoundRow row) {
    const Link link(std::move(row));
    const ShowRow show = link.show([combo](const QVariant &v) {
        // A null value shows no selection, and so does a value no entry holds, since findData
        // returns -1 for it.
        combo->setCurrentIndex(v.isNull() ? -1 : combo->findData(v.toInt()));
    });
    // Showing again when entries are inserted or the model is reset selects a value bound before
    // the combo was filled.
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, show);
    QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, show);
    QObject::connect(combo, &QComboBox::activated, combo,
                     link.input(
                         [combo](int i) -> std::optional<QVariant> {
                             // An index below 0 is no entry, so it is no input.
                             if (i < 0)
                                 return std::nullopt;
                             return combo->itemData(i);
                         },
                         show));
    return show;
}

ShowRow bindDateControl(QDateEdit *edit, BoundRow row) {
    const Link link(std::move(row));
    const ShowRow show = link.show([edit](const QVariant &v) {
        const QDate d = shownDate(v);
        // A value without a valid date shows the edit's minimum date.
        edit->setDate(d.isValid() ? d : edit->minimumDate());
    });
    // dateChanged also fires when show sets the date, which the showing flag turns away.
    QObject::connect(edit, &QDateEdit::dateChanged, edit,
                     link.input(
                         [](const QDate &d) -> std::optional<QVariant> {
                             if (!d.isValid())
                                 return std::nullopt;
                             return QVariant(d);
                         },
                         show));
    return show;
}

} // namespace kepo
