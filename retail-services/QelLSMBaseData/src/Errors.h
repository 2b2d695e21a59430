#pragma once
// The numbered errors of the retail base-data middle tier.
#include <cstdint>

namespace QelLSMBaseData::err {

constexpr int32_t Duplicate = static_cast<int32_t>(0x80044040u);      // code, name or data already used
constexpr int32_t NotFound = static_cast<int32_t>(0x80044041u);       // the record (or procedure) is gone
constexpr int32_t NoType = static_cast<int32_t>(0x80044042u);         // data rights asked without a type
constexpr int32_t Required = static_cast<int32_t>(0x80044043u);       // a required value is empty
constexpr int32_t WrongType = static_cast<int32_t>(0x80044044u);      // a value of the wrong type
constexpr int32_t ValueOverflow = static_cast<int32_t>(0x80044045u);  // a value out of its type's range
constexpr int32_t TooLong = static_cast<int32_t>(0x80044046u);        // a text longer than its column holds

}  // namespace QelLSMBaseData::err
