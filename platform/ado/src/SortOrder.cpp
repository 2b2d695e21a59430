/*
 * Compiles a Sort text into a list of keys and orders row numbers by them. Field names are
 * resolved to positions and kinds once, at compile time, so that the comparisons in apply need no
 * look-up by name. The keys therefore fit only a store with the same fields. An empty text gives
 * no keys, and apply then leaves the rows as they are.
 */
#include "SortOrder.h"

#include <algorithm>

#include "ado/ErrorNumbers.h"
#include "sqldb/Text.h"

namespace ado {

SortOrder SortOrder::compile(std::string_view text, const RowStore& store) {
    SortOrder order;
    size_t i = 0;
    while (i <= text.size()) {
        size_t comma = text.find(',', i);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view part = sqldb::trimBlanks(text.substr(i, comma - i));
        i = comma + 1;
        if (part.empty()) {
            // Only an empty last part is let through: "a," sorts by a, while "a,,b" and ",a" raise
            // the error.
            if (comma == text.size()) break;
            raiseAdo(err::InvalidArgument, "ADODB.Recordset");
        }
        bool descending = false;
        std::string_view name = part;
        if (!part.empty() && part.front() == '[') {
            size_t close = part.find(']');
            if (close == std::string_view::npos) raiseAdo(err::InvalidArgument, "ADODB.Recordset");
            // For "[Field Name] desc" the name becomes "Field Name", blank included, and part
            // keeps "desc" for the direction check below.
            name = part.substr(1, close - 1);
            part = sqldb::trimBlanks(part.substr(close + 1));
        } else {
            size_t blank = part.find_first_of(" \t");
            name = part.substr(0, blank);
            part = blank == std::string_view::npos ? std::string_view() : sqldb::trimBlanks(part.substr(blank));
        }
        if (sqldb::equalsIgnoreCase(part, "desc")) descending = true;
        else if (!part.empty() && !sqldb::equalsIgnoreCase(part, "asc"))
            raiseAdo(err::InvalidArgument, "ADODB.Recordset");
        auto index = store.fieldIndex(name);
        if (!index)
            raiseAdo(err::ItemNotFound, "ADODB.Recordset",
                     std::string(adoErrorText(err::ItemNotFound)) + " (" + std::string(name) + ")");
        order.keys_.push_back({*index, kindOf(store.fields()[*index]), descending});
    }
    return order;
}

void SortOrder::apply(const RowStore& store, std::vector<uint32_t>& rows) const {
    if (keys_.empty()) return;
    std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
        for (const auto& k : keys_) {
            int c = compareStored(k.kind, store.at(a, k.field), store.at(b, k.field));
            // The first key that differs decides. A descending key turns the test round rather
            // than the finished list, so rows with equal keys keep their order there too.
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

}  // namespace ado
