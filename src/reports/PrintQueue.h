#pragma once

#include <QString>

// What the print system says of a printer queue, asked before a job is
// sent and after it, so that a job the system refuses is never lost without
// a word. Qt hands a finished job to the print system without telling
// whether it was taken; the print system (CUPS) is asked directly.
namespace kepo {

struct QueueState {
    enum Kind {
        Accepting,   // takes jobs (even when paused: they wait in the queue)
        Rejecting,   // the queue refuses new jobs
        NoSuchQueue, // the print server does not know the printer
        ServerDown,  // no print server answers
        Unknown,     // the system cannot be asked here
    };
    Kind kind = Unknown;
    QString reason; // the print server's own words, when it gave any
};

// Whether a print server answers at all.
bool printServerAnswers();

// The state of the queue `printer` (a name as QPrinter gives it).
QueueState queueState(const QString &printer);

// The newest job the queue holds or has finished, 0 when it has none,
// -1 when it cannot be asked.
int newestJob(const QString &printer);

// The sentence the user reads when `printer` cannot take the job; empty
// when the queue takes jobs or its state is unknown.
QString refusalMessage(const QString &printer, const QueueState &state);

} // namespace kepo
