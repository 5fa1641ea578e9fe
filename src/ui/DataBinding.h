#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kepo {

class Dataset;

// Binds field controls to a dataset's current row, as data-aware controls
// do: the control shows the current row, and what the user types or picks
// goes into the row (a browsed row goes into edit first). The binding lives
// as long as the control.

// Text edit; its length limit is the field's declared size.
void bindEdit(QLineEdit *edit, Dataset *dataset, const QString &field);
// Numeric edit: shows 0 as "0" and decimals only when the value has them;
// an empty edit stores null.
void bindNumber(QLineEdit *edit, Dataset *dataset, const QString &field);
// Read-only display of a field (for example a number the store assigns).
void bindLabel(QLabel *label, Dataset *dataset, const QString &field);
void bindCheck(QCheckBox *check, Dataset *dataset, const QString &field);
// The combo's items carry the stored values as their item data; it shows
// the entry whose value equals the field and stores the value chosen. A
// value that no entry has shows as no selection (never as another entry).
void bindCombo(QComboBox *combo, Dataset *dataset, const QString &field);

// Formats a number as the numeric edits show it.
QString formatNumber(const QVariant &value);

} // namespace kepo
