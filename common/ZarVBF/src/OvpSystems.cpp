/*
 * Reads the list of systems from the settings and offers it as an automation collection, by name
 * or by position from 1. One list is shared in the process: it is read on first request and kept
 * until forgetShared, after which the next request reads the settings again. Holders of the
 * earlier list keep it alive unchanged by that.
 */
#include "ZarVBF/OvpSystems.h"

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "lumo/StringTools.h"
#include "vb/Numbers.h"

namespace ZarVBF {

using automation::Variant;

namespace {

constexpr const char* Application = "Ovp";
constexpr const char* ListSection = "Systems";

std::shared_ptr<OvpSystems>& sharedSlot() {
    static std::shared_ptr<OvpSystems> s;
    return s;
}

}  // namespace

std::shared_ptr<OvpSystems> OvpSystems::shared() {
    auto& s = sharedSlot();
    // If reading throws, the slot stays empty and the next call tries again.
    if (!s) s = read();
    return s;
}

void OvpSystems::forgetShared() { sharedSlot().reset(); }

// The list section maps the numbers 1 to MaxSystems to section names, and each named section
// describes one system. Gaps are skipped, so entries 1 and 3 end up at positions 1 and 2.
std::shared_ptr<OvpSystems> OvpSystems::read() {
    auto settings = lumo::StringTools::instance()->settings();
    auto setting = [&](const std::string& section, const char* key) {
        return settings->readSetting(Application, section, key, Variant("")).toString();
    };
    auto list = std::make_shared<OvpSystems>();
    for (int32_t i = 1; i <= MaxSystems; ++i) {
        std::string section = setting(ListSection, std::to_string(i).c_str());
        if (section.empty()) continue;
        std::string name = setting(section, "Name");
        std::string progID = setting(section, "ProgID");
        // Val turns an unset value into 0, so a system is the default only when a nonzero number
        // is given.
        bool isDefault = vb::Val(setting(section, "Default")) != 0;
        std::string description = setting(section, "Description");
        std::string caption = setting(section, "Caption");
        // An entry counts only with name, ProgID and caption, and when its name repeats its
        // section's name, ignoring case. A missing description is accepted.
        if (name.empty() || progID.empty() || caption.empty() || !automation::iequals(name, section)) continue;
        list->add(std::make_shared<OvpSystem>(name, progID, caption, description, isDefault));
    }
    return list;
}

// Names are unique ignoring case; a second one raises an error, which also ends read().
void OvpSystems::add(std::shared_ptr<OvpSystem> system) {
    for (const auto& s : systems_)
        if (automation::iequals(s->name(), system->name()))
            automation::raise(automation::err::KeyAlreadyAssociated, "OvpSystems");
    // The first default wins. This has to come before the move below, which empties the pointer.
    if (system->isDefault() && !default_) default_ = system;
    systems_.push_back(std::move(system));
}

std::shared_ptr<OvpSystem> OvpSystems::item(const Variant& index) const {
    Variant v = index.value();
    if (v.isString()) {
        for (const auto& s : systems_)
            if (automation::iequals(s->name(), v.str())) return s;
    } else if (v.isNumber() || v.isBoolean()) {
        int32_t i = v.toLong();
        // Positions start at 1: with three systems 1 to 3 are valid, while 0 and 4 fall through to
        // the error.
        if (i >= 1 && i <= count()) return systems_[static_cast<size_t>(i - 1)];
    }
    automation::raise(automation::err::InvalidCall, "OvpSystems");
}

// Enumerates a copied array, so systems added during a loop do not appear in it.
Variant OvpSystems::newEnum() const {
    std::vector<Variant> items(systems_.begin(), systems_.end());
    return Variant(automation::SafeArray::of(std::move(items)));
}

const automation::ClassInfo& OvpSystems::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<OvpSystems>("OvpSystems", [](auto& c) {
        c.method("Item", &OvpSystems::item).asDefault();
        c.property("DefaultSystem", &OvpSystems::defaultSystem);
        c.property("Count", &OvpSystems::count);
        c.method("NewEnum", &OvpSystems::newEnum);
        c.method("_NewEnum", &OvpSystems::newEnum);
    });
    return info;
}

}  // namespace ZarVBF
