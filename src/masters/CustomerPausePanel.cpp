#include "CustomerPausePanel.h"
#include "data/base/Clock.h"

#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/store/StoreErrors.h"
#include "ui/DateInput.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QCheckBox>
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

constexpr int kNoteWidth = 20;

QString pauseLine(const CustomerPause &p) {
    QString text = p.from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("～") +
                   (p.to.isValid() ? p.to.toString(QStringLiteral("yyyy/MM/dd"))
                                   : QStringLiteral("（終了日なし）"));
    if (!p.note.isEmpty())
        text += QStringLiteral("　") + p.note;
    return text;
}

QLabel *captionFor(const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

CustomerPausePanel::CustomerPausePanel(QWidget *parent)
    : QGroupBox(QStringLiteral("休止期間"), parent) {
    setObjectName(QStringLiteral("GB_Pauses"));
    LB_Pauses = new QListWidget(this);
    LB_Pauses->setObjectName(QStringLiteral("LB_Pauses"));
    LB_Pauses->setAccessibleName(QStringLiteral("休止期間の一覧"));
    LB_Pauses->setFixedHeight(64);
    DE_PauseFrom = new DateInput(this);
    DE_PauseFrom->setObjectName(QStringLiteral("DE_PauseFrom"));
    DE_PauseFrom->setAccessibleName(QStringLiteral("休止の開始日"));
    DE_PauseTo = new DateInput(this);
    DE_PauseTo->setObjectName(QStringLiteral("DE_PauseTo"));
    DE_PauseTo->setAccessibleName(QStringLiteral("休止の終了日"));
    for (QDateEdit *e : {DE_PauseFrom, DE_PauseTo}) {
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e->setCalendarPopup(true);
        e->setDateRange(QDate(2016, 1, 1), QDate(2099, 12, 31));
        e->setDate(currentDate());
    }
    CK_NoEnd = new QCheckBox(QStringLiteral("終了日なし"), this);
    CK_NoEnd->setObjectName(QStringLiteral("CK_NoEnd"));
    CK_NoEnd->setAccessibleName(CK_NoEnd->text());
    E_PauseNote = new QLineEdit(this);
    E_PauseNote->setObjectName(QStringLiteral("E_PauseNote"));
    E_PauseNote->setAccessibleName(QStringLiteral("休止期間の備考"));
    limitInput(E_PauseNote, kNoteWidth);
    B_PauseAdd = new QPushButton(QStringLiteral("休止期間の追加"), this);
    B_PauseAdd->setObjectName(QStringLiteral("B_PauseAdd"));
    B_PauseDelete = new QPushButton(QStringLiteral("休止期間の削除"), this);
    B_PauseDelete->setObjectName(QStringLiteral("B_PauseDelete"));
    for (QPushButton *b : {B_PauseAdd, B_PauseDelete}) {
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(LB_Pauses, 0, 0, 1, 3);
    grid->addWidget(captionFor(QStringLiteral("開始："), DE_PauseFrom), 1, 0);
    grid->addWidget(DE_PauseFrom, 1, 1, 1, 2);
    grid->addWidget(captionFor(QStringLiteral("終了："), DE_PauseTo), 2, 0);
    grid->addWidget(DE_PauseTo, 2, 1);
    grid->addWidget(CK_NoEnd, 2, 2);
    grid->addWidget(captionFor(QStringLiteral("備考："), E_PauseNote), 3, 0);
    grid->addWidget(E_PauseNote, 3, 1, 1, 2);
    grid->addWidget(B_PauseAdd, 4, 1);
    grid->addWidget(B_PauseDelete, 4, 2);

    connect(CK_NoEnd, &QCheckBox::toggled, DE_PauseTo, &QWidget::setDisabled);
    connect(B_PauseAdd, &QPushButton::clicked, this, &CustomerPausePanel::addClicked);
    connect(B_PauseDelete, &QPushButton::clicked, this, &CustomerPausePanel::deleteClicked);
    showCustomer(0);
}

void CustomerPausePanel::showCustomer(int cid) {
    m_cid = cid;
    setEnabled(cid > 0);
    setToolTip(cid > 0 ? QString() : QStringLiteral("休止期間は、顧客を登録してから入力できます"));
    reload();
}

void CustomerPausePanel::reload() {
    LB_Pauses->clear();
    m_ids.clear();
    if (m_cid <= 0 || !DM->FDConnection1.ensureOpen())
        return;
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral(
        "select pid, pfrom, pto, pnote from t_pause where cid = ? order by pfrom, pid"));
    q.addBindValue(m_cid);
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return;
    }
    while (q.next()) {
        m_ids << q.value(0).toInt();
        LB_Pauses->addItem(pauseLine({QDate::fromString(q.value(1).toString(), Qt::ISODate),
                                      QDate::fromString(q.value(2).toString(), Qt::ISODate),
                                      q.value(3).toString()}));
    }
    B_PauseDelete->setEnabled(!m_ids.isEmpty());
}

void CustomerPausePanel::addClicked() {
    const CustomerPause pause{DE_PauseFrom->date(),
                              CK_NoEnd->isChecked() ? QDate() : DE_PauseTo->date(),
                              E_PauseNote->text().trimmed()};
    const QString problem = pauseProblem(pause);
    if (!problem.isEmpty()) {
        MessageBox::warning(this, problem);
        return;
    }
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral("insert into t_pause (cid, pfrom, pto, pnote) values (?, ?, ?, ?)"));
    q.addBindValue(m_cid);
    q.addBindValue(pause.from.toString(Qt::ISODate));
    q.addBindValue(pause.to.isValid() ? QVariant(pause.to.toString(Qt::ISODate)) : QVariant());
    q.addBindValue(pause.note.isEmpty() ? QVariant() : QVariant(pause.note));
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return;
    }
    E_PauseNote->clear();
    reload();
}

void CustomerPausePanel::deleteClicked() {
    const int row = LB_Pauses->currentRow();
    if (row < 0 || row >= m_ids.size()) {
        MessageBox::warning(this, QStringLiteral("削除する休止期間を一覧で選んでください。"));
        return;
    }
    if (MessageBox::riskyQuestion(
            this,
            QStringLiteral("休止期間「%1」を削除しますか？").arg(LB_Pauses->item(row)->text()),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QSqlQuery q(DM->FDConnection1.database());
    q.prepare(QStringLiteral("delete from t_pause where pid = ?"));
    q.addBindValue(m_ids.at(row));
    if (!q.exec())
        reportError(describeStoreError(q.lastError()));
    reload();
}

} // namespace kepo
