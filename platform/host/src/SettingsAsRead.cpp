/*
 * Compares the settings a window read earlier with those stored now, so that a save does not
 * overwrite a change made in between. It reads again just the keys present in the earlier copy and
 * hands both sets to refuseChangedRecord.
 */
#include "host/SettingsAsRead.h"

#include "host/AccountSet.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"

namespace host {

void refuseChangedSettings(ado::Connection& accountSet, const std::string& category, const lumo::Dictionary& asRead,
                           const std::string& source) {
    auto storedNow = lumo::Dictionary::create();
    const std::vector<std::string> keys = entryNames(asRead);
    for (const auto& key : keys) {
        // Each key as the database compares it, as the window's read did.
        const auto value = firstValue(accountSet, "select FValue from t_SystemProfile where FCategory = ? and FKey = ?",
                                      {category, key});
        // A missing row becomes Null and a row holding a null becomes "", so the two stay distinct
        // in the comparison.
        storedNow->setItem(key, !value            ? automation::Variant::null()
                                : value->isNull() ? automation::Variant("")
                                                  : automation::Variant(value->toText()));
    }
    refuseChangedRecord(asRead, storedNow.get(), keys, source);
}

void refuseChangedSettings(ado::Connection& accountSet, const std::string& category, const automation::Variant& asRead,
                           const std::string& source) {
    // Without a Dictionary there is nothing to compare with, and the call returns without a check.
    auto read = asRead.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(asRead.obj()) : nullptr;
    if (read) refuseChangedSettings(accountSet, category, *read, source);
}

}  // namespace host
