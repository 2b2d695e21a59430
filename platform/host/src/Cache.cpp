/*
 * Keeps values in memory under a category and a key for late-bound callers. One shared object is
 * registered as the global, so its callers see each other's entries, and reading, adding and
 * removing take the same lock. An entry stays until it is added again under the same key or its
 * category is removed.
 */
#include "host/Cache.h"

#include "automation/Registry.h"

namespace host {

std::shared_ptr<Cache> Cache::facade() {
    static const auto cache = std::make_shared<Cache>();
    return cache;
}

automation::Variant Cache::getItem(const std::string& category, const std::string& key,
                                   const automation::Variant& fallback, const automation::Variant&) {
    std::lock_guard lock(mutex_);
    if (auto c = categories_.find(category); c != categories_.end())
        if (auto e = c->second.find(key); e != c->second.end()) return e->second;
    // A miss stores nothing: the fallback is only handed back, and an omitted one becomes an empty
    // Variant.
    return fallback.isMissing() ? automation::Variant() : fallback;
}

void Cache::add(const std::string& category, const std::string& key, const automation::Variant& value,
                const automation::Variant&) {
    std::lock_guard lock(mutex_);
    categories_[category][key] = value;
}

void Cache::removeCategory(const std::string& category) {
    std::lock_guard lock(mutex_);
    categories_.erase(category);
}

const automation::ClassInfo& Cache::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Cache>("CacheFacade", [](auto& c) {
        c.method("GetItem", &Cache::getItem);
        c.method("Add", &Cache::add);
        c.method("RemoveCategory", &Cache::removeCategory);
    });
    return info;
}

void registerCacheFacade() {
    automation::Registry::instance().addGlobal("QelMtsCacheService.CacheFacade", Cache::facade());
}

}  // namespace host
