#pragma once

#include <QString>

namespace kepo {

class TDM;

// The question asked before a customer row is removed outright. Removing it
// leaves the customer's weekly rows and visits in their tables, where no
// window shows them any more; the question says how many there are and
// points to the deletion flag, which retires a customer and keeps them.
QString customerDeleteQuestion(TDM *dm, int cid);

} // namespace kepo
