/*
 * Shows a dataset's rows as a scrolling stack of identical panels, built once by a caller-supplied
 * Builder and reused as the list scrolls. Each RecordPanel binds its controls to fields of
 * whichever row it shows. It reads through rowValue, and writes through makeCurrent followed by
 * setValue, so editing a panel first moves the dataset's current row to it. RecordPanelList keeps
 * m_top, the first row in view, in step with its scroll bar and with the dataset's current row,
 * and showRows reassigns rows to panels.
 */
#include "RecordPanelList.h"

#include "BoundControls.h"
#include "TextInput.h"

#include "data/records/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace kepo {

// --- RecordPanel -------------------------------------------------------------

RecordPanel::RecordPanel(RecordPanelList *list, Dataset *dataset, QWidget *parent)
    : QFrame(parent), m_list(list), m_dataset(dataset) {
    setObjectName(QStringLiteral("RecordPanel"));
    setProperty("current", false);
}

bool RecordPanel::isCurrent() const {
    // A panel with no row (-1) is never current, even when recNo is also -1.
    return m_row >= 0 && m_row == m_dataset->recNo();
}

QVariant RecordPanel::rowValue(const QString &field) const {
    return m_dataset->valueAt(m_row, field);
}

void RecordPanel::watch(QWidget *w) {
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool RecordPanel::makeCurrent() {
    if (m_row < 0)
        return false;
    if (m_dataset->recNo() == m_row)
        return true;
    // Skips setRecNo when the row is already current; otherwise the result is whatever setRecNo
    // reports.
    return m_dataset->setRecNo(m_row);
}

BoundRow RecordPanel::boundRow(const QString &field) {
    // Reads go straight to the panel's row without moving the cursor. setValue takes no row, so a
    // write first makes this panel's row current.
    return {[this, field] { return rowValue(field); },
            [this, field](const QVariant &value) {
                // The panel showing its row is no input into it.
                return m_showing || (makeCurrent() && m_dataset->setValue(field, value));
            }};
}

bool RecordPanel::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A refused move (the row left could not be saved) keeps the click
        // from reaching a control of another row.
        if (!makeCurrent())
            return true;
        break;
    case QEvent::FocusIn:
        // Focus arriving by Tab also moves the dataset to this row; a refused move leaves focus
        // where it landed.
        makeCurrent();
        break;
    case QEvent::Wheel:
        // The wheel scrolls the list; it never changes a combo's value.
        m_list->wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void RecordPanel::mousePressEvent(QMouseEvent *event) {
    makeCurrent();
    QFrame::mousePressEvent(event);
}

void RecordPanel::setRow(int row) {
    m_row = row;
    // A row of -1 hides the panel. Enabled state and tool tip are reset because showEmpty may have
    // disabled the panel.
    setVisible(row >= 0);
    setEnabled(true);
    setToolTip(QString());
    const bool current = isCurrent();
    if (property("current").toBool() != current) {
        setProperty("current", current);
        // Re-polishing makes the #RecordPanel[current="true"] style rule follow the changed
        // property.
        style()->unpolish(this);
        style()->polish(this);
    }
    showAll();
}

void RecordPanel::showEmpty(const QString &why) {
    m_row = -1;
    // m_showing is set around show(), so the controls' change signals are not written back as
    // input.
    m_showing = true;
    for (const Binding &b : std::as_const(m_bindings))
        b.show(); // no row: every control shows nothing
    m_showing = false;
    setEnabled(false);
    setToolTip(why);
    setVisible(true);
}

void RecordPanel::showAll() {
    if (m_row < 0)
        return;
    m_showing = true;
    for (const Binding &b : std::as_const(m_bindings))
        b.show();
    m_showing = false;
}

void RecordPanel::showField(const QString &field) {
    if (m_row < 0)
        return;
    m_showing = true;
    // Field names compare case-insensitively, so "Name" matches a binding to "NAME".
    for (const Binding &b : std::as_const(m_bindings))
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            b.show();
    m_showing = false;
}

void RecordPanel::bindEdit(QLineEdit *edit, const QString &field) {
    const FieldDef *def = m_dataset->fieldDef(field);
    limitInput(edit, def ? def->size : 0);
    m_bindings.append({edit, field, bindTextControl(edit, boundRow(field))});
    watch(edit);
}

void RecordPanel::bindCheck(QCheckBox *check, const QString &field) {
    m_bindings.append({check, field, bindCheckControl(check, boundRow(field))});
    watch(check);
}

void RecordPanel::bindCombo(QComboBox *combo, const QString &field) {
    m_bindings.append({combo, field, bindComboControl(combo, boundRow(field))});
    watch(combo);
}

void RecordPanel::bindDate(QDateEdit *edit, const QString &field) {
    m_bindings.append({edit, field, bindDateControl(edit, boundRow(field))});
    watch(edit);
}

// --- RecordPanelList ------------------------------------------------------------

RecordPanelList::RecordPanelList(Dataset *dataset, const QSize &panelSize, Builder build,
                                 int panelCount, QWidget *parent)
    : QWidget(parent), m_dataset(dataset), m_panelSize(panelSize), m_build(std::move(build)),
      m_scroll(new QScrollBar(Qt::Vertical, this)) {
    setStyleSheet(
        QStringLiteral("#RecordPanel { border: 1px solid #b7aad3; background-color: #f3f0f9; }"
                       "#RecordPanel[current=\"true\"] { border: 2px solid #6c58a6; "
                       "background-color: #fffbea; }"));
    m_scroll->setAccessibleName(QStringLiteral("スクロール"));
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        m_top = v;
        showRows();
    });
    connect(dataset, &Dataset::rowsReset, this, [this] {
        updateRange();
        followCurrent();
    });
    connect(dataset, &Dataset::currentChanged, this, &RecordPanelList::followCurrent);
    connect(dataset, &Dataset::valueChanged, this, [this](const QString &field) {
        if (RecordPanel *p = panelForRow(m_dataset->recNo()))
            p->showField(field);
    });
    setPanelCount(panelCount);
}

