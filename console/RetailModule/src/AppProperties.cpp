/*
 * Reads settings from the property bag published on the desktop window; the typed getters share
 * one lookup and differ only in key, default and conversion.
 */
#include "RetailModule/AppProperties.h"

#include "automation/Error.h"
#include "automation/Object.h"
#include "system/DesktopWindow.h"

namespace RetailModule {

automation::Variant getAppProperty(std::string_view name, const automation::Variant& fallback) {
    automation::ObjectPtr bag = sys::DesktopWindow::property(sys::propertyBagName());
    if (!bag) automation::raise(automation::err::ObjectNotSet, "RetailModule.GetAppProperty");
    automation::Variant key{name};
    // The fallback covers an absent key only; a missing bag has already raised above.
    if (bag->call("Lookup", key).toBool()) return bag->get("Item", key);
    return fallback;
}

int32_t getAppType() { return getAppProperty("AppType", 2).toLong(); }

bool isRT() { return getAppProperty("ISRT", false).toBool(); }

bool isBranch() { return getAppProperty("ISBranch", false).toBool(); }

}  // namespace RetailModule
