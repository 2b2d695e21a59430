#pragma once
// The current retail base-data type of the thread. BaseDataMaintain sets the
// number and, from the host's base-data catalogue, the table and the name;
// each info object, when it is created, sets the key, code, quoting, status
// and numbering settings of its type. Every object of the library on one
// thread shares the one set; another thread never sees it.
#include <cstdint>
#include <optional>
#include <string>

namespace QelLSMBaseData {

struct TypeContext {
    int32_t baseNumber = 0;
    std::string baseTable;
    std::string baseName;
    // The type number whose catalogue row gave baseTable and baseName.
    std::optional<int32_t> catalogueNumber;
    std::string keyField;
    std::string numberField;
    std::string keyQuote;
    std::string statusField;
    std::string maxIDSQL;
    std::string keyScope;
};

// This thread's settings.
TypeContext& typeContext();

}  // namespace QelLSMBaseData
