#pragma once
// A process-wide cache of values and objects by category and key: the
// host's cache facade ("QelMtsCacheService.CacheFacade", one global object)
// and the cache of the host main object.
//   GetItem(Category, Key, [Default], [Server]) -> the entry, or Default
//   Add(Category, Key, Value, [Server])          adds or replaces the entry
//   RemoveCategory(Category)                     drops every entry of it
// Categories and keys compare without regard to letter case.
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"

namespace host {

class Cache : public automation::Object {
public:
    static std::shared_ptr<Cache> facade();

    automation::Variant getItem(const std::string& category, const std::string& key,
                                const automation::Variant& fallback, const automation::Variant& server);
    void add(const std::string& category, const std::string& key, const automation::Variant& value,
             const automation::Variant& server);
    void removeCategory(const std::string& category);

    const automation::ClassInfo& classInfo() const override;

private:
    using Entries = std::unordered_map<std::string, automation::Variant, automation::CaseInsensitiveHash,
                                       automation::CaseInsensitiveEqual>;
    std::mutex mutex_;
    std::unordered_map<std::string, Entries, automation::CaseInsensitiveHash, automation::CaseInsensitiveEqual>
        categories_;
};

void registerCacheFacade();

}  // namespace host
