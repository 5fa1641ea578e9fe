/*
 * Reads the day's visits through the shared dataset DM->FDQ_Plan. It reopens the dataset with the
 * date as its parameter and copies each row, field by field, into a Visit.
 */
#include "BoardVisit.h"

#include "data/TDM.h"

namespace kepo {

bool readDayVisits(const QDate &date, QList<Visit> *visits) {
    Dataset *plan = DM->FDQ_Plan;
    // The dataset is closed first so that the new sdate parameter takes effect when it opens
    // again.
    if (plan->isOpen())
        plan->close();
    plan->setParam(QStringLiteral("sdate"), date);
    if (!plan->open())
        return false;
    // The list is cleared only after the open succeeds, so a failed read leaves the caller's
    // visits untouched.
    visits->clear();
    for (plan->first(); !plan->eof(); plan->next()) {
        auto text = [plan](const char *f) { return plan->asString(QLatin1String(f)); };
        auto number = [plan](const char *f) { return plan->asInt(QLatin1String(f)); };
        visits->append({number("sid"), number("cid"), text("cname1"), text("cname2"),
                        number("carid"), text("carname1"), text("carname2"), number("nid"),
                        text("nname1"), text("nname2"), number("ss1"), number("ss2"), number("sss"),
                        text("setc1"), text("setc2")});
    }
    plan->close();
    return true;
}

} // namespace kepo
