#pragma once
// The storage of the controls' item collections (list items, column headers,
// nodes, panels, tools, tabs, images): items counted from 1, optional keys
// compared without regard to case, unique, and never all digits (VB refuses
// those with error 35603).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/Variant.h"
#include "ui/Types.h"

namespace ui {

void checkCollectionKey(const std::string& key);  // error 35603 for a key of digits only

template <class T>
class KeyedItems {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::vector<std::shared_ptr<T>>& all() const { return items_; }
    std::vector<std::shared_ptr<T>>& all() { return items_; }

    // Nullptr when no item has the key.
    std::shared_ptr<T> findKey(const std::string& key) const {
        if (key.empty()) return nullptr;
        for (const auto& i : items_)
            if (automation::iequals(i->key(), key)) return i;
        return nullptr;
    }
    // By 1-based index or by key; error 35600 / 35601 when missing.
    std::shared_ptr<T> item(const automation::Variant& indexOrKey) const {
        if (indexOrKey.isString()) {
            if (auto f = findKey(indexOrKey.str())) return f;
            automation::raise(uierr::ElementNotFound, "Collection", "Element not found");
        }
        int i = indexOrKey.toLong();
        if (i < 1 || i > count()) automation::raise(uierr::IndexOutOfBounds, "Collection", "Index out of bounds");
        return items_[static_cast<size_t>(i - 1)];
    }
    // Inserts at 1-based `index` (0 or past the end appends); checks the key.
    void insert(std::shared_ptr<T> x, int index = 0) {
        if (!x->key().empty()) {
            checkCollectionKey(x->key());
            if (findKey(x->key()))
                automation::raise(uierr::KeyNotUnique, "Collection", "Key is not unique in collection");
        }
        if (index < 0 || index > count() + 1)
            automation::raise(uierr::IndexOutOfBounds, "Collection", "Index out of bounds");
        if (index == 0) index = count() + 1;
        items_.insert(items_.begin() + (index - 1), std::move(x));
    }
    void remove(const automation::Variant& indexOrKey) {
        auto x = item(indexOrKey);
        items_.erase(std::find(items_.begin(), items_.end(), x));
    }
    void clear() { items_.clear(); }
    // 1-based position of an item, 0 when absent.
    int indexOf(const T* x) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == x) return static_cast<int>(i) + 1;
        return 0;
    }

private:
    std::vector<std::shared_ptr<T>> items_;
};

}  // namespace ui
