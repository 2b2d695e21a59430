/*
 * Detects whether a stored record has changed since it was read. A record carries the values it
 * was read with as a nested dictionary, which recordAsReadOf fetches; refuseChangedRecord compares
 * that with what is stored now and raises an error on the first difference. Comparison goes by
 * content and follows nested dictionaries and vectors.
 */
#include "host/RecordAsRead.h"

#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace host {

namespace {

bool sameValue(const automation::Variant& a, const automation::Variant& b);

// Equal counts make one direction enough: {A, B} against {A, C} fails when B is not found. The
// order of entries doesn't matter.
bool sameDictionary(const lumo::Dictionary& a, const lumo::Dictionary& b) {
    if (a.count() != b.count()) return false;
    for (const auto& entry : a.entries()) {
        const automation::Variant* other = b.find(entry.key);
        if (!other || !sameValue(entry.value, *other)) return false;
    }
    return true;
}

bool sameVector(const lumo::Vector& a, const lumo::Vector& b) {
    if (a.count() != b.count()) return false;
    // Vector positions start at 1, so the last item is count() itself.
    for (int32_t i = 1; i <= a.count(); ++i)
        if (!sameValue(a.item(i), b.item(i))) return false;
    return true;
}

bool sameObject(const automation::ObjectPtr& a, const automation::ObjectPtr& b) {
    // Covers the same instance and two null pointers. Objects that are neither both dictionaries
    // nor both vectors are equal only this way.
    if (a == b) return true;
    auto da = std::dynamic_pointer_cast<lumo::Dictionary>(a), db = std::dynamic_pointer_cast<lumo::Dictionary>(b);
    if (da && db) return sameDictionary(*da, *db);
    auto va = std::dynamic_pointer_cast<lumo::Vector>(a), vb = std::dynamic_pointer_cast<lumo::Vector>(b);
    return va && vb && sameVector(*va, *vb);
}

bool sameValue(const automation::Variant& a, const automation::Variant& b) {
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && sameObject(a.obj(), b.obj());
    // A column that holds nothing reads as Null or Empty, as the reader has it.
    if (a.isEmptyOrNull() || b.isEmptyOrNull()) return a.isEmptyOrNull() && b.isEmptyOrNull();
    // A number written again as another storage type (2 as 2.0) is the same number.
    if (a.isNumber() && b.isNumber()) return a.toDouble() == b.toDouble();
    return a.sameAs(b);
}

}  // namespace

std::shared_ptr<lumo::Dictionary> recordAsReadOf(const lumo::Dictionary& record) {
    const automation::Variant* value = record.find(RecordAsReadKey);
    if (!value || !value->isObject()) return nullptr;
    return std::dynamic_pointer_cast<lumo::Dictionary>(value->obj());
}

void refuseChangedRecord(const lumo::Dictionary& asRead, const lumo::Dictionary* storedNow,
                         const std::vector<std::string>& columns, const std::string& source) {
    for (const auto& column : columns) {
        const automation::Variant* read = asRead.find(column);
        // A column that was not read can't be judged and is skipped. A column that was read but is
        // no longer stored counts as changed, as does a null storedNow.
        if (!read) continue;
        const automation::Variant* now = storedNow ? storedNow->find(column) : nullptr;
        if (!now || !sameValue(*read, *now)) automation::raise(RecordChangedError, source, RecordChangedText);
    }
}

std::vector<std::string> entryNames(const lumo::Dictionary& record) {
    std::vector<std::string> names;
    for (const auto& entry : record.entries()) names.emplace_back(entry.key);
    return names;
}

}  // namespace host
