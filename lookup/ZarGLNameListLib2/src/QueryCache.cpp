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
    // A set fetched for a text is asked again with the new text; a whole list
    // (the text plays no part in its query) is narrowed whatever its size.
    if (entry.fetchedFor && entry.records > kNarrowAtMost) return false;
    if (!entry.fetchedFor) return true;
    // The database matched the text without regard to letter case.
    if (entry.narrowField.empty()) return lower(text) == lower(*entry.fetchedFor);
    return lower(text).find(lower(*entry.fetchedFor)) != std::string::npos;
}

}  // namespace ZarGLNameListLib2
