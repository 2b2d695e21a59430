#pragma once
// A map keyed by long texts (SQL statements, batches), which finds a text as
// it is given: no copy of the text is made to look it up.
//
//     sqldb::TextKeyedMap<Entry> cache;
//     auto it = cache.find(std::string_view(sql));   // no std::string made

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sqldb {

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename T>
using TextKeyedMap = std::unordered_map<std::string, T, TextKeyHash, std::equal_to<>>;

}  // namespace sqldb

#if defined(__GLIBCXX__)
// A long text's hash is dear: the map keeps each key's hash beside it, as it
// does with std::hash<std::string>, instead of hashing the keys of a bucket
// again as it walks them.
template <>
struct std::__is_fast_hash<sqldb::TextKeyHash> : std::false_type {};
#endif
