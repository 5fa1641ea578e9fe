#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kepo {

class TMyPanel;

// The values of one visit on the day board, apart from its panel: what a
// panel is built from when a day is read, and what the board's history keeps
// to put a visit back as it was.
struct VisitValues {
    int tag = 0;
    int sid = 0;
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

    static VisitValues of(const TMyPanel &panel);
    // Copies the values into the panel and lays it out (calchn), which marks
    // the overlaps again.
    void applyTo(TMyPanel &panel) const;

    bool operator==(const VisitValues &) const = default;
};

// The visits of `date` as the board shows them (the day's query), each
// tagged with its row's position. False when the store could not be read
// (already reported).
bool readDayVisits(const QDate &date, QList<VisitValues> *visits);

} // namespace kepo
