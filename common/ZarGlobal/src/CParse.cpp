#include "ZarGlobal/CParse.h"

#include <cctype>
#include <limits>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"

namespace ZarGlobal {

using automation::Variant;

namespace {

// Only spaces are trimmed; tabs and line breaks stay part of a key or value.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The text before the first `c` and the text after it; without `c`, the
// whole text and nothing.
std::pair<std::string_view, std::string_view> splitAt(std::string_view s, char c) {
    size_t p = s.find(c);
    if (p == std::string_view::npos) return {s, {}};
    return {s.substr(0, p), s.substr(p + 1)};
}

}  // namespace

const automation::ClassInfo& CParse::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<CParse>("CParse", [](auto& c) {
        c.method("GetProperty", &CParse::getProperty);
        c.method("IsIndustry", &CParse::isIndustry);
        c.method("ParseString", &CParse::parseString);
        c.property("ConDBMSName", &CParse::conDBMSName);
        c.property("ConDBMSVersion", &CParse::conDBMSVersion);
        c.property("ConStr", &CParse::conStr);
        c.property("LanguageID", &CParse::languageID);
        c.property("PropsString", &CParse::propsString);
        c.property("SubID", &CParse::subID);
        c.property("UserID", &CParse::userIDValue);
        c.property("UserName", &CParse::userName);
    });
    return info;
}

bool CParse::parseString(std::string_view text) {
    text_ = std::string(text);
    table_.emplace();
    std::string_view rest = text_;
    for (;;) {
        std::string_view key;
        if (!rest.empty()) {
            auto [before, after] = splitAt(rest, '=');
            key = trimSpaces(before);
            rest = after;
        }
        std::string_view value;
        rest = trimSpaces(rest);
        if (!rest.empty() && rest.front() == '{') {
            rest.remove_prefix(1);
            auto [inside, after] = splitAt(rest, '}');
            value = inside;
            // Whatever stands between the closing brace and the next ";" is ignored.
            rest = splitAt(after, ';').second;
        } else {
            auto [before, after] = splitAt(rest, ';');
            value = before;
            rest = after;
        }
        value = trimSpaces(value);
        if (key.empty()) break;
        for (const auto& entry : *table_)
            if (automation::iequals(entry.first, key))
                automation::raise(automation::err::KeyAlreadyAssociated, "CParse.ParseString");
        table_->emplace_back(std::string(key), std::string(value));
    }
    return true;
}

const std::vector<std::pair<std::string, std::string>>& CParse::entries() const {
    if (!table_) automation::raise(automation::err::ObjectNotSet, "CParse.GetProperty");
    return *table_;
}

std::string CParse::getProperty(std::string_view key) const {
    for (const auto& entry : entries())
        if (automation::iequals(entry.first, key)) return entry.second;
    automation::raise(automation::err::InvalidCall, "CParse.GetProperty");
}

bool CParse::isIndustry() const {
    std::string type = getProperty("AcctType");
    for (auto& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type == "GY";
}

int32_t CParse::userID() const { return Variant(getProperty("UserID")).toLong(); }

Variant CParse::userIDValue() const {
    int32_t id = userID();
    if (id >= std::numeric_limits<int16_t>::min() && id <= std::numeric_limits<int16_t>::max())
        return Variant(static_cast<int16_t>(id));
    return Variant(id);
}

}  // namespace ZarGlobal
