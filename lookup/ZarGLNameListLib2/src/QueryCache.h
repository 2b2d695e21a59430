#pragma once
// The query cache of a name list: the recordsets of earlier queries by key
// (list type, class and the form's filter), kept for the life of the
// control, each with what it holds. A stored set may stand in for a new
// query only when it holds every record the new text can match: a whole
// list, or a set fetched for a text that the new text contains and matched
// on the one field the set is then narrowed by.
#include <optional>
#include <string>
#include <unordered_map>

#include "automation/Object.h"

namespace ZarGLNameListLib2 {

class QueryCache {
public:
    struct Entry {
        automation::ObjectPtr recordset;
        // The text the set was fetched for; nullopt: every record of the
        // query whatever is typed.
        std::optional<std::string> fetchedFor;
        // The field the fetch matched the text on, by which the set may be
        // narrowed; empty: the set serves only the very text it was fetched for.
        std::string narrowField;
        // How many records the set held when it was fetched.
        int32_t records = 0;
    };

    // Narrowing a stored set reads every record it holds; past this many,
    // asking the database for the new text again is quicker.
    static constexpr int32_t kNarrowAtMost = 5000;

    // An earlier entry under the key is replaced.
    void store(const std::string& key, Entry entry) { entries_[key] = std::move(entry); }
    const Entry* find(const std::string& key) const;

    // Whether the entry holds every record that `text` can match (and is
    // small enough to be narrowed locally).
    static bool holdsEveryMatch(const Entry& entry, const std::string& text);

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ZarGLNameListLib2
