#pragma once
// VB's Collection as the library's objects hand it out: items in the order
// they were added, each optionally under a text key (keys compare without
// regard to case). Item and Remove take a position (from 1) or a key.
//
//   auto c = ZarFunction::Collection::create();
//   c->add(5, "K");
//   c->item("k");            // 5
//
// Errors: 457 for a key already in use, 5 for a key not there, 9 for a
// position outside 1..Count. NewEnum (member -4) walks the items.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Enumerator.h"

namespace ZarFunction {

class Collection : public automation::Object {
public:
    static std::shared_ptr<Collection> create() { return std::make_shared<Collection>(); }
    const automation::ClassInfo& classInfo() const override;

    void add(const automation::Variant& item, const automation::Variant& key = automation::Variant::missing());
    void remove(const automation::Variant& indexOrKey);
    automation::Variant item(const automation::Variant& indexOrKey) const;
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    std::shared_ptr<automation::Enumerator> newEnum() const;

private:
    struct Entry {
        std::optional<std::string> key;
        automation::Variant value;
    };
    size_t positionOf(const automation::Variant& indexOrKey) const;
    void addMember(const automation::Variant& item, const automation::Variant& key);

    std::vector<Entry> items_;
};

}  // namespace ZarFunction
