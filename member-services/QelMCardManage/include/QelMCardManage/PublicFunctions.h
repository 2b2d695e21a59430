#pragma once
// Small helpers of the member-card libraries (the system's module
// modPublicFunctions): byte trim, machine identity, next number and the two
// query wrappers over MCMaintain.ExecQuery.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace ado {
class Recordset;
}

namespace QelMCardManage {

// The text cut to `limit` bytes of the system's ANSI code page (GBK; a
// Chinese character counts 2, and a cut never leaves half of one). A text
// that fits comes back unchanged; a cut text that still holds more than
// limit / 2 characters gets "..." appended.
std::string TrimToByteLen(std::string_view text, int32_t limit);

// The local IP address, or "" when there is none.
std::string GetLocalIP();
// The computer name in capital letters, or "" when it cannot be read.
std::string GetLocalHostName();

// The number text advanced by step - 1, left-padded with "0" to its own width
// ("012", 2 -> "013"); "" when the number is above the ceiling of its width
// (as many nines as the width less two, then "01": "901" for three digits).
// Error 13 when the text is no whole number, 5 when it is shorter than two
// characters, 6 when it is too long to count.
automation::Variant GetNextNumber(std::string_view numberText, int32_t step);

// The named field of the first row of the query (run through
// MCMaintain.ExecQuery), or "" when there is no row; Null stays Null.
// Database errors go to the caller.
automation::Variant GetMCFieldValue(const std::string& sql, const std::string& field);

// The query's recordset from a new "QelMCardManage.MCMaintain" (ExecQuery).
std::shared_ptr<ado::Recordset> ExecMCQuery(const std::string& sql);

}  // namespace QelMCardManage
