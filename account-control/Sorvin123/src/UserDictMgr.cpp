/*
 * Gives late-bound callers the dictionary operations of UserDictMgrImpl without letting a failure
 * reach them. Each operation runs its implementation member inside quietCall, which logs whatever
 * is thrown and answers with an empty value instead. A caller therefore cannot tell a failure from
 * an empty result by the answer; the server log tells them apart. classInfo publishes the same
 * quiet members under the names used for late binding.
 */
#include "Sorvin123/UserDictMgr.h"

#include "DefaultSource.h"
#include "Logger.h"
#include "UserDictMgrImpl.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

// A failure becomes an entry in the server log and the member's empty answer.
template <class F, class R>
R quietCall(const char* context, R empty, F&& work) {
    try {
        return work();
    } catch (...) {
        // The exception is turned into an error record inside the handler, while it is still the
        // current one, and the log entry is written before the error object is cleared.
        LogError(context, automation::TrapError(kDefaultSource));
        automation::Err().clear();
        return empty;
    }
}

}  // namespace

// The logger is set up here too: otherwise this class's failures would
// vanish on a thread that never made an AcctMgr or clsAct.
UserDictMgr::UserDictMgr() : impl_(std::make_unique<UserDictMgrImpl>()) { InitLogger(); }
UserDictMgr::~UserDictMgr() = default;

Variant UserDictMgr::getAllUserDictList(const std::string& dsn) {
    // Nothing is also the answer when there is no dictionary, but that case adds no log entry.
    return quietCall("UserDictMgr::GetAllUserDictList()", Variant::nothing(),
                     [&] { return impl_->GetAllUserDictList(dsn); });
}

Variant UserDictMgr::getUserDictListByCategory(const std::string& dsn, const std::string& category) {
    // A missing dictionary is an error in the implementation and so is logged here; a missing
    // category in an existing dictionary answers Nothing without an entry.
    return quietCall("UserDictMgr::GetUserDictListByCategory()", Variant::nothing(),
                     [&] { return impl_->GetUserDictListByCategory(dsn, category); });
}

std::string UserDictMgr::getUserDictTimestamp(const std::string& dsn) {
    // An empty text means failure; a missing file gives a row of zeros instead.
    return quietCall("UserDictMgr::GetUserDictTimestamp()", std::string(),
                     [&] { return impl_->GetUserDictTimestamp(dsn); });
}

std::string UserDictMgr::getUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                                          bool& exists) {
    // Set before the work starts, so a failed call does not leave the caller's earlier value
    // standing.
    exists = false;
    return quietCall("UserDictMgr::GetUserDictEntry()", std::string(),
                     [&] { return impl_->GetUserDictEntry(dsn, category, key, exists); });
}

void UserDictMgr::modifyUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                                      const std::string& value) {
    // quietCall has to return something, so the work answers 0, which is dropped. An entry refused
    // by the rule also ends as a log entry, and the caller is not told.
    quietCall("UserDictMgr::ModifyUserDictEntry()", 0, [&] {
        impl_->ModifyUserDictEntry(dsn, category, key, value);
        return 0;
    });
}

void UserDictMgr::removeUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key) {
    quietCall("UserDictMgr::RemoveUserDictEntry()", 0, [&] {
        impl_->RemoveUserDictEntry(dsn, category, key);
        return 0;
    });
}

const automation::ClassInfo& UserDictMgr::classInfo() const {
    // Built at the first call and shared by all instances; the language makes the initialisation
    // of a local static safe across threads.
    static const automation::ClassInfo info = automation::ClassInfo::build<UserDictMgr>("UserDictMgr", [](auto& c) {
        c.method("GetAllUserDictList", &UserDictMgr::getAllUserDictList);
        c.method("GetUserDictListByCategory", &UserDictMgr::getUserDictListByCategory);
        c.method("GetUserDictTimestamp", &UserDictMgr::getUserDictTimestamp);
        c.method("GetUserDictEntry", &UserDictMgr::getUserDictEntry);
        c.method("ModifyUserDictEntry", &UserDictMgr::modifyUserDictEntry);
        c.method("RemoveUserDictEntry", &UserDictMgr::removeUserDictEntry);
    });
    return info;
}

}  // namespace Sorvin123
