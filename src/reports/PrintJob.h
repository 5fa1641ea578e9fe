#pragma once

#include "ReportModel.h"

#include <QString>

class QPrinter;

// Printing a report on a printer queue so that the user learns when the
// print system did not take it: the queue is asked before the job is sent
// (refusing, unknown, no server) and after (a new job must be there, or the
// queue is asked again why not).
namespace kepo {

// Prints every page (or the chosen range) on a set-up printer. False with
// a message for the user naming the printer and saying that nothing was
// printed.
bool printReport(const ReportDocument &doc, QPrinter &printer, QString *error);

// What "print" tells the user when there is no default printer: that the
// print server does not answer, when that is why.
QString noDefaultPrinterMessage();

} // namespace kepo
