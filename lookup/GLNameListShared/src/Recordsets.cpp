/*
 * Turns automation objects into typed recordsets, reads counts and field texts from them, and
 * holds a data object for the thread. A null object passes through as nullptr and counts as 0
 * records, so conversion and count can be chained without a check.
 */
#include "GLNameListShared/Recordsets.h"

#include "automation/Error.h"

namespace glnamelist {

std::shared_ptr<ado::Recordset> asRecordset(const automation::ObjectPtr& object) {
    if (!object) return nullptr;
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(object);
    if (!rs) automation::raise(automation::err::TypeMismatch, "GLNameList", "A recordset was expected.");
    return rs;
}

std::shared_ptr<ado::Recordset> asRecordset(const automation::Variant& value) {
    // A value that is no object raises ObjectRequired; an object of another kind raises
    // TypeMismatch in the overload below this check.
    if (!value.isObject()) automation::raise(automation::err::ObjectRequired, "GLNameList", "Object required");
    return asRecordset(value.toObject());
}

int32_t recordCount(const std::shared_ptr<ado::Recordset>& rs) {
    // State 0 is a closed recordset, which counts as empty and is not asked for its count.
    return rs && rs->state() != 0 ? rs->recordCount() : 0;
}

std::string fieldText(const ado::Recordset& rs, std::string_view field, std::string_view fallback) {
    auto index = rs.findField(field);
    if (!index) return std::string(fallback);
    automation::Variant v = rs.value(*index);
    return v.textOrEmpty();
}

automation::Object& glData() {
    thread_local automation::ObjectPtr data;
    // After a failed creation the pointer is still null, so the next call tries again.
    if (!data) {
        try {
            data = automation::CreateObject("ZarCorvGLView.GLData");
        } catch (const automation::AutomationError&) {
            data = nullptr;  // the caller's use of it fails below
        }
    }
    if (!data)
        automation::raise(automation::err::ObjectNotSet, "GLNameList",
                          "Object variable or With block variable not set");
    return *data;
}

}  // namespace glnamelist
