#pragma once
// A map keyed by long texts (SQL statements, batches), which finds a text as
// it is given: no copy of the text is made to look it up.
//
//     sqldb::TextKeyedMap<Entry> cache;
//     auto it = cache.find(std::string_view(sql));   // no std::string made

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sqldb {

// A long text (a batch is some kilobytes, and is looked up again at every
// run) is hashed by its length, its head, its tail and one word in every
// sixty-four bytes between them, not byte by byte: texts that differ only
// where no byte is read share a bucket, and the map's comparison of the whole
// text still tells them apart. A short text is hashed whole.
struct TextKeyHash {
    using is_transparent = void;
    static constexpr std::size_t kWhole = 256;
    static constexpr std::size_t kEnd = 128;
    static constexpr std::size_t kStride = 64;
    std::size_t operator()(std::string_view text) const noexcept {
        std::hash<std::string_view> whole;
        if (text.size() <= kWhole) return whole(text);
        std::size_t h = whole(text.substr(0, kEnd)) ^ (whole(text.substr(text.size() - kEnd)) * 0x9E3779B97F4A7C15ULL);
        h ^= text.size() + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        for (std::size_t at = kEnd; at + sizeof(std::uint64_t) <= text.size() - kEnd; at += kStride) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            h = (h ^ word) * 0x100000001B3ULL;
            h ^= h >> 29;
        }
        return h;
    }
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
