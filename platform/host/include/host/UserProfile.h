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
// A Save of the profile last loaded writes only what changed since that
// Load (keys added, changed or removed), in one batch; a key that another
// process saved meanwhile and this profile left alone stays as that process
// saved it. A Save under another name (or without a Load) replaces the
// stored profile whole.
// Values keep their type (whole numbers, numbers, money, dates, Booleans,
// texts); a value of another kind is stored as its text.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace host {

class UserProfile : public automation::Object {
public:
    void load(const std::string& profileName, const std::string& fileName);
    void save(const std::string& profileName, const std::string& fileName);
    std::shared_ptr<lumo::Dictionary> dictionary() const { return sections_; }

    const automation::ClassInfo& classInfo() const override;

    // A stored value: its type and its text (none for Null).
    struct StoredValue {
        int16_t type = 8;
        std::optional<std::string> text;
        bool operator==(const StoredValue&) const = default;
    };
    using StoredRows = std::map<std::pair<std::string, std::string>, StoredValue>;

private:
    StoredRows currentRows() const;

    std::shared_ptr<lumo::Dictionary> sections_ = lumo::Dictionary::create();
    // What the last Load read, and under which names.
    std::optional<std::pair<std::string, std::string>> loadedName_;
    StoredRows loaded_;
};

void registerUserProfile();

}  // namespace host
