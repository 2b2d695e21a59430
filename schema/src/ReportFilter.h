#pragma once
// The filter of a report procedure: the "$key$value|" text that the report
// data service sends, read into its keys (compared without regard to case)
// and values, and the helpers that turn it into bound conditions.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/Text.h"
#include "sqldb/Value.h"

namespace schema {

// A refusal of the procedure: its text goes back in @ReturnMsg.
struct ReportRefusal {
    std::string message;
};

class ReportFilter {
public:
    explicit ReportFilter(std::string_view paraString);

    // The value of a key, "" when absent.
    std::string text(std::string_view key) const;
    bool has(std::string_view key) const { return !text(key).empty(); }
    // A whole number; `fallback` when absent; a refusal when it is none.
    long long number(std::string_view key, long long fallback) const;
    // A date and time as the engine's text; nothing when absent; a refusal when it is none.
    std::optional<std::string> date(std::string_view key) const;

private:
    struct KeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, std::string, KeyLess> values_;
};

// The conditions and bound values of a statement, built together so that
// each value goes in as a parameter ("?").
class BoundConditions {
public:
    // "<expression> <op> ?" with the value, when the value is not empty.
    void add(const std::string& expression, const char* op, const std::string& value);
    void add(const std::string& expression, const char* op, const sqldb::Value& value);
    // "charindex(?, expression) > 0": the text as a part, matched literally.
    void contains(const std::string& expression, const std::string& part);
    // " and c1 and c2 ..." (empty when none).
    std::string text() const;
    const std::vector<sqldb::Value>& values() const { return values_; }

private:
    std::string text_;
    std::vector<sqldb::Value> values_;
};

}  // namespace schema
