/*
 * Treats the form's controls that share one name and differ by index as a single array. The
 * lookups hold no list of their own: each goes back to the form by name_, so the next call sees
 * controls added or removed since. Subscriptions go through on(), which gives the form one handler
 * for the whole name. The typed wrappers unpack the Variant arguments, pass the element's index
 * first and, for Validate and the key events, write changed values back.
 */
#include "ui/ControlArray.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "ui/Form.h"

namespace ui {

Control& ControlArrayBase::element(int index) const { return form_->control(name_, index); }

bool ControlArrayBase::exists(int index) const { return form_->findControl(name_, index) != nullptr; }

std::vector<int> ControlArrayBase::indices() const {
    std::vector<int> r;
    // A control with a negative index is no array element and is skipped, even when its name
    // matches.
    for (const auto& c : form_->controls())
        if (c->index() >= 0 && automation::iequals(c->name(), name_)) r.push_back(c->index());
    // lbound() and ubound() read the two ends of this list, and the form's order need not be index
    // order. Gaps are allowed: elements 5, 0 and 2 give 0, 2, 5, so ubound() is 5 with three
    // elements.
    std::sort(r.begin(), r.end());
    return r;
}

int ControlArrayBase::lbound() const {
    auto i = indices();
    if (i.empty())
        automation::raise(uierr::ControlArrayElementMissing, name_, "Control array '" + name_ + "' is empty");
    return i.front();
}

int ControlArrayBase::ubound() const {
    auto i = indices();
    if (i.empty())
        automation::raise(uierr::ControlArrayElementMissing, name_, "Control array '" + name_ + "' is empty");
    return i.back();
}

int ControlArrayBase::on(std::string event, automation::Callback<void(int, std::span<Variant>)> handler) {
    return form_->connectArray(name_, std::move(event), std::move(handler));
}

namespace {
// A missing argument reads as 0, so the handler still runs when an event carries fewer arguments.
int arrayArgInt(std::span<Variant> a, size_t i) { return i < a.size() ? a[i].toLong() : 0; }
}  // namespace

int ControlArrayBase::onClick(automation::Callback<void(int)> h) {
    return on("Click", [h = std::move(h)](int i, std::span<Variant>) { h(i); });
}
int ControlArrayBase::onDblClick(automation::Callback<void(int)> h) {
    return on("DblClick", [h = std::move(h)](int i, std::span<Variant>) { h(i); });
}
int ControlArrayBase::onChange(automation::Callback<void(int)> h) {
    return on("Change", [h = std::move(h)](int i, std::span<Variant>) { h(i); });
}
int ControlArrayBase::onGotFocus(automation::Callback<void(int)> h) {
    return on("GotFocus", [h = std::move(h)](int i, std::span<Variant>) { h(i); });
}
int ControlArrayBase::onLostFocus(automation::Callback<void(int)> h) {
    return on("LostFocus", [h = std::move(h)](int i, std::span<Variant>) { h(i); });
}
int ControlArrayBase::onValidate(automation::Callback<void(int, bool&)> h) {
    return on("Validate", [h = std::move(h)](int i, std::span<Variant> a) {
        bool cancel = !a.empty() && a[0].toBool();
        h(i, cancel);
        // The span refers to the raiser's own arguments, so this assignment carries the answer
        // out. A handler that leaves cancel alone writes back the value that came in.
        if (!a.empty()) a[0] = Variant(cancel);
    });
}
int ControlArrayBase::onKeyDown(automation::Callback<void(int, int&, int)> h) {
    return on("KeyDown", [h = std::move(h)](int i, std::span<Variant> a) {
        int code = arrayArgInt(a, 0);
        h(i, code, arrayArgInt(a, 1));
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(code));
    });
}
int ControlArrayBase::onKeyUp(automation::Callback<void(int, int&, int)> h) {
    return on("KeyUp", [h = std::move(h)](int i, std::span<Variant> a) {
        int code = arrayArgInt(a, 0);
        h(i, code, arrayArgInt(a, 1));
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(code));
    });
}
int ControlArrayBase::onKeyPress(automation::Callback<void(int, int&)> h) {
    return on("KeyPress", [h = std::move(h)](int i, std::span<Variant> a) {
        int ascii = arrayArgInt(a, 0);
        h(i, ascii);
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(ascii));
    });
}

}  // namespace ui
