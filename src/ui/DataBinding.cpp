#include "DataBinding.h"

#include "MessageBox.h"
#include "NumberInput.h"
#include "TextInput.h"

#include "data/records/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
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
    auto typing = std::make_shared<bool>(false);
    auto show = [edit, dataset, field, typing] {
        if (*typing)
            return;
        const QString text = dataset->asString(field);
        if (edit->text() != text) {
            QSignalBlocker block(edit);
            edit->setText(text);
        }
        showWidthReached(edit);
    };
    follow(edit, dataset, field, show);
    followRow(edit, dataset);
    QObject::connect(edit, &QLineEdit::textEdited, dataset, [edit, dataset, field, typing, show] {
        const QString t = edit->text(); // as the input limit left it
        const QVariant v = t.isEmpty() && dataset->value(field).isNull() ? QVariant() : QVariant(t);
        if (!store(dataset, field, v, typing.get()))
            show();
    });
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
    auto typing = std::make_shared<bool>(false);
    auto show = [check, dataset, field, typing] {
        if (*typing)
            return;
        QSignalBlocker block(check);
        check->setChecked(dataset->asBool(field));
    };
    follow(check, dataset, field, show);
    followRow(check, dataset);
    QObject::connect(check, &QCheckBox::toggled, dataset, [dataset, field, typing, show](bool on) {
        if (!store(dataset, field, on, typing.get()))
            show();
    });
}

void bindCombo(QComboBox *combo, Dataset *dataset, const QString &field) {
    auto show = [combo, dataset, field] {
        const QVariant v = dataset->value(field);
        const int i = v.isNull() ? -1 : combo->findData(v.toInt());
        QSignalBlocker block(combo);
        combo->setCurrentIndex(i);
    };
    follow(combo, dataset, field, show);
    followRow(combo, dataset);
    // Entries may be filled after binding (on every opening of a window).
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, show);
    QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, show);
    QObject::connect(combo, &QComboBox::activated, dataset, [combo, dataset, field, show](int i) {
        if (i >= 0 && !(ensureInputRow(dataset) && dataset->setValue(field, combo->itemData(i))))
            show();
    });
}

} // namespace kepo
