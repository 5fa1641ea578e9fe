/*
 * Builds a bar of record buttons over a dataset from one fixed table, keeping only the buttons
 * whose flags were passed. A click runs the matching dataset action, and the button states are
 * then recomputed. The dataset's state, current-row, reset and value signals recompute them too,
 * so the bar also follows changes made elsewhere.
 */
#include "DBNavigator.h"

#include "MessageBox.h"

#include "data/records/Dataset.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kepo {

namespace {
struct ButtonInfo {
    DBNavigator::Button button;
    const char *glyph;
    const char *name;
};
// The table's order sets the buttons' left-to-right order, whatever order the flags were given in;
// each name is both the tool tip and the accessible name.
const ButtonInfo kButtons[] = {
    {DBNavigator::First, "|◀", "先頭"},       {DBNavigator::Prior, "◀", "前へ"},
    {DBNavigator::Next, "▶", "次へ"},         {DBNavigator::Last, "▶|", "最後"},
    {DBNavigator::Insert, "＋", "追加"},      {DBNavigator::Delete, "－", "削除"},
    {DBNavigator::Edit, "▲", "編集"},         {DBNavigator::Post, "✓", "登録"},
    {DBNavigator::Cancel, "✕", "キャンセル"},
};
} // namespace

DBNavigator::DBNavigator(Dataset *dataset, Buttons buttons, QWidget *parent)
    : QWidget(parent), m_dataset(dataset) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonInfo &s : kButtons) {
        // A button not asked for is never created and never enters m_buttons, so button() returns
        // null for it and updateButtons skips it.
        if (!(buttons & s.button))
            continue;
        auto *b = new QPushButton(QString::fromUtf8(s.glyph), this);
        b->setToolTip(QString::fromUtf8(s.name));
        b->setAccessibleName(QString::fromUtf8(s.name));
        b->setFixedSize(30, 24);
        b->setFocusPolicy(Qt::TabFocus);
        const Button which = s.button;
        connect(b, &QPushButton::clicked, this, [this, which] { run(which); });
        layout->addWidget(b);
        m_buttons.insert(s.button, b);
    }
    // The stretch keeps the buttons packed at the left edge.
    layout->addStretch();
    connect(dataset, &Dataset::stateChanged, this, &DBNavigator::updateButtons);
    connect(dataset, &Dataset::currentChanged, this, &DBNavigator::updateButtons);
    connect(dataset, &Dataset::rowsReset, this, &DBNavigator::updateButtons);
    connect(dataset, &Dataset::valueChanged, this, &DBNavigator::updateButtons);
    updateButtons();
}

void DBNavigator::run(Button b) {
    switch (b) {
    case First:
        m_dataset->first();
        break;
    case Prior:
        m_dataset->prior();
        break;
    case Next:
        m_dataset->next();
        break;
    case Last:
        m_dataset->last();
        break;
    case Insert:
        m_dataset->append();
        break;
    case Edit:
        m_dataset->edit();
        break;
    case Post:
        m_dataset->post();
        break;
    case Cancel:
        m_dataset->cancel();
        break;
    case Delete:
        // Only an explicit Ok deletes; Cancel or closing the box keeps the row.
        if (MessageBox::riskyQuestion(this, QStringLiteral("レコードを削除しますか？"),
                                      QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
            m_dataset->deleteRecord();
        break;
    }
    // Recomputed here as well, even when the action emitted no dataset signal.
    updateButtons();
}

void DBNavigator::updateButtons() {
    const bool open = m_dataset->isOpen();
    const bool editing = m_dataset->isEditing();
    // A row of -1 means no current row. With 5 records, row 4 disables Next and Last, and row 0
    // disables First and Prior; with row -1, all four movement buttons are disabled.
    const int row = m_dataset->recNo();
    const int count = m_dataset->recordCount();
    auto set = [this](Button b, bool on) {
        if (QPushButton *btn = m_buttons.value(b))
            btn->setEnabled(on);
    };
    set(First, open && row > 0);
    set(Prior, open && row > 0);
    set(Next, open && row >= 0 && row < count - 1);
    set(Last, open && row >= 0 && row < count - 1);
    set(Insert, open);
    set(Delete, open && row >= 0);
    set(Edit, open && row >= 0 && !editing);
    set(Post, editing);
    set(Cancel, editing);
}

} // namespace kepo
