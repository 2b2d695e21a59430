/*
 * Keeps a command's parameters in the order they were added and finds them by position or name.
 * Reading, assigning and deleting an item go through indexOf, which either returns a valid
 * position or raises, so none of them checks the result again. Adding goes through one method that
 * refuses an object already in the list.
 */
#include "ado/Parameters.h"

#include "ErrorSources.h"
#include "ado/ErrorNumbers.h"
#include "automation/ClassInfo.h"
#include "sqldb/Text.h"

namespace ado {

namespace {

// One leading @ is ignored on both sides, so "@Id" finds a parameter named "id".
std::string_view bare(std::string_view name) {
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    return name;
}
}  // namespace

size_t Parameters::indexOf(const automation::Variant& index) const {
    if (index.isNumber()) {
        auto i = index.toLong();
        if (i >= 0 && i < count()) return static_cast<size_t>(i);
    } else {
        auto name = index.toString();
        // The first match wins. Since add compares objects and not names, two parameters may share
        // a name, and the later one is then reached by position.
        for (size_t i = 0; i < items_.size(); ++i)
            if (sqldb::equalsIgnoreCase(bare(items_[i]->name()), bare(name))) return i;
    }
    raiseAdo(err::ItemNotFound, kParametersSource);
}

std::shared_ptr<Parameter> Parameters::item(const automation::Variant& index) const { return items_[indexOf(index)]; }

void Parameters::letItem(const automation::Variant& index, const automation::Variant& value) {
    items_[indexOf(index)]->setValue(value);
}

void Parameters::append(const automation::Variant& parameter) {
    auto p = std::dynamic_pointer_cast<Parameter>(parameter.toObject());
    if (!p) raiseAdo(err::InvalidArgument, kParametersSource);
    add(std::move(p));
}

void Parameters::add(std::shared_ptr<Parameter> parameter) {
    for (const auto& p : items_)
        if (p == parameter) raiseAdo(err::ObjectInCollection, kParametersSource);
    items_.push_back(std::move(parameter));
}

void Parameters::deleteParameter(const automation::Variant& index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(indexOf(index)));
}

const automation::ClassInfo& Parameters::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Parameters>("Parameters", [](auto& c) {
        c.property("Item", &Parameters::item, &Parameters::letItem).asDefault();
        c.property("Count", &Parameters::count);
        c.method("Append", &Parameters::append);
        c.method("Delete", &Parameters::deleteParameter);
        c.method("Refresh", &Parameters::refresh);
    });
    return info;
}

}  // namespace ado
