#include "DataBinding.h"

#include "BoundControls.h"
#include "MessageBox.h"
#include "NumberInput.h"
#include "TextInput.h"

#include "data/records/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <memory>

namespace kepo {

namespace {

const char *const kStartsRow = "kepoInputStartsRow";
const char *const kNoRowHint = "kepoNoRowHint";

QString noRowHint(const Dataset *ds) {
    const QString hint = ds->property(kNoRowHint).toString();
    return hint.isEmpty() ? QStringLiteral("表示している行がないため入力できません。") : hint;
}

// Calls `show` whenever the dataset's current row or the field changes.
template <typename Widget, typename Show>
void follow(Widget *w, Dataset *ds, const QString &field, Show show) {
    auto refresh = show;
    QObject::connect(ds, &Dataset::currentChanged, w, refresh);
    QObject::connect(ds, &Dataset::rowsReset, w, refresh);
    QObject::connect(ds, &Dataset::closed, w, refresh);
    QObject::connect(ds, &Dataset::valueChanged, w, [field, refresh](const QString &f) {
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            refresh();
    });
    // A row the store refused for this field: the user corrects it here.
    QObject::connect(ds, &Dataset::fieldRefused, w, [w, field](const QString &f) {
        if (f.compare(field, Qt::CaseInsensitive) == 0 && w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    });
    show();
}

// An input control is usable while what it takes has a row to go to; else
// it is disabled and its tool tip says why.
void followRow(QWidget *w, Dataset *ds) {
    const QString ownTip = w->toolTip();
    auto update = [w, ds, ownTip] {
        const bool usable = ds->recNo() >= 0 || (ds->isOpen() && ds->property(kStartsRow).toBool());
        w->setEnabled(usable);
        w->setToolTip(usable ? ownTip : noRowHint(ds));
    };
    QObject::connect(ds, &Dataset::currentChanged, w, update);
    QObject::connect(ds, &Dataset::rowsReset, w, update);
    QObject::connect(ds, &Dataset::closed, w, update);
    update();
}

// Stores what the user entered into the current row (starting one where
// the rows stand alone); while it does, `busy` keeps the control's own
// refresh from overwriting the input. Returns false when the row did not
// take it.
bool store(Dataset *ds, const QString &field, const QVariant &value, bool *busy) {
    *busy = true;
    const bool ok = ensureInputRow(ds) && ds->setValue(field, value);
    *busy = false;
    return ok;
}

// The dataset's current row, as the bound controls see it.
BoundRow currentRow(Dataset *ds, const QString &field) {
    return {[ds, field] { return ds->value(field); },
            [ds, field](const QVariant &v) { return ensureInputRow(ds) && ds->setValue(field, v); }};
}

} // namespace

void setInputStartsRow(Dataset *dataset) {
    dataset->setProperty(kStartsRow, true);
}

void setNoRowHint(Dataset *dataset, const QString &why) {
    dataset->setProperty(kNoRowHint, why);
}

bool ensureInputRow(Dataset *dataset) {
    if (dataset->recNo() >= 0)
        return true;
    if (!dataset->isOpen() || !dataset->property(kStartsRow).toBool())
        return false;
    return dataset->append();
}

QString formatNumber(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return QString::number(value.toLongLong());
}

void bindEdit(QLineEdit *edit, Dataset *dataset, const QString &field) {
    const FieldDef *def = dataset->fieldDef(field);
    limitInput(edit, def ? def->size : 0);
    const ShowRow show = bindTextControl(edit, currentRow(dataset, field));
    follow(edit, dataset, field, [edit, show] {
        show();
        showWidthReached(edit);
    });
    followRow(edit, dataset);
}

void bindNumber(QLineEdit *edit, Dataset *dataset, const QString &field) {
    const FieldDef *def = dataset->fieldDef(field);
    const FieldDef::Type type = def ? def->type : FieldDef::Integer;
    edit->setValidator(makeNumberValidator(type, edit));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // While the user types, the edit keeps their text ("-", "2.") even where
    // the number it stands for reads differently; other changes are shown,
    // and so is the stored value once the edit is left.
    auto typing = std::make_shared<bool>(false);
    auto show = [edit, dataset, field, typing] {
        if (*typing)
            return;
        const QString text = formatNumber(dataset->value(field));
        if (edit->text() != text) {
            QSignalBlocker block(edit);
            edit->setText(text);
        }
    };
    // Each keystroke stores the number typed so far; a number that goes out
    // of range puts back the value the field had before this typing began,
    // so that no start of the refused number stays stored.
    struct Run {
        bool active = false;
        QVariant before;
    };
    auto run = std::make_shared<Run>();
    auto endRun = [run] { run->active = false; };
    follow(edit, dataset, field, show);
    followRow(edit, dataset);
    QObject::connect(dataset, &Dataset::currentChanged, edit, endRun);
    QObject::connect(dataset, &Dataset::rowsReset, edit, endRun);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, endRun);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, show);
    QObject::connect(edit, &QLineEdit::textEdited, dataset,
                     [edit, dataset, field, type, typing, show, run](const QString &t) {
                         if (!run->active) {
                             run->active = true;
                             run->before = dataset->recNo() >= 0 ? dataset->value(field) : QVariant();
                         }
                         const NumberReading r = readNumber(t, type);
                         if (r.kind == NumberReading::OutOfRange) {
                             if (dataset->recNo() >= 0 && dataset->value(field) != run->before)
                                 store(dataset, field, run->before, typing.get());
                             run->active = false;
                             QString caption = edit->accessibleName();
                             if (caption.isEmpty())
                                 caption = field;
                             show();
                             MessageBox::warning(edit->window(), numberRangeMessage(caption, type));
                             return;
                         }
                         if (!store(dataset, field, r.value, typing.get()))
                             show();
                     });
}

void bindLabel(QLabel *label, Dataset *dataset, const QString &field) {
    follow(label, dataset, field,
           [label, dataset, field] { label->setText(dataset->asString(field)); });
}

void bindCheck(QCheckBox *check, Dataset *dataset, const QString &field) {
    follow(check, dataset, field, bindCheckControl(check, currentRow(dataset, field)));
    followRow(check, dataset);
}

void bindCombo(QComboBox *combo, Dataset *dataset, const QString &field) {
    follow(combo, dataset, field, bindComboControl(combo, currentRow(dataset, field)));
    followRow(combo, dataset);
}

void bindBits(const QList<QCheckBox *> &checks, Dataset *dataset, const QString &field) {
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const int bit = 1 << i;
        const BoundRow row{
            [dataset, field, bit] { return (dataset->value(field).toInt() & bit) != 0; },
            [dataset, field, bit](const QVariant &on) {
                if (!ensureInputRow(dataset))
                    return false;
                const int bits = dataset->value(field).toInt();
                return dataset->setValue(field, on.toBool() ? bits | bit : bits & ~bit);
            }};
        follow(checks[i], dataset, field, bindCheckControl(checks[i], row));
        followRow(checks[i], dataset);
    }
}

void bindDate(QDateEdit *edit, Dataset *dataset, const QString &field) {
    BoundRow row = currentRow(dataset, field);
    row.store = [edit, store = row.store](const QVariant &v) {
        return store(v.toDate() == edit->minimumDate() ? QVariant() : v);
    };
    follow(edit, dataset, field, bindDateControl(edit, row));
    followRow(edit, dataset);
}

} // namespace kepo
