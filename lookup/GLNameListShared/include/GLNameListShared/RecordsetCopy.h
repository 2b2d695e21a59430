#pragma once
// Copies of recordsets that the name lists keep for themselves.
#include "automation/Object.h"

namespace glnamelist {

// A detached copy: the recordset saved into an "ADODB.Stream" (this layer's
// own format) and a new recordset opened from it without a connection.
// Nothing (no error) when the recordset cannot be copied.
automation::ObjectPtr copyRecordset(const automation::ObjectPtr& recordset);

// The recordset's Clone (its own cursor over the same rows), or Nothing
// when it has none.
automation::ObjectPtr cloneRecordset(const automation::ObjectPtr& recordset);

}  // namespace glnamelist
