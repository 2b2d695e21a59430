#pragma once
// Whether a bill's failure stands for every bill after it in a bill run, so
// that the run stops with one message instead of telling it once per bill:
// a cause that stops every write (a full disk, a shop that is read-only,
// damaged, out of reach or held by another writer past the lock wait), or a
// record that the run's choices give every bill (the customer, the
// department, the salesman, the biller, the sale style) deleted or disabled
// by another clerk since it was chosen.
#include "automation/Error.h"

namespace QelBusinessExchange {

bool stopsTheRun(const automation::ErrorState& failure);

}  // namespace QelBusinessExchange
