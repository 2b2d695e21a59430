#include "Session.h"

namespace tsql {

std::shared_ptr<Program> ProgramCache::find(const std::string& text) {
    auto it = map_.find(text);
    if (it == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    return it->second.program;
}

void ProgramCache::put(const std::string& text, std::shared_ptr<Program> program) {
    auto it = map_.find(text);
    if (it != map_.end()) {
        it->second.program = std::move(program);
        return;
    }
    lru_.push_front(text);
    map_.emplace(text, Entry{std::move(program), lru_.begin()});
    while (map_.size() > capacity_) {
        map_.erase(lru_.back());
        lru_.pop_back();
    }
}

}  // namespace tsql
