#pragma once

#include "ReportModel.h"
#include "data/records/CrewRoster.h"

// "乗務表": a person per row, a day per column (at most a month), each cell
// the car the person rides that day or 休; A4 landscape, the title, the
// range and the day heads on every page.
namespace kepo {

ReportDocument buildCrewTable(const CrewTable &table);

} // namespace kepo
