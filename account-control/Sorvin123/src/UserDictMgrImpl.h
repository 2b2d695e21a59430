#pragma once
// The work of UserDictMgr on the dictionary file (see UserDictMgr.h). Every
// member reads the file anew; a change reads, changes and rewrites it whole
// while it holds the file's lock. Members raise their failures.
#include <filesystem>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace lumo {
class Dictionary;
}

namespace Sorvin123 {

class UserDictMgrImpl {
public:
    automation::Variant GetAllUserDictList(const std::string& dsn);
    // Error 91 when there is no dictionary (no file, or no entry in it).
    automation::Variant GetUserDictListByCategory(const std::string& dsn, const std::string& category);
    std::string GetUserDictTimestamp(const std::string& dsn);
    std::string GetUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                                 bool& exists);
    // Error E_INVALIDARG for an empty category.
    void ModifyUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                             const std::string& value);
    void RemoveUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key);
    bool BuildUserDictSnapshot(const std::string&, const std::string&) { return false; }

    // The file in Windows form and on this computer.
    static std::string GetDictFilePath();
    static std::filesystem::path dictFile();

private:
    static std::shared_ptr<lumo::Dictionary> LoadDictFile(const std::filesystem::path& file);
};

}  // namespace Sorvin123
