/*
 * Builds button descriptors and keeps them in a Collection, with created_ supplying both the
 * number and the key of the next one.
 */
#include "ZarFunction/Btns.h"

namespace ZarFunction {

using automation::Variant;

std::shared_ptr<Btn> Btns::add(const std::string& fPicture, const std::string& sPicture, const std::string& toolTip,
                               int32_t isBtn, int32_t left, int32_t top, int32_t opt) {
    auto btn = std::make_shared<Btn>();
    btn->FPicture = fPicture;
    btn->SPicture = sPicture;
    btn->ToolTip = toolTip;
    btn->ISBtn = isBtn;
    btn->Left = left;
    btn->Top = top;
    btn->opt = opt;
    btn->ID = created_;
    btn->BLoad = created_ == 0;
    // The key is text, the position a number: after two adds and remove("0"), the next button gets
    // ID 2 and key "2" but stands at position 2.
    items_->add(Variant(btn), Variant(std::to_string(created_)));
    ++created_;
    return btn;
}

std::shared_ptr<Btn> Btns::item(const Variant& indexOrKey) const {
    // The static cast holds because add is the only code that puts anything into items_.
    return std::static_pointer_cast<Btn>(items_->item(indexOrKey).toObject());
}

const automation::ClassInfo& Btns::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Btns>("Btns", [](auto& c) {
        c.method("Add", &Btns::add);
        c.method("Remove", &Btns::remove);
        c.property("Count", &Btns::count);
        c.method("Item", &Btns::item).asDefault();
        c.property("NewEnum", &Btns::newEnum);
    });
    return info;
}

}  // namespace ZarFunction
