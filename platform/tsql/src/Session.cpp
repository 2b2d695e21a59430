/*
 * Keeps two least-recently-used caches: programs by the shape of their text, and texts exactly as
 * written. In both, a list orders the keys by use and a map holds the entries, each with an
 * iterator to its list node, so a hit moves the node to the front without copying the key. The
 * list, the map and the byte count must change together.
 */
#include "Session.h"

namespace tsql {

// A shape that is found counts as used even when none of its programs matches the pinned literals.
std::shared_ptr<Program> ProgramCache::find(const std::string& shape, const std::vector<std::string>& literals) {
    auto it = map_.find(shape);
    if (it == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    for (const auto& program : it->second.programs) {
        bool same = true;
        for (const auto& [ordinal, text] : program->pinnedLiterals)
            if (static_cast<std::size_t>(ordinal) >= literals.size() ||
                literals[static_cast<std::size_t>(ordinal)] != text) {
                same = false;
                break;
            }
        if (same) return program;
    }
    return nullptr;
}

void ProgramCache::put(const std::string& shape, std::shared_ptr<Program> program) {
    auto it = map_.find(shape);
    if (it != map_.end()) {
        auto& programs = it->second.programs;
        // A shape holds at most eight programs: a ninth drops the one added first, however
        // recently it ran.
        if (programs.size() >= 8) programs.erase(programs.begin());
        programs.push_back(std::move(program));
        return;
    }
    lru_.push_front(shape);
    bytes_ += shape.size();
    map_.emplace(shape, Entry{{std::move(program)}, lru_.begin()});
    // The newest entry stays, however long.
    while (map_.size() > 1 && (map_.size() > capacity_ || bytes_ > maxBytes_)) {
        bytes_ -= lru_.back().size();
        // The key is read from the list's last node, so that node must outlive the erase.
        map_.erase(lru_.back());
        lru_.pop_back();
    }
}

const TextCache::Entry* TextCache::find(std::string_view text) {
    auto it = map_.find(text);
    if (it == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    return &it->second.entry;
}

void TextCache::put(std::string_view text, Entry entry) {
    std::string key(text);
    auto it = map_.find(key);
    if (it != map_.end()) {
        it->second.entry = std::move(entry);
        return;
    }
    lru_.push_front(key);
    bytes_ += key.size();
    map_.emplace(std::move(key), Slot{std::move(entry), lru_.begin()});
    while (map_.size() > 1 && (map_.size() > capacity_ || bytes_ > maxBytes_)) {
        bytes_ -= lru_.back().size();
        map_.erase(lru_.back());
        lru_.pop_back();
    }
}

}  // namespace tsql
