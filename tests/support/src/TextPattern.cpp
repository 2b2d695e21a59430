/*
 * Compiles a pattern once, on construction, and then runs it over texts either as a whole-text
 * match or as a search. The methods that return groups copy them into strings, so a result does
 * not point into the text. An empty result means no match, since a match has at least its entry 0.
 */
#include "testsupport/TextPattern.h"

#include <regex>

namespace testsupport {

struct TextPattern::Expression {
    std::regex regex;
};

namespace {

using Match = std::match_results<std::string_view::const_iterator>;

// Entry 0 is the whole match and the rest are the parentheses in order; one that took no part
// gives an empty string: a(b)?(c) on "ac" gives "ac", "", "c".
std::vector<std::string> groupsOf(const Match& match) {
    std::vector<std::string> groups;
    groups.reserve(match.size());
    for (const auto& group : match) groups.push_back(group.str());
    return groups;
}

}  // namespace

// A malformed pattern throws std::regex_error here.
TextPattern::TextPattern(std::string_view pattern, Case letterCase)
    : expression_(std::make_unique<Expression>(Expression{std::regex(
          pattern.begin(), pattern.end(),
          letterCase == Case::Ignored ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript)})) {}

TextPattern::~TextPattern() = default;

bool TextPattern::matches(std::string_view text) const {
    return std::regex_match(text.begin(), text.end(), expression_->regex);
}

bool TextPattern::foundIn(std::string_view text) const {
    return std::regex_search(text.begin(), text.end(), expression_->regex);
}

std::vector<std::string> TextPattern::groupsOfMatch(std::string_view text) const {
    Match match;
    if (!std::regex_match(text.begin(), text.end(), match, expression_->regex)) return {};
    return groupsOf(match);
}

std::vector<std::string> TextPattern::search(std::string_view text) const {
    Match match;
    if (!std::regex_search(text.begin(), text.end(), match, expression_->regex)) return {};
    return groupsOf(match);
}

std::vector<std::vector<std::string>> TextPattern::searchAll(std::string_view text) const {
    std::vector<std::vector<std::string>> all;
    using Iterator = std::regex_iterator<std::string_view::const_iterator>;
    // Matches do not overlap: aa on "aaaa" gives two.
    for (Iterator it(text.begin(), text.end(), expression_->regex), end; it != end; ++it) all.push_back(groupsOf(*it));
    return all;
}

}  // namespace testsupport
