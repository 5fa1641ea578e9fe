#pragma once

#include "ReportModel.h"

#include <QDate>
#include <QList>
#include <QString>

// "車両別訪問表": what a car's team needs at each door, one car after the
// other, each car on pages of its own under a heading of the date, the car
// and its crew that every page of the car repeats. Each visit shows its
// time, the customer's full name and address (always, whatever the masking:
// the driver needs them), phone, parking, where the bath stands and how it
// is carried in, water in and out, and the precautions. A long text is
// wrapped whole, never cut; a visit never breaks across pages.
namespace kepo {

struct RouteStop {
    QString time; // "09:30～10:15"
    QString name;
    QString address;
    QString phone;
    QString parking;
    QString bathSetup;
    QString water;
    QString precautions;
    QString travel; // the estimate from the stop before, such as "移動 約20分（見積もり）"
};

struct RouteCar {
    QString carName;
    QString crew; // "青木・伊藤～12:00"
    QList<RouteStop> stops;
    int carid = 0;
};

ReportDocument buildRouteSheets(const QDate &day, const QList<RouteCar> &cars);

} // namespace kepo
