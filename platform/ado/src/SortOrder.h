#pragma once
// A Sort text ("FNumber", "a ASC, b DESC", "[Field Name] desc") compiled
// against a recordset's fields, and the stable ordering of a view by it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "RowStore.h"
#include "ValueOrder.h"

namespace ado {

class SortOrder {
public:
    // Error 3265 for an unknown field, 3001 for a malformed text.
    static SortOrder compile(std::string_view text, const RowStore& store);

    bool empty() const { return keys_.empty(); }
    // Orders the row numbers; rows that compare equal keep their order.
    void apply(const RowStore& store, std::vector<uint32_t>& rows) const;

private:
    struct Key {
        size_t field;
        FieldKind kind;
        bool descending;
    };
    std::vector<Key> keys_;
};

}  // namespace ado
