#pragma once
// The items of a combo box or list box: texts with ItemData and a selected
// flag, kept sorted when Sorted is set.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class ItemList {
public:
    struct Item {
        std::string text;
        int32_t itemData = 0;
        bool selected = false;
    };

    int count() const { return static_cast<int>(items_.size()); }
    // Adds at `index` (-1: at the end, or in order when sorted); returns the
    // index used (NewIndex). Error 5 for an index past the end.
    int add(const std::string& text, int index = -1);
    void remove(int index);  // error 5 when out of range
    void clear() { items_.clear(); }
    const std::string& text(int index) const;  // error 381 when out of range
    void setText(int index, const std::string& text);
    int32_t itemData(int index) const;
    void setItemData(int index, int32_t v);
    bool selected(int index) const;
    void setSelected(int index, bool v);
    // The first item equal to `text`, else the first starting with it (case
    // ignored); -1 when none.
    int find(const std::string& text) const;
    bool sorted() const { return sorted_; }
    void setSorted(bool v) { sorted_ = v; }
    const std::vector<Item>& items() const { return items_; }

private:
    void check(int index) const;
    std::vector<Item> items_;
    bool sorted_ = false;
};

}  // namespace ui
