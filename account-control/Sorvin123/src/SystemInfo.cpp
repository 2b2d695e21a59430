/*
 * Works out a language switch value from the client's code page and a stored setting, and offers
 * it as a method of an automation class.
 */
#include "Sorvin123/SystemInfo.h"

#include "automation/ClassInfo.h"
#include "automation/Registry.h"

namespace Sorvin123 {

namespace {

// The bit of the client's code page: Traditional Chinese and Western European.
int32_t CodePageSwitchBit(int32_t clientCodePage) {
    switch (clientCodePage) {
        case 950: return 2;
        case 1252: return 1;
        default: return 0;
    }
}

}  // namespace

int32_t languageSwitchValue(int32_t clientCodePage) {
    // Answered before the setting is read, so 936 gives 255 even when switching is off.
    if (clientCodePage == 936) return 255;
    auto tools = automation::CreateObject("Lumo.StringTools");
    auto reg = tools->get("Settings").toObject();
    int32_t value =
        automation::objectOf(automation::Variant(reg))
            .call("GetKeyValue", "HKLM\\Software\\Tessary\\MLang", "EnableSwitch", automation::Variant(int16_t{0}))
            .toLong();
    if (value == 0) return 0;
    // Adds the page's bit to the stored value: 4 with page 950 gives 4 | 2 = 6, and a page without
    // a bit leaves 4.
    return value | CodePageSwitchBit(clientCodePage);
}

int32_t SystemInfo::getLanguageSwitchValue(int32_t clientCodePage) { return languageSwitchValue(clientCodePage); }

const automation::ClassInfo& SystemInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<SystemInfo>(
        "SystemInfo", [](auto& c) { c.method("GetLanguageSwitchValue", &SystemInfo::getLanguageSwitchValue); });
    return info;
}

}  // namespace Sorvin123
