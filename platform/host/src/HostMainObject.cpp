/*
 * The host's main object as components see it: a cache, a status bar, the login properties and a
 * way to open forms. Modules register an opener for a form id, and showForm hands the caption and
 * listener to that opener. A form without an opener, or a call without a listener, becomes a
 * recorded screen request instead.
 */
#include "host/HostMainObject.h"

#include <unordered_map>

#include "automation/CaseInsensitive.h"
#include "host/HostScreens.h"
#include "host/ShareProps.h"

namespace host {
namespace {

using FormOpeners = std::unordered_map<std::string, HostMainObject::FormOpener, automation::CaseInsensitiveHash,
                                       automation::CaseInsensitiveEqual>;

// A static inside the function is constructed on first use, so forms can be registered during
// static initialisation in whatever order. Ids are compared without regard to case.
FormOpeners& formOpeners() {
    static FormOpeners openers;
    return openers;
}

}  // namespace

void HostMainObject::registerForm(const std::string& formId, FormOpener opener) {
    // Registering an id again replaces the earlier opener, also when the two differ only in case.
    formOpeners()[formId] = std::move(opener);
}

const automation::ClassInfo& StatusPanel::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StatusPanel>(
        "Panel", [](auto& c) { c.property("Text", &StatusPanel::text, &StatusPanel::setText).asDefault(); });
    return info;
}

// Panels come into being when first asked for: operator[] inserts a null pointer, which is filled
// at once. Later calls with the same key return the same panel, so text set through one reference
// is seen through the others.
std::shared_ptr<StatusPanel> StatusBarObject::panel(const std::string& key) {
    auto& p = panels_[key];
    if (!p) p = std::make_shared<StatusPanel>();
    return p;
}

const automation::ClassInfo& StatusBarObject::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StatusBarObject>("StatusBar", [](auto& c) {
        c.property("Panels", &StatusBarObject::panels);
        c.method("Item", &StatusBarObject::panel).asDefault();
    });
    return info;
}

// Unnamed arguments are part of the callers' signature but have no effect. The result is Nothing
// on both paths, so a caller can't tell from it whether a form opened.
automation::ObjectPtr HostMainObject::showForm(const std::string&, const std::string& formId,
                                               const automation::Variant&, const automation::Variant&,
                                               const automation::Variant& caption, const automation::Variant&,
                                               const automation::Variant& listener) {
    std::string title = caption.textOrEmpty();
    // A request without a listener has nothing to show and is only recorded.
    automation::ObjectPtr listenerObject = listener.isObject() ? listener.toObject() : nullptr;
    auto opener = formOpeners().find(formId);
    // Both conditions are needed, since the opener is given the listener object to work with. A
    // registered form called without one falls through to the recording below.
    if (opener != formOpeners().end() && listenerObject) {
        opener->second(title, listenerObject);
        return nullptr;
    }
    // Notify is on here, so the user is told that the window did not open.
    HostScreens::record(ScreenRequest{"report", formId, title}, true);
    return nullptr;
}

// Read from ShareProps on each call and not stored, so it follows the current login. When no
// string is set there the answer is empty and no error is raised.
std::string HostMainObject::propsString() const {
    auto props = ShareProps::current(ShareProps::PropsString);
    return props.isString() ? props.str() : std::string();
}

const automation::ClassInfo& HostMainObject::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<HostMainObject>("XWMain", [](auto& c) {
        c.property("cache", &HostMainObject::cache);
        c.property("StatusBar", &HostMainObject::statusBar);
        c.method("ShowForm", &HostMainObject::showForm);
        c.property("PropsString", &HostMainObject::propsString);
    });
    return info;
}

}  // namespace host
