#pragma once
// A list of toolbar button descriptors ("ZarFunction.Btns") that a caller
// fills and reads back. Add numbers the buttons from 0 with a counter that
// only grows, so that an ID is never handed out twice, even after Remove;
// each is kept under the decimal text of its ID and the first one made is
// the one loaded (BLoad).
//
//   auto btns = std::make_shared<ZarFunction::Btns>();
//   auto first = btns->add("new.bmp", "new_s.bmp", "New", 1, 0, 0, 3);  // ID 0, BLoad
//   btns->item(Variant("0"));       // by key; item(Variant(1)) by position
//   for each (member -4, NewEnum): in the order of adding
//
// Item and Remove pass the collection's error for a position or key not
// there (9 for a position, 5 for a key).
#include <cstdint>
#include <memory>
#include <string>

#include "ZarFunction/Btn.h"
#include "ZarFunction/Collection.h"

namespace ZarFunction {

class Btns : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::shared_ptr<Btn> add(const std::string& fPicture, const std::string& sPicture, const std::string& toolTip,
                             int32_t isBtn, int32_t left, int32_t top, int32_t opt);
    void remove(const automation::Variant& indexOrKey) { items_->remove(indexOrKey); }
    int32_t count() const { return items_->count(); }
    std::shared_ptr<Btn> item(const automation::Variant& indexOrKey) const;
    std::shared_ptr<automation::Enumerator> newEnum() const { return items_->newEnum(); }

private:
    std::shared_ptr<Collection> items_ = Collection::create();
    int32_t created_ = 0;
};

}  // namespace ZarFunction
