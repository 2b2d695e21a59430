/*
 * Publishes the result of a lookup, and the items chosen in it, to scripts by member name.
 * LookupResult carries the outcome and raises an event when told to; LookupItem gives one row's
 * id, number, name and further columns. Each class table is built once, on first use, and shared
 * by all objects of the class.
 */
#include "host/LookupResult.h"

namespace host {

// Setting a property through this table does not by itself call this; it is a method of its own,
// FireChanged.
void LookupResult::fireChanged() { events().raise("Changed"); }

const automation::ClassInfo& LookupResult::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<LookupResult>("ReturnCollection", [](auto& c) {
            c.property("ReturnOK", &LookupResult::returnOK, &LookupResult::setReturnOK);
            c.property("Modified", &LookupResult::modified, &LookupResult::setModified);
            c.property("ReturnValue", &LookupResult::returnValue, &LookupResult::setReturnValue);
            c.objectProperty("ReturnObject", &LookupResult::returnObject, &LookupResult::setReturnObject);
            c.property("ErrorCode", &LookupResult::errorCode, &LookupResult::setErrorCode);
            c.method("FireChanged", &LookupResult::fireChanged);
        });
    return info;
}

bool LookupItem::detail() const {
    // Flat sources have no FDetail column, so a missing or null value counts as a detail item;
    // only an explicit false marks a category.
    const automation::Variant* v = properties_ ? properties_->find("FDetail") : nullptr;
    return !v || v->isEmptyOrNull() || v->toBool();
}

const automation::ClassInfo& LookupItem::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LookupItem>("LookupItem", [](auto& c) {
        c.property("ItemID", &LookupItem::itemID);
        c.property("Number", &LookupItem::number);
        c.property("Name", &LookupItem::name);
        c.property("Properties", &LookupItem::properties);
        c.property("Detail", &LookupItem::detail);
    });
    return info;
}

}  // namespace host
