#pragma once

#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kepo {

// The one way a field control is bound to a row, whichever row that is (a
// dataset's current row: ui/DataBinding; one row of a panel list:
// ui/RecordPanelList). It keeps the rules every binding follows: how each
// kind of control shows a stored value, what value the user's input stands
// for (an edit emptied where the field was null stays null; every change of
// a check box is stored, however it came: a click, the keyboard, a screen
// reader's toggle; a combo's value is its entry's item data, and a value no
// entry has shows as no selection, never as another entry), and that input
// the row does not take is never left on screen.
struct BoundRow {
    // The field's value in the row, as stored.
    std::function<QVariant()> value;
    // Takes the user's input into the row; false when the row did not.
    std::function<bool(const QVariant &)> store;
};

// Each binds `control` to `row` and returns the binding's show, which puts
// the row's value into the control. While it shows, the control's own
// signals are no input (other listeners still hear them); while the input
// is being stored, show does nothing, so the row's echo of the input does
// not overwrite what the user is typing.
using ShowRow = std::function<void()>;
ShowRow bindTextControl(QLineEdit *edit, BoundRow row);
ShowRow bindCheckControl(QCheckBox *check, BoundRow row);
// Entries may be filled after binding: the combo shows the row again then.
ShowRow bindComboControl(QComboBox *combo, BoundRow row);
// A row without a date shows the edit's minimum date.
ShowRow bindDateControl(QDateEdit *edit, BoundRow row);

// A stored value as an edit shows it (a date as yyyy/MM/dd) and as a date.
QString shownText(const QVariant &value);
QDate shownDate(const QVariant &value);

} // namespace kepo
