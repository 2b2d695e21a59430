#pragma once
// The retail base-data types, one row each: the info class, the settings
// its creation makes current, its rights object, the columns it describes
// to the command builder and its list query. A new type is a new row.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QelLSMBaseData {

class IBaseDataInfo;

struct FieldSpec {
    const char* name;
    int32_t dataType;  // adVarChar, adDouble or adInteger
    int32_t size;      // 0 for numbers
};

struct TypeSettings {
    const char* keyField;
    const char* numberField;
    const char* keyQuote;
    const char* statusField;
    const char* maxIDSQL;
    // A condition that every write by key adds, for types that share their
    // table with another type (payment types and non-sale income): neither
    // changes nor removes the other's row under the same code.
    const char* keyScope = "";
};

struct RetailType;
using ListQuery = std::string (*)(int32_t queryType, int16_t payFlag);
using InfoFactory = std::shared_ptr<IBaseDataInfo> (*)(const RetailType& type);

struct RetailType {
    int32_t number;
    const char* className;
    // Nothing: creating the info object leaves the thread's settings as they are.
    std::optional<TypeSettings> settings;
    int32_t accessObjectType;
    int32_t accessObjectID;
    std::vector<FieldSpec> fields;
    ListQuery query;
    InfoFactory create;
};

// The row of a type number; nullptr for a number that is no retail type.
const RetailType* findRetailType(int32_t number);
// A new info object of the type (its creation writes the type's settings);
// nullptr for a number that is no retail type.
std::shared_ptr<IBaseDataInfo> createInfoObject(int32_t number);

}  // namespace QelLSMBaseData
