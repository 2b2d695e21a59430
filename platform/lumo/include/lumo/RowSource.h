#pragma once
// Rows kept elsewhere (the result of a query) that record dictionaries read
// their values from on demand, so that a list of many rows is made without
// building a Variant for every value first. What a source hands out never
// changes: later changes to where the rows came from do not reach it.
#include <cstddef>

#include "automation/Variant.h"

namespace lumo {

class RowSource {
public:
    virtual ~RowSource() = default;
    // The value of row `row` (from 0) for the key at `position` (from 0) of
    // the keys the dictionaries on this source are made with.
    virtual automation::Variant value(size_t row, size_t position) const = 0;
};

}  // namespace lumo
