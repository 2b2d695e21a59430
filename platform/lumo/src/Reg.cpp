/*
 * Reads, writes and deletes values in the current settings store and exposes this to late-bound
 * callers. Settings can be addressed by a full key path, or by application, section and key, which
 * vbSettingsKey turns into a path. The store holds text or 64-bit integers, so values pass through
 * toSetting on the way in and toVariant on the way out. The Member variants only settle a left-out
 * fallback before calling the plain reads.
 */
#include "lumo/Reg.h"

#include <limits>

#include "automation/Error.h"
#include "system/SettingsStore.h"
#include "system/VbSettings.h"

namespace lumo {

using automation::Variant;
using automation::VarType;

namespace {

Variant toVariant(const sys::SettingValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return Variant(*s);
    int64_t n = std::get<int64_t>(v);
    // Numbers that fit 32 bits come back as Long, larger ones as Double: 2147483647 stays a Long,
    // 2147483648 becomes a Double.
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(n));
    return Variant(static_cast<double>(n));
}

sys::SettingValue toSetting(const Variant& value) {
    // An object is stored by its default value. Only the integer types listed below stay numbers;
    // everything else, a Double included, is saved as text and so reads back as a String.
    Variant v = value.isObject() ? value.value() : value;
    switch (v.type()) {
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong: return v.toLongLong();
        default: return v.toString();
    }
}

// Application, section and key must each be non-empty, or InvalidCall is raised before the store
// is touched. The calls that take a full path do not pass through this check.
void requireName(std::string_view part) {
    if (part.empty()) automation::raise(automation::err::InvalidCall, "Reg");
}

}  // namespace

Variant Reg::readSetting(std::string_view application, std::string_view section, std::string_view key,
                         const Variant& fallback) const {
    requireName(application);
    requireName(section);
    requireName(key);
    auto v = sys::SettingsStore::current().value(sys::vbSettingsKey(application, section), key);
    // The fallback is returned as given, without conversion, so its type can differ from that of a
    // stored value.
    return v ? toVariant(*v) : fallback;
}

Variant Reg::getKeyValue(std::string_view path, std::string_view name, const Variant& fallback) const {
    auto v = sys::SettingsStore::current().value(path, name);
    return v ? toVariant(*v) : fallback;
}

void Reg::saveSetting(std::string_view application, std::string_view section, std::string_view key,
                      const Variant& value) {
    requireName(application);
    requireName(section);
    requireName(key);
    sys::SettingsStore::current().setValue(sys::vbSettingsKey(application, section), key, toSetting(value));
}

void Reg::setKeyValue(std::string_view path, std::string_view name, const Variant& value) {
    sys::SettingsStore::current().setValue(path, name, toSetting(value));
}

bool Reg::deleteKeyValue(std::string_view path, std::string_view name) {
    return sys::SettingsStore::current().deleteValue(path, name);
}

Variant Reg::readSettingMember(std::string_view application, std::string_view section, std::string_view key,
                               const Variant& fallback) {
    return readSetting(application, section, key, fallback.isMissing() ? Variant() : fallback);
}

Variant Reg::getKeyValueMember(std::string_view path, std::string_view name, const Variant& fallback) {
    return getKeyValue(path, name, fallback.isMissing() ? Variant() : fallback);
}

const automation::ClassInfo& Reg::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Reg>("Reg", [](auto& c) {
        c.method("ReadSetting", &Reg::readSettingMember);
        c.method("GetKeyValue", &Reg::getKeyValueMember);
        c.method("SaveSetting", &Reg::saveSetting);
        c.method("SetKeyValue", &Reg::setKeyValue);
        c.method("DeleteKeyValue", &Reg::deleteKeyValue);
    });
    return info;
}

}  // namespace lumo
