#include "automation/Registry.h"

#include "automation/Error.h"

namespace automation {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(std::string_view progId, Factory factory, std::vector<std::string> aliases) {
    std::lock_guard lock(mutex_);
    for (const auto& a : aliases) entries_[a] = factory;
    entries_[std::string(progId)] = std::move(factory);
}

void Registry::addGlobal(std::string_view progId, ObjectPtr instance) {
    add(progId, [instance] { return instance; });
}

void Registry::remove(std::string_view progId) {
    std::lock_guard lock(mutex_);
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

ObjectPtr Registry::create(std::string_view progId) const {
    Factory f;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(progId);
        if (it == entries_.end())
            raise(err::CannotCreateObject, "CreateObject",
                  "ActiveX component can't create object: " + std::string(progId));
        f = it->second;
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
