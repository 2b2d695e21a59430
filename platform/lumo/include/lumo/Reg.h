#pragma once
// The settings object ("Lumo.Reg", also StringTools.Settings), over the
// settings store that stands in for the registry (sys::SettingsStore).
//
// Late-bound members:
// - ReadSetting (application, section, key, [default]): a setting kept the
//   way VB's SaveSetting keeps it, or `default` (Empty when left out).
// - GetKeyValue (path, name, [default]): the value `name` under a full key
//   path that starts with its root key ("HKLM\Software\Tessary\MLang"), or
//   `default`. Texts come back as String, numbers as Long (Double beyond
//   the Long range). The empty name is the key's unnamed value.
// - SaveSetting (application, section, key, value) and SetKeyValue (path,
//   name, value): write them (whole numbers stay numbers, anything else is
//   kept as text); DeleteKeyValue (path, name) removes one, False when absent.
// A path with an unknown root key raises error 5.
#include <memory>
#include <string_view>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {

class Reg : public automation::Object {
public:
    static std::shared_ptr<Reg> create() { return std::make_shared<Reg>(); }

    automation::Variant readSetting(std::string_view application, std::string_view section, std::string_view key,
                                    const automation::Variant& fallback = {}) const;
    automation::Variant getKeyValue(std::string_view path, std::string_view name,
                                    const automation::Variant& fallback = {}) const;
    void saveSetting(std::string_view application, std::string_view section, std::string_view key,
                     const automation::Variant& value);
    void setKeyValue(std::string_view path, std::string_view name, const automation::Variant& value);
    bool deleteKeyValue(std::string_view path, std::string_view name);

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant readSettingMember(std::string_view application, std::string_view section, std::string_view key,
                                          const automation::Variant& fallback);
    automation::Variant getKeyValueMember(std::string_view path, std::string_view name,
                                          const automation::Variant& fallback);
};

}  // namespace lumo
