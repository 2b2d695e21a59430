/*
 * Serves a recordset's columns to callers as a collection, using a back pointer to the recordset
 * and a cache of Field wrappers. Lookups and writes go through the recordset, which resolves names
 * and numbers. Append and delete edit its list of declared fields, which they refuse to do while
 * it is open, and then drop the cache.
 */
#include "ado/Fields.h"

#include "ErrorSources.h"
#include "RowStore.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"

namespace ado {

// A collection that outlives its recordset has a null owner after detach, so it raises here
// instead of following a dead pointer.
Recordset& Fields::owner() const {
    if (!owner_) raiseAdo(err::ObjectNotSet, kFieldsSource);
    return *owner_;
}

int32_t Fields::count() const { return static_cast<int32_t>(owner().fieldCount()); }

std::shared_ptr<Field> Fields::at(size_t index) {
    auto& rs = owner();
    if (index >= rs.fieldCount()) return nullptr;
    // The wrappers are made together on first use after a reset, so repeated lookups of a column
    // return the same Field object.
    if (items_.size() != rs.fieldCount()) {
        items_.clear();
        for (size_t i = 0; i < rs.fieldCount(); ++i) items_.push_back(std::make_shared<Field>(&rs, i));
    }
    return items_[index];
}

std::shared_ptr<Field> Fields::item(const automation::Variant& index) { return at(owner().fieldIndex(index)); }

void Fields::letItem(const automation::Variant& index, const automation::Variant& value) {
    owner().setValue(owner().fieldIndex(index), value);
}

void Fields::append(const std::string& name, int32_t type, std::optional<int32_t> definedSize,
                    std::optional<int32_t> attributes, const automation::Variant&) {
    auto& rs = owner();
    if (rs.store_) raiseAdo(err::ObjectOpen, kFieldsSource);
    if (name.empty()) raiseAdo(err::InvalidArgument, kFieldsSource);
    if (rs.findField(name)) raiseAdo(err::ObjectInCollection, kFieldsSource);
    rs.appended_.push_back(
        FieldInfo::fromAppend(name, type, definedSize.value_or(0), attributes.value_or(adFldUnspecified)));
    reset();
}

void Fields::deleteField(const automation::Variant& index) {
    auto& rs = owner();
    if (rs.store_) raiseAdo(err::ObjectOpen, kFieldsSource);
    // With no store the recordset resolves the index against appended_, and an unknown one raises,
    // so the erase position is valid.
    auto i = rs.fieldIndex(index);
    rs.appended_.erase(rs.appended_.begin() + static_cast<std::ptrdiff_t>(i));
    reset();
}

void Fields::reset() {
    for (auto& f : items_) f->detach();
    items_.clear();
}

void Fields::detach() {
    reset();
    owner_ = nullptr;
}

const automation::ClassInfo& Fields::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Fields>("Fields", [](auto& c) {
        c.property("Item", &Fields::item, &Fields::letItem).asDefault();
        c.property("Count", &Fields::count);
        c.method("Append", &Fields::append);
        c.method("Delete", &Fields::deleteField);
        c.method("Refresh", &Fields::refresh);
    });
    return info;
}

}  // namespace ado
