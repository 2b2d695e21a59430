/*
 * Reads and writes login properties, a text of key=value entries separated by semicolons, with
 * braces round values that contain separators. readEntries is the one scanner and passes each
 * entry to a callback; parse collects them in order and refuses repeated keys. find and set
 * compare keys without regard to letter case, and set accepts only what toString can write so that
 * it reads back the same.
 */
#include "host/LoginProperties.h"

#include <charconv>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"

namespace host {
namespace {

// Only spaces are trimmed; tabs and line breaks stay part of a key or value.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits at the first `c`: the text before it, and the rest after it.
std::pair<std::string_view, std::string_view> splitAt(std::string_view s, char c) {
    auto at = s.find(c);
    // Without the separator the whole text is the first part and the rest is empty, which ends the
    // loop in readEntries.
    if (at == std::string_view::npos) return {s, {}};
    return {s.substr(0, at), s.substr(at + 1)};
}

}  // namespace

void LoginProperties::readEntries(std::string_view text,
                                  const std::function<void(std::string_view key, std::string_view value)>& entry) {
    // For "UserID=7;Conn={a=1;b=2};Language=en" the callback gets UserID with "7", Conn with
    // "a=1;b=2" and Language with "en". The braces protect the inner separators.
    std::string_view rest = text;
    for (;;) {
        auto [keyPart, afterKey] = splitAt(rest, '=');
        std::string_view key = trimSpaces(keyPart);
        rest = afterKey;
        std::string_view value;
        std::string_view trimmed = trimSpaces(rest);
        if (!trimmed.empty() && trimmed.front() == '{') {
            trimmed.remove_prefix(1);
            auto close = trimmed.find('}');
            if (close == std::string_view::npos) {
                // A brace that is never closed takes in all the remaining text as the value.
                value = trimmed;
                rest = {};
            } else {
                value = trimmed.substr(0, close);
                // Whatever stands between the closing brace and the next ";" is ignored.
                rest = splitAt(trimmed.substr(close + 1), ';').second;
            }
        } else {
            auto [v, after] = splitAt(trimmed, ';');
            value = v;
            rest = after;
        }
        value = trimSpaces(value);
        // An empty key stops the reading, so entries after it are not reported.
        if (key.empty()) break;
        entry(key, value);
        if (rest.empty()) break;
    }
}

LoginProperties LoginProperties::parse(std::string_view text) {
    LoginProperties result;
    readEntries(text, [&](std::string_view key, std::string_view value) {
        // find ignores letter case, so "userid" after "UserID" counts as repeated.
        if (result.find(key))
            automation::raise(automation::err::KeyAlreadyAssociated, "LoginProperties.Parse",
                              "The key " + std::string(key) + " is given twice in the login properties.");
        result.entries_.emplace_back(std::string(key), std::string(value));
    });
    return result;
}

std::optional<std::string> LoginProperties::find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (automation::iequals(k, key)) return v;
    return std::nullopt;
}

void LoginProperties::set(std::string_view key, std::string_view value) {
    // An "=" would end the key early on reading, and outer spaces would be trimmed away, so the
    // entry could not be found under the same key again.
    if (key.empty() || key.find_first_of("=;") != std::string_view::npos || trimSpaces(key) != key)
        automation::raise(automation::err::InvalidCall, "LoginProperties.Set",
                          "The login properties cannot hold the key \"" + std::string(key) + "\".");
    // Braces cannot be escaped: a value in braces ends at the first "}".
    if (value.find('}') != std::string_view::npos)
        automation::raise(automation::err::InvalidCall, "LoginProperties.Set",
                          "The value of " + std::string(key) + " cannot hold \"}\".");
    value = trimSpaces(value);  // the readers drop them
    for (auto& [k, v] : entries_) {
        if (automation::iequals(k, key)) {
            // The entry keeps its place and the spelling of its key; only the value changes.
            v = value;
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::string(value));
}

std::string LoginProperties::toString() const {
    std::string text;
    for (const auto& [k, v] : entries_) {
        if (!text.empty()) text += ';';
        // "{" is among these because a value that starts with it would otherwise be read as one in
        // braces.
        bool braces = v.find_first_of(";={") != std::string::npos;
        text += k;
        text += '=';
        text += braces ? "{" + v + "}" : v;
    }
    return text;
}

int32_t LoginProperties::userId() const {
    auto text = find(UserID);
    int32_t id = 0;
    if (text) {
        auto t = trimSpaces(*text);
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
        // The whole text must be a number that fits 32 bits: "7" gives 7, while "7a", an empty
        // text or a number too large ends in the error below, as does a missing UserID.
        if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return id;
    }
    automation::raise(automation::err::TypeMismatch, "LoginProperties.UserID",
                      "The login properties name no user (UserID).");
}

}  // namespace host
