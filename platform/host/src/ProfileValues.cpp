/*
 * Reads and writes single settings in t_SystemProfile, addressed by category and key.
 */
#include "host/ProfileValues.h"

#include "ado/Connection.h"
#include "host/AccountSet.h"

namespace host {

// Both a missing row and a row whose FValue is null give nullopt, so callers can't tell the two
// apart.
std::optional<std::string> ProfileValues::find(const std::string& category, const std::string& key) {
    auto v = firstValue(db_, "select FValue from t_SystemProfile where FCategory = ? and FKey = ?", {category, key});
    if (!v || v->isNull()) return std::nullopt;
    return v->toText();
}

// The eight values follow the question marks: two for the test, three for the update, three for
// the insert.
void ProfileValues::set(const std::string& category, const std::string& key, const std::string& value) {
    runSql(db_,
           "if exists (select 1 from t_SystemProfile where FCategory = ? and FKey = ?) "
           "  update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ? "
           "else insert into t_SystemProfile (FCategory, FKey, FValue) values (?, ?, ?)",
           {category, key, value, category, key, category, key, value});
}

}  // namespace host
