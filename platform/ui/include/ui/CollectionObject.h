#pragma once
// The late-bound face of a control's item collection (Panels, Tools, Tabs,
// ListItems, ColumnHeaders, Nodes, ListImages): Item (the default member,
// by 1-based index or key), Count, Add, Remove, Clear. The owning control
// supplies the operations; a collection kept after its control is gone
// raises error 91.
#include <functional>
#include <span>
#include <string>

#include "automation/Object.h"

namespace ui {

class CollectionObject : public automation::Object {
public:
    struct Operations {
        std::function<int()> count;
        std::function<automation::Variant(const automation::Variant& indexOrKey)> item;
        std::function<automation::Variant(std::span<automation::Variant> args)> add;  // Missing for left-out arguments
        std::function<void(const automation::Variant& indexOrKey)> remove;
        std::function<void()> clear;
    };

    CollectionObject(std::string typeName, std::weak_ptr<automation::Object> owner, Operations ops);
    const automation::ClassInfo& classInfo() const override;
    std::string className() const override { return typeName_; }

    int count() const;
    automation::Variant item(const automation::Variant& indexOrKey) const;
    automation::Variant add(std::span<automation::Variant> args);
    void remove(const automation::Variant& indexOrKey);
    void clear();

private:
    void check() const;
    std::string typeName_;
    std::weak_ptr<automation::Object> owner_;
    Operations ops_;
};

}  // namespace ui