RecordPanel *RecordPanelList::addPanel() {
    auto *p = new RecordPanel(this, m_dataset, this);
    p->setFixedSize(m_panelSize);
    m_build(p);
    // Panels added later get the combo items already set on the others, so every panel offers the
    // same choices.
    for (auto it = m_comboItems.cbegin(); it != m_comboItems.cend(); ++it)
        fillCombo(p, it.key(), it.value());
    m_panels.append(p);
    return p;
}

void RecordPanelList::setPanelCount(int count) {
    // At least one panel. Panels are never removed; those past m_visible are given row -1 by
    // showRows and stay hidden.
    count = qMax(1, count);
    while (m_panels.size() < count)
        addPanel();
    m_visible = count;
    placePanels();
    updateRange();
    followCurrent();
    updateGeometry();
}

RecordPanel *RecordPanelList::panelForRow(int row) const {
    // Only rows that exist and are in view have a panel: with m_top 10 and 5 visible, rows 10 to
    // 14.
    if (row < m_top || row >= m_top + m_visible || row >= m_dataset->recordCount())
        return nullptr;
    return m_panels.value(row - m_top);
}

void RecordPanelList::scrollToTop(int row) {
    m_scroll->setValue(row);
}

void RecordPanelList::fillCombo(RecordPanel *panel, const QString &objectName,
                                const ComboItems &items) {
    auto *combo = panel->findChild<QComboBox *>(objectName);
    if (!combo)
        return;
    combo->clear();
    for (int i = 0; i < items.texts.size(); ++i)
        combo->addItem(items.texts.at(i), items.values.value(i));
}

void RecordPanelList::setComboItems(const QString &objectName, const QStringList &texts,
                                    const QVariantList &values) {
    const ComboItems items{texts, values};
    m_comboItems.insert(objectName, items);
    for (RecordPanel *p : std::as_const(m_panels))
        fillCombo(p, objectName, items);
}

bool RecordPanelList::setComboItems(const QString &objectName, Dataset *source,
                                    const QString &textField, const QString &valueField,
                                    int limit) {
    QStringList texts;
    QVariantList values;
    // Closed and reopened so the items reflect the source's current rows; a failed open leaves the
    // combos as they were. A negative limit reads every row, and values are read as integers.
    source->close();
    if (!source->open())
        return false;
    for (source->first(); !source->eof() && (limit < 0 || texts.size() < limit); source->next()) {
        texts << source->asString(textField);
        values << source->asInt(valueField);
    }
    source->close();
    setComboItems(objectName, texts, values);
    return true;
}

QSize RecordPanelList::sizeHint() const {
    return {m_panelSize.width() + m_scroll->sizeHint().width(), m_panelSize.height() * m_visible};
}

void RecordPanelList::placePanels() {
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels.at(i)->move(0, i * m_panelSize.height());
    // The scroll bar sits to the right of the panels and spans at least the height of the visible
    // panels.
    m_scroll->setGeometry(m_panelSize.width(), 0, m_scroll->sizeHint().width(),
                          qMax(height(), m_panelSize.height() * m_visible));
}

void RecordPanelList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void RecordPanelList::updateRange() {
    // The last top row still leaves a full page: 12 rows with 5 visible give a range of 0 to 7.
    // Fewer rows than panels give 0.
    const int last = qMax(0, m_dataset->recordCount() - m_visible);
    // Signals are blocked so that adjusting the range does not call showRows midway; both callers
    // follow with followCurrent, which redraws.
    QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, last);
    m_scroll->setPageStep(m_visible);
    m_top = qBound(0, m_top, last);
    m_scroll->setValue(m_top);
}

void RecordPanelList::followCurrent() {
    const int row = m_dataset->recNo();
    int top = m_top;
    // Scrolls only as far as needed. Current row 20 with top 10 and 5 visible gives top 16, which
    // puts the row on the last panel.
    if (row >= 0 && row < top)
        top = row;
    else if (row >= top + m_visible)
        top = row - m_visible + 1;
    top = qBound(0, top, m_scroll->maximum());
    m_top = top;
    {
        QSignalBlocker block(m_scroll);
        // Blocked so that valueChanged does not trigger a second showRows; showRows is called once
        // below.
        m_scroll->setValue(top);
    }
    showRows();
}

void RecordPanelList::showRows() {
    const int count = m_dataset->recordCount();
    for (int i = 0; i < m_panels.size(); ++i) {
        const int row = m_top + i;
        m_panels.at(i)->setRow(i < m_visible && row < count ? row : -1);
    }
    // With no row the first panel stays in view, disabled, saying why: a
    // row of this list cannot stand on its own, so input needs one first.
    if (count == 0 && m_dataset->isOpen() && !m_panels.isEmpty())
        m_panels.first()->showEmpty(m_noRowHint);
}

void RecordPanelList::setNoRowHint(const QString &why) {
    m_noRowHint = why;
    showRows();
}

void RecordPanelList::scrollBy(int rows) {
    m_scroll->setValue(m_scroll->value() + rows);
}

void RecordPanelList::wheelEvent(QWheelEvent *event) {
    // angleDelta is in eighths of a degree and one notch is 120, so one notch scrolls one row, and
    // smaller touchpad deltas are dropped. A positive delta (wheel up) scrolls toward earlier
    // rows.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scrollBy(-steps);
    event->accept();
}

} // namespace kepo
