#include "DataBinding.h"

#include "data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>

namespace kepo {

namespace {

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
    show();
}

} // namespace

QString formatNumber(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return QString::number(value.toLongLong());
}

void bindEdit(QLineEdit *edit, Dataset *dataset, const QString &field) {
    if (const FieldDef *def = dataset->fieldDef(field); def && def->size > 0)
        edit->setMaxLength(def->size);
    follow(edit, dataset, field, [edit, dataset, field] {
        const QString text = dataset->asString(field);
        if (edit->text() != text) {
            QSignalBlocker block(edit);
            edit->setText(text);
        }
    });
    QObject::connect(edit, &QLineEdit::textEdited, dataset, [dataset, field](const QString &t) {
        dataset->setValue(field,
                          t.isEmpty() && dataset->value(field).isNull() ? QVariant() : QVariant(t));
    });
}

void bindNumber(QLineEdit *edit, Dataset *dataset, const QString &field) {
    // While the user types, the edit keeps their text ("-", "2.") even where
    // the number it stands for reads differently; other changes are shown.
    auto typing = std::make_shared<bool>(false);
    follow(edit, dataset, field, [edit, dataset, field, typing] {
        if (*typing)
            return;
        const QString text = formatNumber(dataset->value(field));
        if (edit->text() != text) {
            QSignalBlocker block(edit);
            edit->setText(text);
        }
    });
    QObject::connect(edit, &QLineEdit::textEdited, dataset,
                     [dataset, field, typing](const QString &t) {
                         const QString s = t.trimmed();
                         *typing = true;
                         dataset->setValue(field, s.isEmpty() ? QVariant() : QVariant(s));
                         *typing = false;
                     });
}

void bindLabel(QLabel *label, Dataset *dataset, const QString &field) {
    follow(label, dataset, field,
           [label, dataset, field] { label->setText(dataset->asString(field)); });
}

void bindCheck(QCheckBox *check, Dataset *dataset, const QString &field) {
    follow(check, dataset, field, [check, dataset, field] {
        QSignalBlocker block(check);
        check->setChecked(dataset->asBool(field));
    });
    QObject::connect(check, &QCheckBox::clicked, dataset,
                     [dataset, field](bool on) { dataset->setValue(field, on); });
}

void bindCombo(QComboBox *combo, Dataset *dataset, const QString &field) {
    auto show = [combo, dataset, field] {
        const QVariant v = dataset->value(field);
        const int i = v.isNull() ? -1 : combo->findData(v.toInt());
        QSignalBlocker block(combo);
        combo->setCurrentIndex(i);
    };
    follow(combo, dataset, field, show);
    // Entries may be filled after binding (on every opening of a window).
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, show);
    QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, show);
    QObject::connect(combo, &QComboBox::activated, dataset, [combo, dataset, field](int i) {
        if (i >= 0)
            dataset->setValue(field, combo->itemData(i));
    });
}

} // namespace kepo
