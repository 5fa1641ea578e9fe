#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The rows the printed lists and the day chart read, as plain values: the
// layouts and the chart drawing take these, the data adapter fills them.
namespace kepo {

// A customer of the customer list and a master row of the weekly report.
struct CustomerRow {
    int cid = 0;
    QString cname1;
    QString cname2;
    QString ckana;
    QString cetc1;
    QString cetc2;
};

// A weekly pattern row of one customer.
struct WeekRow {
    int cid = 0;
    QString carname1;
    QString nname1;
    QString ws;   // start, such as 08時30分; empty when the row holds no hour
    QString wss;  // minutes, such as 45; empty when the row holds none
    QString w[7]; // "○" on active weekdays, Sunday first
    QString wetc1;
    QString rule; // the week rule ("隔週（2027/01/06から）"); empty for every week
};

// A visit of a date range with everything the lists and the chart show.
struct VisitRow {
    QString sdate; // yyyy/MM/dd
    QString wd;    // 2016/02/01(月)
    int cid = 0;
    QString cname1k; // names as printed: masked while masking is on
    QString cname2k;
    int carid = 0;
    QString carname1;
    QString carname2;
    QString nname1;
    QString nname2;
    int ss1 = 0;
    int ss2 = 0;
    int sss = 0;
    QString tm; // 09時05分
    QString ts; // 45分
    QString setc1;
    QString setc2;
    QString crew;   // who rides for the whole visit; filled for the lists that show it
    QString result; // the result's mark: 実, 清 or 中; empty without one
};

// The crew of each car on one day, in a line ("青木・伊藤～12:00"), by car.
using CrewLines = QHash<int, QString>;

// A lane title of the day chart: a vehicle in carid order.
struct CarRow {
    QString carname1;
    QString caretc1;
    int carid = 0;       // 0: the lane's number (cars listed 1, 2, 3, ...)
    bool unused = false; // 使用しない: its lane shows only on days it has visits
};

} // namespace kepo
