#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace kepo {

class Dataset;

// Binds field controls to a dataset's current row, as data-aware controls
// do: the control shows the current row, and what the user types or picks
// goes into the row (a browsed row goes into edit first). The binding lives
// as long as the control. Input the row does not take is never left on
// screen: the control shows the row again.
//
// While the dataset has no current row, its bound controls are disabled,
// with a tool tip saying why (setNoRowHint), unless its rows stand alone:
// then the first input starts a new row (setInputStartsRow).

// The rows of `dataset` stand alone (a master register): typing into a bound
// control while there is no current row appends one, as the window's add
// button does, and the input goes into it.
void setInputStartsRow(Dataset *dataset);
// The tool tip of the bound controls while `dataset` has no current row.
void setNoRowHint(Dataset *dataset, const QString &why);
// A row for input: true when `dataset` has a current row or, where its rows
// stand alone, a new one was appended.
bool ensureInputRow(Dataset *dataset);

// Text edit; it takes at most the field's declared size in characters, and
// no control characters (see limitInput).
void bindEdit(QLineEdit *edit, Dataset *dataset, const QString &field);
// Numeric edit for an Integer or Float field: shows 0 as "0" and decimals
// only when the value has them. An edit with no number in it stores null; a
// number outside the field's range is refused with a message naming the
// field (by the edit's accessible name) and the range, and nothing is stored.
void bindNumber(QLineEdit *edit, Dataset *dataset, const QString &field);
// Read-only display of a field (for example a number the store assigns).
void bindLabel(QLabel *label, Dataset *dataset, const QString &field);
// Every change of the box's state is stored, however it came (a click, the
// keyboard, a screen reader's toggle, setChecked).
void bindCheck(QCheckBox *check, Dataset *dataset, const QString &field);
// The combo's items carry the stored values as their item data; it shows
// the entry whose value equals the field and stores the value chosen. A
// value that no entry has shows as no selection (never as another entry).
void bindCombo(QComboBox *combo, Dataset *dataset, const QString &field);

// A date edit for a date that may be missing: its minimum date stands for
// no date (give it a special value text such as "（なし）") and is stored as
// null.
void bindDate(QDateEdit *edit, Dataset *dataset, const QString &field);

// Check boxes that each stand for one bit of an integer field (box i: bit
// i), such as the weekdays a person never works.
void bindBits(const QList<QCheckBox *> &checks, Dataset *dataset, const QString &field);

// Formats a number as the numeric edits show it.
QString formatNumber(const QVariant &value);

} // namespace kepo
