#pragma once
// What the list's queries and rows share: reading the host's recordsets, and
// the condition of a name search.
#include <string>

#include "GLNameListShared/Filters.h"
#include "GLNameListShared/Recordsets.h"
#include "sqltext/SqlText.h"

namespace ZarGLNameListLib2 {

using glnamelist::asRecordset;
using glnamelist::fieldText;
using glnamelist::filterContaining;
using glnamelist::glData;
using glnamelist::recordCount;

// "'%text%'", the pattern of an SQL LIKE that finds the typed text anywhere
// (its "%", "_" and "[" match themselves).
inline std::string sqlContaining(const std::string& text) {
    return sqltext::SqlString("%" + sqltext::likeLiteral(text) + "%");
}

}  // namespace ZarGLNameListLib2
