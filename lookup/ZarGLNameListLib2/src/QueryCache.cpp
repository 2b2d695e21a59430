#include "QueryCache.h"

#include "automation/CaseInsensitive.h"

namespace ZarGLNameListLib2 {
namespace {

std::string lower(std::string_view s) { return automation::asciiLowerCopy(s); }

}  // namespace

const QueryCache::Entry* QueryCache::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool QueryCache::holdsEveryMatch(const Entry& entry, const std::string& text) {
    if (!entry.fetchedFor) return true;
    // The database matched the text without regard to letter case.
    if (entry.narrowField.empty()) return lower(text) == lower(*entry.fetchedFor);
    return lower(text).find(lower(*entry.fetchedFor)) != std::string::npos;
}

}  // namespace ZarGLNameListLib2
