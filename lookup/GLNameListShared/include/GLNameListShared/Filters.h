#pragma once
// The conditions of a recordset's filter that the name lists' searches
// write from what the clerk typed, matching the text itself only: its "*",
// "%", "_" and "[" are no wildcards.
//
//   rs->setFilter(glnamelist::filterContaining("FName", typed));   // FName Like '*typed*'
#include <string>

namespace glnamelist {

// "<field> Like '<wildcard><text><wildcard>'".
std::string filterContaining(const char* field, const std::string& text, const char* wildcard = "*");

}  // namespace glnamelist
