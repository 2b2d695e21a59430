/*
 * Keeps named values per process id in one store in memory, shared by all ShareProps objects,
 * which hold no values of their own. The static helpers work on the entry of the current process,
 * and one mutex guards every access.
 */
#include "host/ShareProps.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "automation/CaseInsensitive.h"
#include "automation/Registry.h"
#include "system/DesktopWindow.h"

namespace host {
namespace {

using Values = std::unordered_map<std::string, automation::Variant, automation::CaseInsensitiveHash,
                                  automation::CaseInsensitiveEqual>;

// Property names compare without regard to case, so "Name" and "NAME" are one property of a
// process.
struct Store {
    std::mutex mutex;
    std::map<int32_t, Values> byProcess;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

automation::Variant ShareProps::getProperty(int32_t processId, const std::string& name) const {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    auto process = s.byProcess.find(processId);
    // An unknown process and an unknown name both give Empty, and a read never creates an entry.
    if (process == s.byProcess.end()) return {};
    auto it = process->second.find(name);
    return it == process->second.end() ? automation::Variant() : it->second;
}

void ShareProps::setProperty(int32_t processId, const std::string& name, const automation::Variant& value) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Storing Nothing or Empty deletes the property, so a stored Empty cannot be told from an
    // absent one.
    if (value.isNothing() || value.isEmpty()) s.byProcess[processId].erase(name);
    else s.byProcess[processId][name] = value;
}

// setProperty takes the lock itself; the mutex is not recursive, so it must not be held when
// calling it.
void ShareProps::removeProperty(int32_t processId, const std::string& name) {
    setProperty(processId, name, automation::Variant());
}

automation::Variant ShareProps::current(std::string_view name) {
    return ShareProps().getProperty(sys::currentProcessId(), std::string(name));
}

void ShareProps::setCurrent(std::string_view name, const automation::Variant& value) {
    ShareProps().setProperty(sys::currentProcessId(), std::string(name), value);
}

// Drops all properties of this process at once and leaves those stored under other process ids.
void ShareProps::clearCurrent() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.byProcess.erase(sys::currentProcessId());
}

const automation::ClassInfo& ShareProps::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ShareProps>("ShareProps", [](auto& c) {
        c.method("GetProperty", &ShareProps::getProperty);
        c.method("SetProperty", &ShareProps::setProperty);
        c.method("RemoveProperty", &ShareProps::removeProperty);
    });
    return info;
}

void registerShareProps() {
    automation::Registry::instance().addClass<ShareProps>("QelPropsMgr.ShareProps", {"ZarPropsMgr.ShareProps"});
}

}  // namespace host
