#pragma once

// Two questions callers ask of a recordset that a failed query may have left
// unset or closed.
//
//   auto rs = connection.execute(sql);
//   if (ado::hasRow(rs)) name = rs->fields()->item("FName")->value().toString();
//   ado::closeQuietly(rs);
//
// Neither raises for an unset or closed recordset; closeQuietly raises only
// what Recordset::close raises for an open one.

#include <memory>

#include "ado/Recordset.h"

namespace ado {

// True when the recordset is set, open and on a row.
inline bool hasRow(const std::shared_ptr<Recordset>& recordset) {
    return recordset && recordset->state() != 0 && !recordset->eof();
}

// Closes the recordset when it is set and open.
inline void closeQuietly(const std::shared_ptr<Recordset>& recordset) {
    if (recordset && recordset->state() != 0) recordset->close();
}

}  // namespace ado
