#pragma once

#include <QString>

namespace kepo {

// One visit of a day: what the day's query reads, the board shows and
// changes, the history keeps, the change message lists and registering
// writes. A new field of a visit is added here, and then read by the day's
// query (readDayVisits), written by the save (BoardSaveDay) and, where the
// user edits it, shown and read by the visit dialog (TF_YoteiDlg).
struct Visit {
    int sid = 0; // the stored visit; 0 for a visit new to the day
    int cid = 0;
    QString cname1;
    QString cname2;
    int carid = 0;
    QString carname1;
    QString carname2;
    int nid = 0;
    QString nname1;
    QString nname2;
    int ss1 = 0;
    int ss2 = 0;
    int sss = 0;
    QString setc1;
    QString setc2;

    bool operator==(const Visit &) const = default;
};

} // namespace kepo
