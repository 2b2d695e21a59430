#pragma once
// The file format of Recordset.Save: the fields with all their facts, then
// the rows with their pending state (and original values), so that a saved
// recordset opens again with the same values and can still be written back.
//
//   "RMRSET01" magic, u32 field count, fields, u64 row count, rows
//   field: name, type, definedSize, precision, scale, attributes, reading,
//          declaredType, baseCatalog, baseTable, baseColumn, key, identity
//   row:   status byte, values [, original values for modified/deleted rows]
//   value: kind byte (0 null, 1 integer, 2 real, 3 text, 4 blob) and payload
// Numbers are little-endian; texts and blobs are a u32 length and the bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "RowStore.h"

namespace ado {

// Rows in store order; `rows` limits them (a filtered recordset saves what it shows).
std::vector<uint8_t> saveRows(const RowStore& store, const std::vector<uint32_t>* rows);
// Raises error 3001 ("not a saved recordset") for anything else.
std::shared_ptr<RowStore> loadRows(std::span<const uint8_t> bytes);

}  // namespace ado
