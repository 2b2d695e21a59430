/*
 * Gives the reports their session settings from two sources: a property string held by one shared
 * parser, and the application's property bag. ParsePropsString has to run before GetUserID, which
 * reads from the same parser. The two authorization values come from the bag and, when absent
 * there, from the host object.
 */
#include "RptModule.h"

#include "RetailModule/AppProperties.h"
#include "automation/Registry.h"
#include "host/PropertyBag.h"
#include "lumo/Dictionary.h"
#include "system/DesktopWindow.h"

namespace QelRetailRpt {

namespace {

// The bag's value, or the host's answer stored in the bag for the next caller.
automation::Variant bagValueOrHost(std::string_view key, std::string_view hostMember) {
    automation::Variant v = RetailModule::getAppProperty(key);
    // Only an empty value leads to the host. A null one counts as an answer, which is why
    // GetAuthrizeItemClassList turns null into an empty string.
    if (v.isEmpty()) {
        automation::ObjectPtr data = automation::CreateObject("ZarCorvGLView.GLData");
        v = data->call(hostMember);
        SetAppProperty(key, v);
    }
    return v;
}

}  // namespace

std::string GetLangText(std::string_view text) { return std::string(text); }

std::string GetPropsString() {
    automation::ObjectPtr props = automation::CreateObject("QelPropsMgr.ShareProps");
    automation::Variant v = props->call("GetProperty", sys::currentProcessId(), std::string("PropsString"));
    return v.textOrEmpty();
}

RetailModule::MParse& moduleParser() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static RetailModule::MParse parser;
    return parser;
}

bool ParsePropsString(std::string_view text) { return moduleParser().parsePropsString(text); }

int32_t GetUserID() { return automation::Variant(moduleParser().getPropValue("UserID")).toLong(); }

std::string GetAuthrizeItemClassList() {
    automation::Variant v = bagValueOrHost("AuthrizeItemClassList", "GetAuthItemClassList");
    return v.isNull() ? std::string() : v.toString();
}

bool GetNeedAuthrize() { return bagValueOrHost("NeedAuthrize", "GetNeedAuthority").toBool(); }

void SetAppProperty(std::string_view key, const automation::Variant& value) {
    auto bag = host::PropertyBag::current();
    // Without a current bag this raises an error, which also reaches callers of bagValueOrHost
    // when it stores a host answer.
    if (!bag) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.SetAppProperty");
    bag->setItem(key, value);
}

bool IsAllDigits(std::string_view text) { return RetailModule::isAllDigits(text); }

std::string GetBranchNum() {
    automation::Variant v = RetailModule::getAppProperty("BranchNum", std::string());
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace QelRetailRpt
