/*
 * Walks a list of items with a cursor, position_, which is the index of the next item to hand out.
 * classInfo makes the cursor callable by name, where Next takes its item as a return value.
 */
#include "automation/Enumerator.h"

namespace automation {

bool Enumerator::next(Variant& item) {
    if (eof()) return false;
    item = items_[position_++];
    return true;
}

// With 2 items left, skip(2) and skip(3) both end at the end of the list, but only skip(2) returns
// true. A negative count moves nothing.
bool Enumerator::skip(int32_t count) {
    if (count < 0) return false;
    size_t left = items_.size() - position_;
    if (static_cast<size_t>(count) > left) {
        position_ = items_.size();
        return false;
    }
    position_ += static_cast<size_t>(count);
    return true;
}

std::shared_ptr<Enumerator> Enumerator::clone() const {
    auto copy = create(items_);
    copy->position_ = position_;
    return copy;
}

Variant Enumerator::nextMember() {
    Variant item;
    next(item);
    return item;
}

const ClassInfo& Enumerator::classInfo() const {
    static const ClassInfo info = ClassInfo::build<Enumerator>("Enumerator", [](auto& c) {
        c.method("Next", &Enumerator::nextMember);
        c.property("EOF", &Enumerator::eof);
        c.method("Skip", &Enumerator::skip);
        c.method("Reset", &Enumerator::reset);
        c.method("Clone", &Enumerator::clone);
    });
    return info;
}

}  // namespace automation
