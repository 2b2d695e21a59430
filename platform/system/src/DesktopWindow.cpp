/*
 * Keeps a table of named objects shared by the whole process, guarded by one mutex and matched
 * without regard to letter case. The same file supplies the process id, cached in an atomic, and
 * the property bag's name, which is that id as text.
 */
#include "system/DesktopWindow.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "automation/CaseInsensitive.h"

namespace sys {
namespace {

struct Properties {
    std::mutex mutex;
    std::unordered_map<std::string, automation::ObjectPtr, automation::CaseInsensitiveHash,
                       automation::CaseInsensitiveEqual>
        objects;
};

Properties& properties() {
    static Properties p;
    return p;
}

}  // namespace

void DesktopWindow::setProperty(std::string_view name, automation::ObjectPtr object) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    // A null object takes the name out, so a null from property() means that nothing is stored.
    if (object) p.objects[std::string(name)] = std::move(object);
    else p.objects.erase(std::string(name));
}

automation::ObjectPtr DesktopWindow::property(std::string_view name) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    auto it = p.objects.find(std::string(name));
    return it == p.objects.end() ? nullptr : it->second;
}

bool DesktopWindow::removeProperty(std::string_view name) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    return p.objects.erase(std::string(name)) > 0;
}

namespace {

// The id is asked of the system once per process: every property read names
// the bag by it. A child made by fork asks again.
std::atomic<int32_t> knownProcessId{0};

}  // namespace

int32_t currentProcessId() {
    int32_t id = knownProcessId.load(std::memory_order_relaxed);
    if (id != 0) return id;
    // The fork handler is registered once, before the id is first cached. If that fails, the id is
    // not cached, since a forked child would otherwise go on using its parent's.
    static const bool forgetsAtFork = [] {
        return ::pthread_atfork(nullptr, nullptr, [] { knownProcessId.store(0, std::memory_order_relaxed); }) == 0;
    }();
    id = static_cast<int32_t>(::getpid());
    if (forgetsAtFork) knownProcessId.store(id, std::memory_order_relaxed);
    return id;
}

std::string propertyBagName() { return std::to_string(currentProcessId()); }

}  // namespace sys
