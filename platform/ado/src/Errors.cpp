/*
 * Gives automation callers access to the recorded errors by position, counted from 0.
 */
#include "ado/Errors.h"

#include "ado/ErrorNumbers.h"
#include "automation/ClassInfo.h"

namespace ado {

std::shared_ptr<Error> Errors::item(const automation::Variant& index) const {
    if (!index.isNumber()) raiseAdo(err::ItemNotFound, "ADODB.Errors");
    auto i = index.toLong();
    // With two errors, 0 and 1 are valid and 2 raises. Negatives must be stopped before the cast,
    // which would turn them into huge positions.
    if (i < 0 || i >= count()) raiseAdo(err::ItemNotFound, "ADODB.Errors");
    return items_[static_cast<size_t>(i)];
}

const automation::ClassInfo& Errors::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Errors>("Errors", [](auto& c) {
        c.method("Item", &Errors::item).asDefault();
        c.property("Count", &Errors::count);
        c.method("Clear", &Errors::clear);
        c.method("Refresh", &Errors::refresh);
    });
    return info;
}

}  // namespace ado
