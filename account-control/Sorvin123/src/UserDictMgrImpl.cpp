/*
 * Answers questions about one dictionary file and changes its entries, keeping nothing in memory
 * between calls. Readers load the file without taking the lock. A change takes the lock first,
 * then loads, alters and rewrites the whole file, and the lock is held until the member returns. A
 * file that is absent and one without entries both load as nullptr, and each member decides what
 * that means for its caller. Failures are raised, for the caller to handle.
 */
#include "UserDictMgrImpl.h"

#include <sys/stat.h>

#include <ctime>

#include "ServerShared.h"
#include "Sorvin123/UserDictEntryRule.h"
#include "UserDictFile.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "system/FileLock.h"
#include "system/PrivateFiles.h"
#include "system/WindowsPaths.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

// Accepts a null dictionary, so the result of LoadDictFile can be passed on untested. No
// dictionary, no such name and a value of another kind all give nullptr.
std::shared_ptr<lumo::Dictionary> categoryOf(const std::shared_ptr<lumo::Dictionary>& dict, const std::string& name) {
    if (!dict) return nullptr;
    const Variant* found = dict->find(name);
    if (!found || !found->isObject()) return nullptr;
    return std::dynamic_pointer_cast<lumo::Dictionary>(found->obj());
}

// The suffix is added to the whole name, as in "common_chs.qelresx.lock". The lock has a file of
// its own because a save replaces the dictionary file, and a lock held on that would stay with the
// replaced one.
std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    auto lock = file;
    lock += ".lock";
    return lock;
}

// The lock that serialises the changes of every process; the folder is made first.
sys::FileLock lockFor(const std::filesystem::path& file) {
    // The dictionary's folders are this user's alone.
    std::error_code made;
    // The lock file lies in the same folder as the dictionary, so the folder has to exist before
    // the lock can be taken, even for the first entry ever stored.
    if (!sys::makePrivateFolders(file.parent_path(), made))
        throw std::filesystem::filesystem_error("cannot make the folder", file.parent_path(), made);
    return sys::FileLock(lockFileOf(file));
}

}  // namespace

std::string UserDictMgrImpl::GetDictFilePath() {
    std::string system = sys::specialFolder(1);
    // Takes the drive from the front of the path: "D:\Windows" gives "D:". A path without a colon
    // in second place, or an empty one, falls back to "C:".
    std::string drive = system.size() >= 2 && system[1] == ':' ? system.substr(0, 2) : "C:";
    return drive + "\\Program Files\\Common Files\\Tessary\\J8\\Resources\\common_chs.qelresx";
}

std::filesystem::path UserDictMgrImpl::dictFile() { return sys::nativePath(GetDictFilePath()); }

std::shared_ptr<lumo::Dictionary> UserDictMgrImpl::LoadDictFile(const std::filesystem::path& file) {
    if (!FileExists(file.string())) return nullptr;
    return parseUserDict(readUserDictText(file));
}

// The dsn is not used here or in the other members: one file serves them all.
Variant UserDictMgrImpl::GetAllUserDictList(const std::string&) {
    auto dict = LoadDictFile(dictFile());
    return dict ? Variant(dict) : Variant::nothing();
}

Variant UserDictMgrImpl::GetUserDictListByCategory(const std::string&, const std::string& category) {
    auto dict = LoadDictFile(dictFile());
    // Here a missing dictionary is an error, while GetAllUserDictList answers Nothing for it; a
    // missing category is no error in either case.
    if (!dict) automation::raise(automation::err::ObjectNotSet);
    auto found = categoryOf(dict, category);
    return found ? Variant(found) : Variant::nothing();
}

std::string UserDictMgrImpl::GetUserDictTimestamp(const std::string&) {
    auto file = dictFile();
    struct stat st {};
    // The stat result is tested too, since the file may go away after FileExists has seen it. Both
    // cases answer with zeros rather than an error.
    if (!FileExists(file.string()) || ::stat(file.c_str(), &st) != 0) return "0000000000000000";
    time_t seconds = st.st_mtime;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, hence the two corrections. The serial is whole
    // days plus the time as a fraction of a day, so noon adds 0.5.
    automation::Date date{vb::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).serial +
                          vb::TimeSerial(local.tm_hour, local.tm_min, local.tm_sec).serial};
    return FormatTimestamp(date);
}

std::string UserDictMgrImpl::GetUserDictEntry(const std::string&, const std::string& category, const std::string& key,
                                              bool& exists) {
    exists = false;
    auto entries = categoryOf(LoadDictFile(dictFile()), category);
    if (!entries) return {};
    const Variant* value = entries->find(key);
    // Tells a stored empty value from a missing key, since both answer with an empty text.
    exists = value != nullptr;
    return value ? value->toString() : std::string();
}

void UserDictMgrImpl::ModifyUserDictEntry(const std::string&, const std::string& category, const std::string& key,
                                          const std::string& value) {
    // An entry the file could not hold as written is refused before the file is touched.
    if (auto refusal = userDictEntryRefusal(category, key, value))
        automation::raise(static_cast<int32_t>(0x80070057u), "QelSvrmgr.UserDictMgr", *refusal);
    auto file = dictFile();
    // Taken before the file is read: a change another process saved between this read and the
    // write would otherwise be lost.
    auto lock = lockFor(file);
    auto dict = LoadDictFile(file);
    if (!dict) dict = lumo::Dictionary::create();
    auto entries = categoryOf(dict, category);
    if (!entries) {
        entries = lumo::Dictionary::create();
        // The new category is so far in memory alone; it reaches the file with the write at the
        // end.
        dict->setItem(category, Variant(entries));
    }
    const Variant* stored = entries->find(key);
    std::string old = stored ? stored->toString() : std::string();
    // Returning here leaves the file and its modification time, and with it the timestamp, as they
    // were.
    if (vb::StrComp(old, value, vb::CompareMethod::Text) == 0) return;
    entries->setItem(key, Variant(value));
    writeUserDictFile(file, *dict);
}

void UserDictMgrImpl::RemoveUserDictEntry(const std::string&, const std::string& category, const std::string& key) {
    auto file = dictFile();
    auto lock = lockFor(file);
    auto dict = LoadDictFile(file);
    auto entries = categoryOf(dict, category);
    // A missing file, category or key ends here without a write. When the last entry of a category
    // goes, its heading is still written, and the next parse drops it because no entry follows.
    if (!entries || !entries->remove(key)) return;
    writeUserDictFile(file, *dict);
}

}  // namespace Sorvin123
