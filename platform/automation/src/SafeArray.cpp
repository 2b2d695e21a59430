/*
 * Holds VB-style arrays of one or more dimensions as a flat vector of Variant values beside a list
 * of bounds, each a lower bound and a count. The at() overloads go through offset(), which checks
 * the indices and turns them into a position in the vector. The first dimension varies fastest,
 * and redim() relies on that order to keep old elements in place when the last dimension changes.
 * Bad counts, dimensions and indices raise SubscriptOutOfRange.
 */
#include "automation/SafeArray.h"

#include "automation/Error.h"

namespace automation {

SafeArray::SafeArray(VarType elementType, std::vector<Bound> bounds)
    : elementType_(elementType), bounds_(std::move(bounds)) {
    // No bounds means no elements; otherwise n is the product of the counts, so a single zero
    // count also leaves the array empty.
    size_t n = bounds_.empty() ? 0 : 1;
    for (const auto& b : bounds_) {
        // Must come before the cast, which would turn a negative count into a huge size_t.
        if (b.count < 0) raise(err::SubscriptOutOfRange);
        n *= static_cast<size_t>(b.count);
    }
    data_.resize(n);
    // Typed arrays start with their type's zero value, as Dim does.
    Variant zero;
    switch (elementType) {
        case VarType::String: zero = Variant(std::string()); break;
        case VarType::Integer: zero = Variant(int16_t(0)); break;
        case VarType::Long: zero = Variant(int32_t(0)); break;
        case VarType::Double: zero = Variant(0.0); break;
        case VarType::Boolean: zero = Variant(false); break;
        case VarType::Byte: zero = Variant(uint8_t(0)); break;
        case VarType::Currency: zero = Variant(Currency{}); break;
        case VarType::Date: zero = Variant(Date{}); break;
        case VarType::Object: zero = Variant::nothing(); break;
        default: break;
    }
    if (!zero.isEmpty())
        for (auto& v : data_) v = zero;
}

ArrayPtr SafeArray::of(std::initializer_list<Variant> items) { return of(std::vector<Variant>(items)); }

ArrayPtr SafeArray::of(std::vector<Variant> items, int32_t lower) {
    auto a =
        std::make_shared<SafeArray>(VarType::Variant, std::vector<Bound>{{lower, static_cast<int32_t>(items.size())}});
    a->data_ = std::move(items);
    return a;
}

ArrayPtr SafeArray::create(VarType elementType, std::vector<Bound> bounds) {
    return std::make_shared<SafeArray>(elementType, std::move(bounds));
}

int32_t SafeArray::lbound(int dimension) const {
    // Dimensions are numbered from 1, while bounds_ is indexed from 0.
    if (dimension < 1 || dimension > dimensions()) raise(err::SubscriptOutOfRange);
    return bounds_[dimension - 1].lower;
}

int32_t SafeArray::ubound(int dimension) const {
    if (dimension < 1 || dimension > dimensions()) raise(err::SubscriptOutOfRange);
    return bounds_[dimension - 1].upper();
}

// With bounds {1,3} and {0,2}, the indices (3,1) give 2 + 1 * 3 = 5, the last of six elements.
size_t SafeArray::offset(const std::vector<int32_t>& indices) const {
    if (indices.size() != bounds_.size()) raise(err::SubscriptOutOfRange);
    size_t off = 0, stride = 1;
    for (size_t d = 0; d < bounds_.size(); ++d) {
        int32_t i = indices[d] - bounds_[d].lower;
        if (i < 0 || i >= bounds_[d].count) raise(err::SubscriptOutOfRange);
        off += static_cast<size_t>(i) * stride;
        stride *= static_cast<size_t>(bounds_[d].count);
    }
    return off;
}

Variant& SafeArray::at(int32_t i) { return data_[offset({i})]; }
const Variant& SafeArray::at(int32_t i) const { return data_[offset({i})]; }
Variant& SafeArray::at(int32_t i, int32_t j) { return data_[offset({i, j})]; }
const Variant& SafeArray::at(int32_t i, int32_t j) const { return data_[offset({i, j})]; }
Variant& SafeArray::at(const std::vector<int32_t>& indices) { return data_[offset(indices)]; }

void SafeArray::redim(std::vector<Bound> bounds, bool preserve) {
    // Built before anything is moved, so that a bad count raises while the old contents are still
    // whole.
    SafeArray fresh(elementType_, bounds);
    if (preserve && !data_.empty()) {
        // Preserve may only change the last dimension's upper bound.
        if (bounds.size() != bounds_.size()) raise(err::SubscriptOutOfRange);
        for (size_t d = 0; d + 1 < bounds.size(); ++d)
            if (bounds[d].lower != bounds_[d].lower || bounds[d].count != bounds_[d].count)
                raise(err::SubscriptOutOfRange);
        size_t inner = 1;
        for (size_t d = 0; d + 1 < bounds.size(); ++d) inner *= static_cast<size_t>(bounds[d].count);
        // Growing {1,3},{0,2} to {1,3},{0,4} keeps 3 * min(4,2) = 6 elements, and element (2,1)
        // stays at position 4.
        size_t keep = inner * static_cast<size_t>(std::min(bounds.back().count, bounds_.back().count));
        for (size_t k = 0; k < keep; ++k) fresh.data_[k] = std::move(data_[k]);
    }
    *this = std::move(fresh);
}

}  // namespace automation
