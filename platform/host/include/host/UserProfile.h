#pragma once
// The host's per-user profile ("ZarCorvBASE.UserProfile"): named profiles
// of the logged-in user, each a dictionary of sections, each section a
// dictionary of values, kept in the account set (t_HostUserProfile) per
// user, profile name and file name.
//
//   Load(ProfileName, FileName)   reads the stored profile (empty when none)
//   Dictionary                    the sections (Lumo dictionaries of values)
//   Save(ProfileName, FileName)   stores the dictionary as it now is, in
//                                 place of what was stored
// Values keep their type (whole numbers, numbers, money, dates, Booleans,
// texts); a value of another kind is stored as its text.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace host {

class UserProfile : public automation::Object {
public:
    void load(const std::string& profileName, const std::string& fileName);
    void save(const std::string& profileName, const std::string& fileName);
    std::shared_ptr<lumo::Dictionary> dictionary() const { return sections_; }

    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<lumo::Dictionary> sections_ = lumo::Dictionary::create();
};

void registerUserProfile();

}  // namespace host
