#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A regular expression (ECMAScript grammar) for the tests' checks on texts.
// The expression engine is built here once: <regex> is among the dearest
// headers to compile, and every test program that included it compiled a
// copy of the whole engine of its own.
class TextPattern {
public:
    enum class Case { Sensitive, Ignored };
    explicit TextPattern(std::string_view pattern, Case letterCase = Case::Sensitive);
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    // Whether the whole text matches.
    bool matches(std::string_view text) const;
    // Whether a match occurs somewhere in the text.
    bool foundIn(std::string_view text) const;
    // The groups of a whole-text match (0 is the whole text); empty when it
    // does not match. A group that took part in no match is "".
    std::vector<std::string> groupsOfMatch(std::string_view text) const;
    // The groups of the first match found in the text; empty when none.
    std::vector<std::string> search(std::string_view text) const;
    // The groups of every match in the text, left to right.
    std::vector<std::vector<std::string>> searchAll(std::string_view text) const;

private:
    struct Expression;
    std::unique_ptr<Expression> expression_;
};

}  // namespace testsupport
