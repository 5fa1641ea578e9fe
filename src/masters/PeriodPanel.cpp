/*
 * A reusable panel that lists the periods of one owner row, from a table described by PeriodRows,
 * and adds or deletes them in the store at once. showOwner sets the owner id and reloads. reload
 * fills the list and m_ids side by side, so list row n is the stored row whose key is m_ids[n].
 * The no-end checkbox and the kind combo exist only when PeriodRows asks for them. Every SQL
 * statement is built from its table and column names.
 */
#include "PeriodPanel.h"

#include "data/base/Clock.h"
#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/store/ColumnCatalogue.h"
#include "data/store/StoreErrors.h"
#include "ui/DateInput.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace kepo {

namespace {

QLabel *captionFor(const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QString day(const QDate &d) {
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

PeriodPanel::PeriodPanel(PeriodRows rows, QWidget *parent)
    : QGroupBox(rows.title, parent), noEnd(nullptr), kindCombo(nullptr), m_rows(std::move(rows)) {
    const QString &n = m_rows.name;
    // Object names derive from name: with Pause, the panel is GB_Pauses, the list LB_Pauses and
    // the edits DE_PauseFrom and DE_PauseTo.
    setObjectName(QStringLiteral("GB_%1s").arg(n));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("LB_%1s").arg(n));
    list->setAccessibleName(m_rows.title + QStringLiteral("の一覧"));
    list->setFixedHeight(64);
    fromEdit = new DateInput(this);
    fromEdit->setObjectName(QStringLiteral("DE_%1From").arg(n));
    fromEdit->setAccessibleName(columnCaption(m_rows.fromColumn));
    toEdit = new DateInput(this);
    toEdit->setObjectName(QStringLiteral("DE_%1To").arg(n));
    toEdit->setAccessibleName(columnCaption(m_rows.toColumn));
    for (QDateEdit *e : {fromEdit, toEdit}) {
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e->setCalendarPopup(true);
        e->setDateRange(QDate(2016, 1, 1), QDate(2099, 12, 31));
        e->setDate(currentDate());
    }
    if (m_rows.openEnd) {
        noEnd = new QCheckBox(QStringLiteral("終了日なし"), this);
        noEnd->setObjectName(QStringLiteral("CK_NoEnd"));
        noEnd->setAccessibleName(noEnd->text());
        // Ticking the box disables the end edit; addClicked then stores no end, whatever the edit
        // shows.
        connect(noEnd, &QCheckBox::toggled, toEdit, &QWidget::setDisabled);
    }
    if (!m_rows.kindColumn.isEmpty()) {
        kindCombo = new QComboBox(this);
        kindCombo->setObjectName(QStringLiteral("CB_%1Kind").arg(n));
        kindCombo->addItems(m_rows.kindNames);
    }
    noteEdit = new QLineEdit(this);
    noteEdit->setObjectName(QStringLiteral("E_%1Note").arg(n));
    noteEdit->setAccessibleName(m_rows.title + QStringLiteral("の備考"));
    limitInput(noteEdit, m_rows.noteWidth);
    addButton = new QPushButton(m_rows.title + QStringLiteral("の追加"), this);
    addButton->setObjectName(QStringLiteral("B_%1Add").arg(n));
    deleteButton = new QPushButton(m_rows.title + QStringLiteral("の削除"), this);
    deleteButton->setObjectName(QStringLiteral("B_%1Delete").arg(n));
    for (QPushButton *b : {addButton, deleteButton}) {
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // row counts grid rows as they are added, so the kind row exists only with a kind column, and
    // the rows below move up without it.
    int row = 0;
    grid->addWidget(list, row++, 0, 1, 3);
    grid->addWidget(captionFor(QStringLiteral("開始："), fromEdit), row, 0);
    grid->addWidget(fromEdit, row++, 1, 1, 2);
    grid->addWidget(captionFor(QStringLiteral("終了："), toEdit), row, 0);
    // Without the checkbox, the end edit spans both columns.
    grid->addWidget(toEdit, row, 1, 1, noEnd ? 1 : 2);
    if (noEnd)
        grid->addWidget(noEnd, row, 2);
    ++row;
    if (kindCombo) {
        QLabel *caption = captionFor(QStringLiteral("種類："), kindCombo);
        kindCombo->setAccessibleName(columnCaption(m_rows.kindColumn));
        grid->addWidget(caption, row, 0);
        grid->addWidget(kindCombo, row++, 1, 1, 2);
    }
    grid->addWidget(captionFor(QStringLiteral("備考："), noteEdit), row, 0);
    grid->addWidget(noteEdit, row++, 1, 1, 2);
    grid->addWidget(addButton, row, 1);
    grid->addWidget(deleteButton, row, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(addButton, &QPushButton::clicked, this, &PeriodPanel::addClicked);
    connect(deleteButton, &QPushButton::clicked, this, &PeriodPanel::deleteClicked);
    // Starts with no owner: disabled, empty, with ownerMissing as the tooltip.
    showOwner(0);
}

// Any id of 0 or below disables the whole panel and shows ownerMissing; reload then leaves the
// list empty.
void PeriodPanel::showOwner(int id) {
    m_owner = id;
    setEnabled(id > 0);
    setToolTip(id > 0 ? QString() : m_rows.ownerMissing);
    reload();
}

void PeriodPanel::reload() {
    // The list, ids and delete button are cleared first, so with no owner, a closed store or a
    // failed query the panel shows nothing to delete.
    list->clear();
    m_ids.clear();
    deleteButton->setEnabled(false);
    if (m_owner <= 0 || !DM->FDConnection1.ensureOpen())
        return;
    QSqlQuery q(DM->FDConnection1.database());
    // Columns come back as key, from, to, note, kind; without a kind column, a literal null keeps
    // index 4 present and null. Rows are ordered by start, then by key.
    q.prepare(QStringLiteral("select %1, %2, %3, %4, %5 from %6 where %7 = ? order by %2, %1")
                  .arg(m_rows.keyColumn, m_rows.fromColumn, m_rows.toColumn, m_rows.noteColumn,
                       m_rows.kindColumn.isEmpty() ? QStringLiteral("null") : m_rows.kindColumn,
                       m_rows.table, m_rows.ownerColumn));
    q.addBindValue(m_owner);
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return;
    }
    while (q.next()) {
        m_ids << q.value(0).toInt();
        // A NULL or unreadable end gives an invalid date and is shown as （終了日なし）.
        const QDate to = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        QString text = day(QDate::fromString(q.value(1).toString(), Qt::ISODate)) +
                       QStringLiteral("～") +
                       (to.isValid() ? day(to) : QStringLiteral("（終了日なし）"));
        if (!q.value(4).isNull())
            text += QStringLiteral("　") + m_rows.kindNames.value(q.value(4).toInt());
        if (!q.value(3).toString().isEmpty())
            text += QStringLiteral("　") + q.value(3).toString();
        list->addItem(text);
    }
    deleteButton->setEnabled(!m_ids.isEmpty());
}

void PeriodPanel::addClicked() {
    const QDate from = fromEdit->date();
    // An invalid end stands for no end and is stored as NULL.
    const QDate to = noEnd && noEnd->isChecked() ? QDate() : toEdit->date();
    const QString problem = m_rows.problem ? m_rows.problem(from, to) : QString();
    if (!problem.isEmpty()) {
        MessageBox::warning(this, problem);
        return;
    }
    const QString note = noteEdit->text().trimmed();
    // The bind values below follow this column order: owner, from, to, note, then kind when there
    // is a kind combo.
    QStringList columns = {m_rows.ownerColumn, m_rows.fromColumn, m_rows.toColumn,
                           m_rows.noteColumn};
    if (kindCombo)
        columns << m_rows.kindColumn;
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(m_rows.table, columns.join(u", "),
                       QStringList(columns.size(), QStringLiteral("?")).join(u", ")));
    q.addBindValue(m_owner);
    q.addBindValue(from.toString(Qt::ISODate));
    q.addBindValue(to.isValid() ? QVariant(to.toString(Qt::ISODate)) : QVariant());
    q.addBindValue(note.isEmpty() ? QVariant() : QVariant(note));
    if (kindCombo)
        q.addBindValue(qMax(0, kindCombo->currentIndex()));
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return;
    }
    // The note is cleared only after a successful insert, so a refused one keeps what was typed;
    // the dates stay for the next entry.
    noteEdit->clear();
    reload();
}

void PeriodPanel::deleteClicked() {
    const int row = list->currentRow();
    // The list row indexes m_ids, which reload filled in the same order.
    if (row < 0 || row >= m_ids.size()) {
        MessageBox::warning(this,
                            QStringLiteral("削除する%1を一覧で選んでください。").arg(m_rows.title));
        return;
    }
    if (MessageBox::riskyQuestion(
            this,
            QStringLiteral("%1「%2」を削除しますか？").arg(m_rows.title, list->item(row)->text()),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral("delete from %1 where %2 = ?").arg(m_rows.table, m_rows.keyColumn));
    q.addBindValue(m_ids.at(row));
    if (!q.exec())
        reportError(describeStoreError(q.lastError()));
    // The list is read again even after a failed delete, so it shows what the store holds.
    reload();
}

} // namespace kepo
