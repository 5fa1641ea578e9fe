#pragma once

#include "ReportRows.h"
#include "RouteSheet.h"
#include "data/records/CrewRoster.h"
#include "data/records/MonthResults.h"

#include <QDate>

// Reads the report queries of the data module into plain rows. Each reader
// opens its query afresh and closes it again, so every print reads the
// database as it is now (and the masking as it is now). A failing open has
// been told to the user by the dataset; the reader then returns false.
namespace kepo {

// Unflagged customers, in the store's order.
bool readCustomerRows(QList<CustomerRow> *customers);

// The customers with the weekly rows of each, read through the master-detail link.
bool readWeeklyRows(QList<CustomerRow> *customers, QList<WeekRow> *weekRows);

// The visits from `first` to `last`, both included, in date, start and
// duration order; names masked while masking is on.
bool readVisitRows(QDate first, QDate last, QList<VisitRow> *visits);

// The crew lines of each day and car from `first` to `last`
// (CrewRoster): registered crews, else the usual crew of a car that runs.
bool readCrewLines(QDate first, QDate last, QHash<QDate, CrewLines> *crews);

// Fills each visit's crew: who rides its car for the whole of it.
bool readVisitCrews(QDate first, QDate last, QList<VisitRow> *visits);

// The crew table (乗務表) of `first` to `last`: a car or 休 per person and day.
bool readCrewTable(QDate first, QDate last, CrewTable *table);

// The visits of `first` to `last` with their results (MonthResults), the
// names in full.
bool readResultRows(QDate first, QDate last, QList<ResultVisit> *visits);

// The route sheets of `day`: each car with visits that day, in car order,
// its crew, its visits in time order with the customer's card. Names and
// addresses are never masked here: the driver needs them.
bool readRouteCars(QDate day, QList<RouteCar> *cars);

// The vehicles in carid order.
bool readCarRows(QList<CarRow> *cars);

} // namespace kepo
