#include "BoardVisit.h"

#include "TMyPanel.h"
#include "data/TDM.h"

namespace kepo {

VisitValues VisitValues::of(const TMyPanel &p) {
    return {p.tag(), p.sid,    p.cid,    p.cname1, p.cname2, p.carid, p.carname1, p.carname2,
            p.nid,   p.nname1, p.nname2, p.ss1,    p.ss2,    p.sss,   p.setc1,    p.setc2};
}

void VisitValues::applyTo(TMyPanel &p) const {
    p.setTag(tag);
    p.sid = sid;
    p.cid = cid;
    p.cname1 = cname1;
    p.cname2 = cname2;
    p.carid = carid;
    p.carname1 = carname1;
    p.carname2 = carname2;
    p.nid = nid;
    p.nname1 = nname1;
    p.nname2 = nname2;
    p.ss1 = ss1;
    p.ss2 = ss2;
    p.sss = sss;
    p.setc1 = setc1;
    p.setc2 = setc2;
    p.calchn();
}

bool readDayVisits(const QDate &date, QList<VisitValues> *visits) {
    Dataset *plan = DM->FDQ_Plan;
    if (plan->isOpen())
        plan->close();
    plan->setParam(QStringLiteral("sdate"), date);
    if (!plan->open())
        return false;
    visits->clear();
    int n = 0;
    for (plan->first(); !plan->eof(); plan->next(), ++n) {
        auto text = [plan](const char *f) { return plan->asString(QLatin1String(f)); };
        auto number = [plan](const char *f) { return plan->asInt(QLatin1String(f)); };
        visits->append({n, number("sid"), number("cid"), text("cname1"), text("cname2"),
                        number("carid"), text("carname1"), text("carname2"), number("nid"),
                        text("nname1"), text("nname2"), number("ss1"), number("ss2"), number("sss"),
                        text("setc1"), text("setc2")});
    }
    plan->close();
    return true;
}

} // namespace kepo
