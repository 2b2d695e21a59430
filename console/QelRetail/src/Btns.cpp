/*
 * Keeps tool buttons in the order they were added and hands each one out as a newly made
 * dictionary, so changing a result leaves the stored button alone.
 */
#include "QelRetail/Btns.h"

#include "lumo/Dictionary.h"

namespace QelRetail {

const automation::ClassInfo& Btns::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Btns>("Btns", [](auto& c) {
        c.method("Add", &Btns::add);
        c.property("Count", &Btns::count);
        c.method("Item", &Btns::item).asDefault();
    });
    return info;
}

void Btns::add(const std::string& picture, const std::string& selectedPicture, const std::string& toolTip,
               int32_t isButton, int32_t left, int32_t top, int32_t option) {
    items_.push_back(Btn{picture, selectedPicture, toolTip, isButton, left, top, option});
}

automation::Variant Btns::item(int32_t i) const {
    // With three buttons, 1 reads items_[0] and 3 reads items_[2], while 0 and 4 raise the error.
    // The check also keeps the subtraction below from going negative.
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Btns.Item");
    const Btn& b = items_[static_cast<size_t>(i - 1)];
    auto d = lumo::Dictionary::create();
    d->setItem("FFPicture", b.picture);
    d->setItem("FSPicture", b.selectedPicture);
    d->setItem("FToolTip", b.toolTip);
    d->setItem("FISBtn", b.isButton);
    d->setItem("FLeft", b.left);
    d->setItem("FTop", b.top);
    d->setItem("FOpt", b.option);
    return d;
}

}  // namespace QelRetail
