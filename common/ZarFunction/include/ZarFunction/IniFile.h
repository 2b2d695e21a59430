#pragma once
// The settings store of the host's inventory screens ("ZarFunction.IniFile"):
// sections of named values kept in the host's per-user profile
// ("ZarCorvBASE.UserProfile", profile "ZarFunction.IniFile", file name
// IniFileName). Nothing is kept on disk here: every call loads the profile,
// reads or changes its sections and, when it changed something, saves it.
//
//   ZarFunction::IniFile ini;
//   ini.saveSet("frmStock", "Width", 5);        // true: saved
//   ini.getSet("frmStock", "Width", Variant(0)); // 5, after a restart too
//   ini.getAllSet(" frmStock ");               // a Collection, keys as stored
//
// GetAllSet and GetAllSetToDict trim the section name; GetSet and SaveSet do
// not. No member raises or shows anything: a failure answers Nothing, the
// default, or False, and leaves its cause in Err for the caller to tell. Two writers of different keys of one section lose
// nothing, as the profile saves only what each changed.
#include <memory>
#include <string>

#include "ZarFunction/Collection.h"

namespace ZarFunction {

class IniFile : public automation::Object {
public:
    static constexpr const char* ProfileName = "ZarFunction.IniFile";

    const automation::ClassInfo& classInfo() const override;

    // Does nothing; answers no recordset.
    automation::ObjectPtr executeSQL(const std::string& sql);
    // The section's values under their keys in Keys (emptied first), or
    // Nothing when the section is missing or the profile cannot be read.
    automation::ObjectPtr getAllSet(const std::string& section);
    // The section dictionary itself (a Lumo dictionary), or Nothing.
    automation::ObjectPtr getAllSetToDict(const std::string& section);
    // The value, or `defaultSetting` ("" when left out) when the section or
    // key is missing or the profile cannot be read.
    automation::Variant getSet(const std::string& section, const std::string& key,
                               const automation::Variant& defaultSetting = automation::Variant::missing());
    // True when the profile was saved with the value.
    bool saveSet(const std::string& section, const std::string& key, const automation::Variant& setting);
    // Sets(i, 1) is a key, Sets(i, 2) its value, over the first dimension; one
    // save. False (nothing saved) for anything but a two-dimensional array.
    bool saveSetEx(const std::string& section, const automation::Variant& sets);

    const std::string& iniFileName() const { return iniFileName_; }
    void setIniFileName(const std::string& name) {
        if (name != iniFileName_) iniFileName_ = name;
    }
    std::shared_ptr<Collection> keys() const { return keys_; }

private:
    std::string iniFileName_ = "DUZSystem.INI";
    std::shared_ptr<Collection> keys_ = Collection::create();
};

}  // namespace ZarFunction
