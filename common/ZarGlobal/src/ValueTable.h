#pragma once
// Named values whose names compare without regard to letter case: the store
// behind a shared-property group and the data source's shared values.
#include <string>
#include <string_view>
#include <unordered_map>

#include "automation/CaseInsensitive.h"
#include "automation/Variant.h"

namespace ZarGlobal {

class ValueTable {
public:
    bool contains(std::string_view name) const { return values_.find(name) != values_.end(); }
    // The stored value; Empty when absent.
    automation::Variant get(std::string_view name) const {
        auto it = values_.find(name);
        return it == values_.end() ? automation::Variant() : it->second;
    }
    // Adds the name when absent (an object is held by reference, as Variants hold objects).
    void put(std::string_view name, const automation::Variant& value) {
        auto it = values_.find(name);
        if (it == values_.end()) values_.emplace(std::string(name), value);
        else it->second = value;
    }
    size_t size() const { return values_.size(); }

private:
    std::unordered_map<std::string, automation::Variant, automation::CaseInsensitiveHash,
                       automation::CaseInsensitiveEqual>
        values_;
};

}  // namespace ZarGlobal
