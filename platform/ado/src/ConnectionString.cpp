/*
 * Splits a connection string once, in the constructor, into entries kept in the order written;
 * lookups scan these entries. An entry holds the unquoted value beside its source text, so get
 * reads the one and withoutSecrets rebuilds the string from the other, quotes included.
 */
#include "ConnectionString.h"

#include "sqldb/Text.h"

namespace ado {

ConnectionString::ConnectionString(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        size_t eq = text.find('=', i);
        size_t semi = text.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // A part without "=": skipped.
            i = semi == std::string_view::npos ? text.size() : semi + 1;
            continue;
        }
        Entry e;
        e.key = std::string(sqldb::trimBlanks(text.substr(i, eq - i)));
        i = eq + 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // '\0' stands for a value missing at the end of the text ("Key="), which then takes the
        // unquoted branch and yields an empty value.
        char open = i < text.size() ? text[i] : '\0';
        char close = open == '{' ? '}' : open;
        if (open == '\'' || open == '"' || open == '{') {
            size_t end = text.find(close, i + 1);
            if (end == std::string_view::npos) end = text.size();
            e.value = std::string(text.substr(i + 1, end - i - 1));
            i = end + 1;
            // The earlier semi may lie inside the quotes, so it is searched again after the
            // closing one: in "A={x;y};B=1" the entry ends at the second ";".
            semi = text.find(';', i);
        } else {
            semi = text.find(';', i);
            size_t end = semi == std::string_view::npos ? text.size() : semi;
            e.value = std::string(sqldb::trimBlanks(text.substr(i, end - i)));
        }
        i = semi == std::string_view::npos ? text.size() : semi + 1;
        size_t stop = semi == std::string_view::npos ? text.size() : semi;
        e.original = std::string(sqldb::trimBlanks(text.substr(start, stop - start)));
        if (!e.key.empty()) entries_.push_back(std::move(e));
    }
}

// The order of keys decides before the order of entries; when a key is repeated in the text, its
// first entry wins.
std::optional<std::string> ConnectionString::get(std::initializer_list<std::string_view> keys) const {
    for (auto key : keys)
        for (const auto& e : entries_)
            if (sqldb::equalsIgnoreCase(e.key, key)) return e.value;
    return std::nullopt;
}

bool ConnectionString::flag(std::initializer_list<std::string_view> keys) const {
    auto v = get(keys);
    if (!v) return false;
    return sqldb::equalsIgnoreCase(*v, "true") || sqldb::equalsIgnoreCase(*v, "yes") || *v == "1" ||
           sqldb::equalsIgnoreCase(*v, "sspi");
}

bool ConnectionString::isSecretKey(std::string_view key) {
    return sqldb::equalsIgnoreCase(key, "Password") || sqldb::equalsIgnoreCase(key, "PWD");
}

std::string ConnectionString::withoutSecrets() const {
    std::string out;
    for (const auto& e : entries_) {
        if (isSecretKey(e.key)) continue;
        if (!out.empty()) out += ';';
        out += e.original;
    }
    return out;
}

}  // namespace ado
