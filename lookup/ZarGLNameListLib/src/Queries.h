#pragma once
// What the older list's queries share.
#include <string>

#include "GLNameListShared/Filters.h"
#include "GLNameListShared/Recordsets.h"
#include "sqltext/SqlText.h"

namespace ZarGLNameListLib {

using glnamelist::asRecordset;
using glnamelist::fieldText;
using glnamelist::filterContaining;
using glnamelist::glData;
using glnamelist::recordCount;

// "FNumber Like 'parent.%'": every entry below a parent, at any depth.
inline std::string below(const std::string& parentNumber) {
    return "FNumber Like " + sqltext::filterString(sqltext::filterLikeLiteral(parentNumber) + ".%");
}

// The messages of a name search that found nothing.
inline constexpr const char* kNoAccount = "没有查询到名称包含''%1''的明细科目数据";
inline constexpr const char* kNoCurrency = "没有查询到名称包含\"%1\"的币别数据";
inline constexpr const char* kNoRecord = "没有查询到名称包含\"%1\"的数据";
inline constexpr const char* kNoExplanation = "没有查询到名称包含\"%1\"的摘要数据";

}  // namespace ZarGLNameListLib
