/*
 * Supplies the SQL for POS function keys: a filter for reading them and a batch of updates for
 * saving the changed ones. A late-bound call enters through getUpdateSQLLate, which checks the
 * argument and passes the vector to getUpdateSQL; that picks the changed keys and writes one
 * UPDATE for each. The batch is returned as text and not executed here.
 */
#include "CPOSFun.h"

#include "QelMCardManage/SqlText.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Constants.h"

namespace QelLSMBaseData {

namespace {

// A key's value as text; Null and Empty as the empty text.
std::string textOf(const lumo::Dictionary& key, const char* name) {
    const automation::Variant value = key.item(name).value();
    return value.textOrEmpty();
}

}  // namespace

const automation::ClassInfo& CPOSFun::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("CPOSFun");
        i.inherit(infoMembers());
        automation::ClassBuilder<CPOSFun> c(i);
        c.method("GetUpdateSQL", &CPOSFun::getUpdateSQLLate);
        return i;
    }();
    return info;
}

bool CPOSFun::constructDataField(CommandBuilder&, int32_t) { return false; }

std::string CPOSFun::getFilterSQL(const std::string& name, const automation::Variant& value) {
    return name + "=" + QelMCardManage::SqlString(value.value().toString()) + " And Type='1'";
}

// Keeps the order of the vector. The flag is compared as text, and Null or Empty counts as
// unchanged.
std::vector<std::shared_ptr<lumo::Dictionary>> CPOSFun::changedKeys(const lumo::Vector& keys) {
    std::vector<std::shared_ptr<lumo::Dictionary>> changed;
    for (const auto& item : keys.items()) {
        auto key = std::dynamic_pointer_cast<lumo::Dictionary>(item.toObject());
        // One item of the wrong kind stops the whole call, so no partial batch is returned.
        if (!key) automation::raise(automation::err::TypeMismatch, "CPOSFun.GetUpdateSQL");
        if (textOf(*key, "HasChange") == "1") changed.push_back(std::move(key));
    }
    return changed;
}

// Drives the SET list in getUpdateSQL, in this order; a column added here is read from the key
// record under the same name.
const std::vector<std::string>& CPOSFun::writtenColumns() {
    static const std::vector<std::string> columns = {"FFuncUdname", "FPosKey", "Flag", "Memo"};
    return columns;
}

// Keys that cannot be read raise: an empty batch would read as "nothing
// changed", and the save would say it saved what it never wrote.
std::string CPOSFun::getUpdateSQL(const std::shared_ptr<lumo::Vector>& keys) {
    if (!keys) return {};
    std::string batch;
    for (const auto& key : changedKeys(*keys)) {
        std::string assignments;
        // Gives FFuncUdname='...',FPosKey='...' and so on; a Null value is written as an empty
        // text.
        for (const auto& column : writtenColumns())
            assignments += (assignments.empty() ? "" : ",") + column + "=" +
                           QelMCardManage::SqlString(textOf(*key, column.c_str()));
        batch += "Update T_Pos_Function Set " + assignments +
                 " where FFuncId=" + QelMCardManage::SqlString(textOf(*key, "FFuncId")) + vb::vbCrLf;
    }
    // An update line is far longer than 5 characters, so this in effect tests for a non-empty
    // batch. With nocount on, the server sends no row count for each update.
    if (batch.size() > 5) batch = std::string("Set nocount on") + vb::vbCrLf + batch;
    return batch;
}

// A missing, Empty or Null argument means no keys and gives the empty text, while an object of
// another kind raises a type mismatch.
std::string CPOSFun::getUpdateSQLLate(const automation::Variant& keys) {
    if (keys.isEmptyOrNull() || keys.isMissing()) return {};
    auto list = std::dynamic_pointer_cast<lumo::Vector>(keys.toObject());
    if (!list) automation::raise(automation::err::TypeMismatch, "CPOSFun.GetUpdateSQL");
    return getUpdateSQL(list);
}

}  // namespace QelLSMBaseData
