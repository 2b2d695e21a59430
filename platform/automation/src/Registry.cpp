#include "automation/Registry.h"

#include <array>
#include <atomic>

#include "automation/Error.h"

namespace automation {

namespace {

std::uint64_t nextGeneration() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The names this thread created objects by last, with the entry each stood
// for. The same few names are asked for again and again (a tier, the log
// service, the shared properties each save), and comparing a name's bytes is
// much cheaper than hashing it without regard to case and comparing it again
// in the map. An entry is used only while its registry's generation is the
// one it was found at: any registration or removal makes every entry stale,
// since a map node's factory may have been replaced or erased. It holds no
// factory of its own, so a stand-in taken out keeps nothing alive.
struct RecentName {
    const void* registry = nullptr;
    std::uint64_t generation = 0;
    std::string name;
    const Registry::Factory* factory = nullptr;
};

struct RecentNames {
    std::array<RecentName, 8> entries;
    std::size_t next = 0;
};

RecentNames& recentNames() {
    thread_local RecentNames names;
    return names;
}

}  // namespace

Registry::Registry() : generation_(nextGeneration()) {}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(std::string_view progId, Factory factory, std::vector<std::string> aliases) {
    std::lock_guard lock(mutex_);
    generation_ = nextGeneration();
    for (const auto& a : aliases) entries_[a] = factory;
    entries_[std::string(progId)] = std::move(factory);
}

void Registry::addGlobal(std::string_view progId, ObjectPtr instance) {
    add(progId, [instance] { return instance; });
}

void Registry::remove(std::string_view progId) {
    std::lock_guard lock(mutex_);
    generation_ = nextGeneration();
    auto it = entries_.find(progId);
    if (it != entries_.end()) entries_.erase(it);
}

bool Registry::contains(std::string_view progId) const {
    std::lock_guard lock(mutex_);
    return entries_.find(progId) != entries_.end();
}

std::vector<std::string> Registry::progIds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& [k, v] : entries_) ids.push_back(k);
    return ids;
}

const Registry::Factory& Registry::factoryOf(std::string_view progId) const {
    // Called with the mutex held: the generation and the map node the entry
    // points into cannot change meanwhile.
    RecentNames& recent = recentNames();
    for (const RecentName& r : recent.entries)
        if (r.registry == this && r.generation == generation_ && r.name == progId) return *r.factory;
    auto it = entries_.find(progId);
    if (it == entries_.end())
        raise(err::CannotCreateObject, "CreateObject", "ActiveX component can't create object: " + std::string(progId));
    RecentName& slot = recent.entries[recent.next];
    recent.next = (recent.next + 1) % recent.entries.size();
    slot.registry = this;
    slot.generation = generation_;
    slot.name.assign(progId);
    slot.factory = &it->second;
    return it->second;
}

ObjectPtr Registry::create(std::string_view progId) const {
    Factory f;
    {
        std::lock_guard lock(mutex_);
        f = factoryOf(progId);
    }
    ObjectPtr o = f();
    if (!o)
        raise(err::CannotCreateObject, "CreateObject", "ActiveX component can't create object: " + std::string(progId));
    return o;
}

void Registry::Override::remember(std::string_view progId) {
    for (const auto& s : saved_)
        if (iequals(s.first, progId)) return;
    std::lock_guard lock(registry_.mutex_);
    auto it = registry_.entries_.find(progId);
    if (it == registry_.entries_.end()) saved_.emplace_back(std::string(progId), std::nullopt);
    else saved_.emplace_back(std::string(progId), it->second);
}

Registry::Override& Registry::Override::add(std::string_view progId, Factory factory) {
    remember(progId);
    registry_.add(progId, std::move(factory));
    return *this;
}

Registry::Override& Registry::Override::addGlobal(std::string_view progId, ObjectPtr instance) {
    remember(progId);
    registry_.addGlobal(progId, std::move(instance));
    return *this;
}

Registry::Override& Registry::Override::remove(std::string_view progId) {
    remember(progId);
    registry_.remove(progId);
    return *this;
}

Registry::Override::~Override() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) registry_.add(it->first, *it->second);
        else registry_.remove(it->first);
    }
}

}  // namespace automation
