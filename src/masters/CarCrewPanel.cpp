/*
 * Lists the staff for one car as check boxes, checked where a tm_carcrew row links the person to
 * the car, and writes each change back as one insert or delete. showCar sets the car and reloads
 * the list. reload fills the list with m_loading set, so itemChanged ignores the signals the
 * filling causes. itemChanged stores a single change and reloads, so the list matches the table.
 */
#include "CarCrewPanel.h"

#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/store/CodeNames.h"
#include "data/store/StoreErrors.h"

#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kepo {

CarCrewPanel::CarCrewPanel(QWidget *parent) : QGroupBox(QStringLiteral("既定の乗務員"), parent) {
    setObjectName(QStringLiteral("GB_CarCrew"));
    setToolTip(QStringLiteral("乗務員が決まっていない日に、この車両に乗る人です"));
    LB_Crew = new QListWidget(this);
    LB_Crew->setObjectName(QStringLiteral("LB_Crew"));
    LB_Crew->setAccessibleName(QStringLiteral("既定の乗務員"));
    LB_Crew->setAccessibleDescription(
        QStringLiteral("スペースキーで、その人をこの車両の既定の乗務員にするかを切り替えます"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->addWidget(LB_Crew);
    connect(LB_Crew, &QListWidget::itemChanged, this, &CarCrewPanel::itemChanged);
    // With car 0, the panel starts disabled and empty.
    showCar(0);
}

void CarCrewPanel::showCar(int carid) {
    m_carid = carid;
    // A car id of 0 or less disables the panel and clears the list.
    setEnabled(carid > 0);
    reload();
}

void CarCrewPanel::reload() {
    m_loading = true;
    LB_Crew->clear();
    if (m_carid > 0 && DM->FDConnection1.ensureOpen()) {
        QSqlQuery q(DM->FDConnection1.database());
        // The subquery counts this car's links for each person. Rows are sorted by kana with the
        // ja collation, empty kana first, then by stid when the kana are equal.
        q.prepare(QStringLiteral(
            "select s.stid, s.stname, s.stjob, s.stactive, "
            "(select count(*) from tm_carcrew c where c.carid = ? and c.stid = s.stid) as usual "
            "from t_staff s order by s.stkana COLLATE ja NULLS FIRST, s.stid"));
        q.addBindValue(m_carid);
        if (!q.exec()) {
            reportError(describeStoreError(q.lastError()));
        } else {
            while (q.next()) {
                const bool usual = q.value(4).toInt() > 0;
                const bool active = q.value(3).toInt() != 0;
                // People not in service are hidden unless linked to this car; linked ones stay,
                // marked 在籍でない, so they can still be unchecked.
                if (!active && !usual)
                    continue;
                QString text = QStringLiteral("%1（%2）")
                                   .arg(q.value(1).toString(), staffJobName(q.value(2).toInt()));
                if (!active)
                    text += QStringLiteral("　在籍でない");
                auto *item = new QListWidgetItem(text, LB_Crew);
                // The stid is kept in UserRole for itemChanged to bind.
                item->setData(Qt::UserRole, q.value(0).toInt());
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(usual ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    m_loading = false;
}

void CarCrewPanel::itemChanged(QListWidgetItem *item) {
    // Changes made while filling the list, or made with no car shown, are not written.
    if (m_loading || m_carid <= 0)
        return;
    QSqlQuery q(DM->FDConnection1.database());
    if (item->checkState() == Qt::Checked)
        q.prepare(QStringLiteral("insert into tm_carcrew (carid, stid) values (?, ?)"));
    else
        q.prepare(QStringLiteral("delete from tm_carcrew where carid = ? and stid = ?"));
    q.addBindValue(m_carid);
    q.addBindValue(item->data(Qt::UserRole).toInt());
    // A failed statement is reported, and the reload below then undoes the check change on screen.
    if (!q.exec())
        reportError(describeStoreError(q.lastError()));
    // The list shows what is stored, whatever happened.
    reload();
}

} // namespace kepo
