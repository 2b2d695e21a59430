/*
 * Parses a report's parameter string into named values and collects the SQL conditions made from
 * them. Readers of ReportFilter trim the value, treat blank as absent and throw a ReportRefusal
 * for one that does not fit. BoundConditions grows its text and its values together, one "?" per
 * value.
 */
#include "ReportFilter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "sqldb/DateTime.h"

namespace schema {

// Compares keys without regard to case, so "BDate" finds an entry written "bdate".
bool ReportFilter::KeyLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

ReportFilter::ReportFilter(std::string_view text) {
    // Entries "$key$value|"; a value ends at the "|" that ends the text or
    // starts the next entry, so a value may hold "|" or "$" itself.
    size_t i = 0;
    while (i < text.size()) {
        // Malformed text ends the parsing quietly; the entries read so far are kept.
        if (text[i] != '$') break;
        const size_t keyEnd = text.find('$', i + 1);
        if (keyEnd == std::string_view::npos) break;
        std::string key(text.substr(i + 1, keyEnd - i - 1));
        size_t valueEnd = keyEnd + 1;
        while (true) {
            valueEnd = text.find('|', valueEnd);
            // In "$a$x|y|$b$2|" the first "|" is followed by "y" and belongs to the value, the
            // second by "$" and ends it, giving a = "x|y" and b = "2".
            if (valueEnd == std::string_view::npos || valueEnd + 1 == text.size() || text[valueEnd + 1] == '$') break;
            ++valueEnd;
        }
        if (valueEnd == std::string_view::npos) valueEnd = text.size();
        // A repeated key keeps its last value.
        values_[key] = std::string(text.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        i = valueEnd + 1;
    }
}

std::string ReportFilter::text(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? std::string() : std::string(sqldb::trimBlanks(it->second));
}

long long ReportFilter::number(std::string_view key, long long fallback) const {
    const std::string value = text(key);
    if (value.empty()) return fallback;
    long long number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size()) return number;
    // A number written with a fraction of zero ("5.0") is still whole.
    double real = 0;
    auto [realEnd, realError] = std::from_chars(value.data(), value.data() + value.size(), real);
    if (realError == std::errc() && realEnd == value.data() + value.size() && real == static_cast<long long>(real))
        return static_cast<long long>(real);
    throw ReportRefusal{"过滤条件 " + std::string(key) + " 不是整数：" + value};
}

std::optional<std::string> ReportFilter::date(std::string_view key) const {
    const std::string value = text(key);
    if (value.empty()) return std::nullopt;
    auto parsed = sqldb::parseDateTime(value);
    if (!parsed) throw ReportRefusal{"过滤条件 " + std::string(key) + " 不是日期：" + value};
    return sqldb::formatDateTime(*parsed);
}

void BoundConditions::add(const std::string& expression, const char* op, const std::string& value) {
    // Blank filters add no condition; the overload taking a Value has no such test.
    if (value.empty()) return;
    add(expression, op, sqldb::Value(value));
}

void BoundConditions::add(const std::string& expression, const char* op, const sqldb::Value& value) {
    // Starts with " and ", so the statement needs a where clause before it, if only "where 1 = 1".
    // The expression goes into the SQL as written and must come from code, not from a filter.
    text_ += " and " + expression + " " + op + " ?";
    values_.push_back(value);
}

void BoundConditions::contains(const std::string& expression, const std::string& part) {
    if (part.empty()) return;
    text_ += " and charindex(?, " + expression + ") > 0";
    values_.push_back(sqldb::Value(part));
}

std::string BoundConditions::text() const { return text_; }

}  // namespace schema
