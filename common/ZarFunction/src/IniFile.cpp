/*
 * Reads and writes named settings through a profile object created afresh for each call that needs
 * it. Loading yields the profile together with its dictionary of sections; the writers change a
 * section inside that dictionary and then save the same profile object. The public members that
 * touch the profile run inside guarded, which turns any exception into a fallback value.
 */
#include "ZarFunction/IniFile.h"

#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"
#include "vb/Strings.h"

namespace ZarFunction {

using automation::Variant;

namespace {

using Sections = std::shared_ptr<lumo::Dictionary>;

// The sections belong to the profile next to them, so a change made through sections is what
// saveProfile hands on when it saves that profile.
struct LoadedProfile {
    automation::ObjectPtr profile;
    Sections sections;
};

LoadedProfile loadProfile(const std::string& fileName) {
    automation::ObjectPtr profile = automation::CreateObject("ZarCorvBASE.UserProfile");
    // Passed by reference from a local copy, so anything the callee writes into it does not reach
    // the caller's file name.
    Variant name(fileName);
    profile->call("Load", IniFile::ProfileName, automation::byRef(name));
    auto sections = std::dynamic_pointer_cast<lumo::Dictionary>(profile->get("Dictionary").toObject());
    if (!sections) automation::raise(automation::err::TypeMismatch, "ZarFunction.IniFile");
    return {profile, sections};
}

void saveProfile(const LoadedProfile& loaded, const std::string& fileName) {
    Variant name(fileName);
    loaded.profile->call("Save", IniFile::ProfileName, automation::byRef(name));
}

std::shared_ptr<lumo::Dictionary> sectionOf(const Sections& sections, const std::string& name) {
    // A missing section and a value that is not a dictionary both come out as null, so callers
    // have one case to test.
    Variant section = sections->getValue(name, Variant::nothing());
    return section.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(section.obj()) : nullptr;
}

std::shared_ptr<lumo::Dictionary> sectionToWrite(const Sections& sections, const std::string& name) {
    if (auto section = sectionOf(sections, name)) return section;
    auto section = std::dynamic_pointer_cast<lumo::Dictionary>(automation::CreateObject("Lumo.Dictionary"));
    if (!section) automation::raise(automation::err::TypeMismatch, "ZarFunction.IniFile");
    // The new section is attached before it is filled. Both hold the same dictionary, so values
    // set through the returned pointer land in the profile's sections.
    sections->setItem(name, Variant(section));
    return section;
}

Variant orEmptyText(const Variant& v) { return v.isMissing() ? Variant(std::string()) : v; }

// The store never raises to its caller: a failure answers the fallback and
// leaves its cause in the error object, where the caller reads it to tell why.
template <class F, class R>
R guarded(F&& f, R fallback) {
    // Clearing first means that an error found after the call stems from this call and not from an
    // earlier one.
    automation::Err().clear();
    try {
        return f();
    } catch (...) {
        automation::DropError(automation::Dropped::FailureValue);
        return fallback;
    }
}

}  // namespace

automation::ObjectPtr IniFile::executeSQL(const std::string&) { return nullptr; }

// The collection returned is keys_ itself, not a copy, so the next call also empties what an
// earlier caller still holds. Emptying happens before the load, so a failed load leaves Keys empty
// rather than showing the previous section.
automation::ObjectPtr IniFile::getAllSet(const std::string& section) {
    while (keys_->count() > 0) keys_->remove(Variant(1));
    return guarded(
        [&]() -> automation::ObjectPtr {
            // The loaded profile is a temporary that ends with this statement; the shared pointer
            // keeps the section alive beyond it.
            auto values = sectionOf(loadProfile(iniFileName_).sections, vb::Trim(section));
            if (!values) return nullptr;
            for (const auto& entry : values->entries()) keys_->add(entry.value, Variant(entry.key));
            return keys_;
        },
        automation::ObjectPtr());
}

automation::ObjectPtr IniFile::getAllSetToDict(const std::string& section) {
    return guarded(
        [&]() -> automation::ObjectPtr { return sectionOf(loadProfile(iniFileName_).sections, vb::Trim(section)); },
        automation::ObjectPtr());
}

Variant IniFile::getSet(const std::string& section, const std::string& key, const Variant& defaultSetting) {
    // Worked out before the guarded part because it serves three cases: a missing section, a
    // missing key and a failed load.
    Variant fallback = orEmptyText(defaultSetting);
    return guarded(
        [&]() -> Variant {
            auto values = sectionOf(loadProfile(iniFileName_).sections, section);
            return values ? values->getValue(key, fallback) : fallback;
        },
        fallback);
}

bool IniFile::saveSet(const std::string& section, const std::string& key, const Variant& setting) {
    return guarded(
        [&] {
            // Load, change and save must use one loaded profile: loading again before the save
            // would yield another profile object without the new value.
            auto loaded = loadProfile(iniFileName_);
            sectionToWrite(loaded.sections, section)->setItem(key, setting);
            saveProfile(loaded, iniFileName_);
            return true;
        },
        false);
}

bool IniFile::saveSetEx(const std::string& section, const Variant& sets) {
    return guarded(
        [&] {
            // Checked before the profile is loaded, so a wrong argument costs no load and creates
            // no section. The raise is caught by guarded and answers false.
            if (!sets.isArray() || sets.arr()->dimensions() != 2)
                automation::raise(automation::err::TypeMismatch, "ZarFunction.IniFile");
            const auto& array = *sets.arr();
            auto loaded = loadProfile(iniFileName_);
            auto values = sectionToWrite(loaded.sections, section);
            // Runs from the array's own lower bound, so rows 0 to 2 and rows 1 to 3 both give
            // three settings. When a key appears twice, the later row is set last. An error in any
            // row skips the save, so none of the rows is stored.
            for (int32_t i = array.lbound(1); i <= array.ubound(1); ++i)
                values->setItem(array.at(i, 1).toString(), array.at(i, 2));
            saveProfile(loaded, iniFileName_);
            return true;
        },
        false);
}

const automation::ClassInfo& IniFile::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<IniFile>("IniFile", [](auto& c) {
        c.method("ExecuteSQL", &IniFile::executeSQL);
        c.method("GetAllSet", &IniFile::getAllSet);
        c.method("GetAllSetToDict", &IniFile::getAllSetToDict);
        c.method("GetSet", &IniFile::getSet);
        c.method("SaveSet", &IniFile::saveSet);
        c.method("SaveSetEx", &IniFile::saveSetEx);
        c.property("IniFileName", &IniFile::iniFileName, &IniFile::setIniFileName);
        c.property("Keys", &IniFile::keys);
    });
    return info;
}

}  // namespace ZarFunction
