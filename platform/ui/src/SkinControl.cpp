/*
 * A control that takes any member name: names its base does not know share one id, whose method
 * calls are just counted and whose result is an empty Variant.
 */
#include "ui/SkinControl.h"

#include "automation/ClassInfo.h"

namespace ui {

namespace {
constexpr automation::DispId AnyMember = 0x7FFF0000;
}

SkinControl::SkinControl() : Control("SkinControl") { setTabStop(false); }

automation::DispId SkinControl::idOfName(std::string_view name) const {
    auto id = Control::idOfName(name);
    return id != automation::DispIdUnknown ? id : AnyMember;
}

Variant SkinControl::invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) {
    if (id != AnyMember) return Control::invoke(id, type, args);
    if (type == automation::CallType::Method) ++applied_;
    return Variant();
}

}  // namespace ui
