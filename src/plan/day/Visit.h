#pragma once

#include <QString>

namespace kepo {

// One visit of a day: what the day's query reads, the board shows and
// changes, the history keeps, the change message lists and registering
// writes. A new field of a visit is added here, and then read by the day's
// query (readDayVisits), written by the save (BoardSaveDay) and, where the
// user edits it, shown and read by the visit dialog (TF_YoteiDlg).
//
// Besides the plan, a visit carries what happened (its result: state, kind
// of bath, who went, the times it took place, why it was cancelled, a note)
// and the month's expansion's mark (the weekly row and the date it was made
// from and for, and whether it was changed by hand since). The board moves
// and edits the plan; the result and the mark go along with the visit's key.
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

    // The result (t_s.sstate ... srnote; the codes' names in CodeNames).
    int sstate = 0;   // 0 未入力, 1 実施, 2 中止
    int sbath = 0;    // 0 全身浴, 1 部分浴・清拭
    int steam = 0;    // 0 看護職員＋介護職員, 1 介護職員のみ
    int srfrom = -1;  // minutes since midnight; -1 none
    int srto = -1;    // minutes since midnight; -1 none
    int scancel = -1; // the reason of a 中止; -1 none
    QString scnote;   // the text of the reason その他
    QString srnote;   // the result's note
    // The expansion's mark: 0 and empty for a visit added by hand.
    int swid = 0;
    QString swdate; // 'yyyy-mm-dd'
    bool shand = false;

    bool hasResult() const { return sstate != 0; }
    bool madeByExpansion() const { return swid != 0; }
    // The same visit as a new one of the plan: no key, no result, no mark
    // (the copy of the week before).
    Visit asNewPlan() const {
        Visit v;
        v.cid = cid;
        v.cname1 = cname1;
        v.cname2 = cname2;
        v.carid = carid;
        v.carname1 = carname1;
        v.carname2 = carname2;
        v.nid = nid;
        v.nname1 = nname1;
        v.nname2 = nname2;
        v.ss1 = ss1;
        v.ss2 = ss2;
        v.sss = sss;
        v.setc1 = setc1;
        v.setc2 = setc2;
        return v;
    }

    bool operator==(const Visit &) const = default;
};

} // namespace kepo
