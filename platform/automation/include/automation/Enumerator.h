#pragma once
// What a collection's enumerator member (number -4, its member named
// "NewEnum") hands out: a
// cursor over a snapshot of the items, in order. A For Each of a script or
// of C++ reads it item by item:
//
//   auto e = automation::Enumerator::create({a, b, c});
//   automation::Variant item;
//   while (e->next(item)) use(item);
//
// Late-bound members: Next (the next item, Empty after the last; EOF tells
// the end), Skip(n), Reset, Clone. Nothing throws.
#include <memory>
#include <vector>

#include "automation/ClassInfo.h"

namespace automation {

// The member number a For Each asks for: a class's member named "NewEnum".
constexpr DispId DispIdNewEnum = -4;

class Enumerator : public Object {
public:
    explicit Enumerator(std::vector<Variant> items = {}) : items_(std::move(items)) {}
    static std::shared_ptr<Enumerator> create(std::vector<Variant> items) {
        return std::make_shared<Enumerator>(std::move(items));
    }

    const ClassInfo& classInfo() const override;

    // The next item into `item`; false (item untouched) after the last.
    bool next(Variant& item);
    bool eof() const { return position_ >= items_.size(); }
    // Skips up to `count` items; false when fewer were left.
    bool skip(int32_t count);
    void reset() { position_ = 0; }
    std::shared_ptr<Enumerator> clone() const;

private:
    Variant nextMember();

    std::vector<Variant> items_;
    size_t position_ = 0;
};

}  // namespace automation
