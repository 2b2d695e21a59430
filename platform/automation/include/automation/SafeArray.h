#pragma once
// VB arrays: one or more dimensions, each with its own lower bound.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "automation/Variant.h"

namespace automation {

class SafeArray {
public:
    struct Bound {
        int32_t lower = 0;
        int32_t count = 0;
        int32_t upper() const { return lower + count - 1; }
    };

    SafeArray() = default;
    SafeArray(VarType elementType, std::vector<Bound> bounds);

    // Array(a, b, c): a Variant array with lower bound 0.
    static ArrayPtr of(std::initializer_list<Variant> items);
    static ArrayPtr of(std::vector<Variant> items, int32_t lower = 0);
    static ArrayPtr create(VarType elementType, std::vector<Bound> bounds);

    VarType elementType() const { return elementType_; }
    int dimensions() const { return static_cast<int>(bounds_.size()); }
    // LBound/UBound, dimension counted from 1; error 9 when out of range.
    int32_t lbound(int dimension = 1) const;
    int32_t ubound(int dimension = 1) const;
    size_t size() const { return data_.size(); }

    // Element access by VB indices; error 9 when out of bounds.
    Variant& at(int32_t i);
    const Variant& at(int32_t i) const;
    Variant& at(int32_t i, int32_t j);
    const Variant& at(int32_t i, int32_t j) const;
    Variant& at(const std::vector<int32_t>& indices);

    // ReDim [Preserve] of the last dimension (Preserve keeps what fits).
    void redim(std::vector<Bound> bounds, bool preserve);

    std::vector<Variant>& data() { return data_; }
    const std::vector<Variant>& data() const { return data_; }

private:
    size_t offset(const std::vector<int32_t>& indices) const;

    VarType elementType_ = VarType::Variant;
    std::vector<Bound> bounds_;
    std::vector<Variant> data_;  // column-major as VB keeps it (first index fastest)
};

}  // namespace automation
