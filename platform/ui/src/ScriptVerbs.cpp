/*
 * Matches a script line's verb and arguments to the row that carries them out for a control. Each
 * table links to the one it inherits from, and both lookups walk that chain from the most derived
 * table up, so a class's own row comes before an inherited one. A row applies when the verb
 * matches without regard to case, its offered test (if it has one) accepts the control, and its
 * pattern fits the arguments.
 */
#include "ui/ScriptVerbs.h"

#include <cmath>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/Texts.h"

namespace ui {

namespace {

std::vector<std::string> wordsOf(const std::string& pattern) {
    std::vector<std::string> words;
    size_t a = 0;
    while (a < pattern.size()) {
        size_t b = pattern.find(' ', a);
        if (b == std::string::npos) b = pattern.size();
        if (b > a) words.push_back(pattern.substr(a, b - a));
        a = b + 1;
    }
    return words;
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// "<x>" needs one argument, "[x]" allows one more, and a bare word must stand at its own position
// in any case. "<col> <row>" gives required 2 and optional 0, so just two arguments fit; a word
// ending in "..." lifts the upper limit.
bool ScriptVerb::fits(VerbArgs args) const {
    size_t required = 0, optional = 0;
    bool more = false;
    auto words = wordsOf(this->words);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.front() == '[') {
            ++optional;
        } else {
            ++required;
            if (w.front() != '<' && (i >= args.size() || !automation::iequals(args[i], w))) return false;
        }
        more = more || endsWith(w, "...");
    }
    return args.size() >= required && (more || args.size() <= required + optional);
}

ScriptVerbs::ScriptVerbs(std::vector<ScriptVerb> own, const ScriptVerbs* inherited)
    : own_(std::move(own)), inherited_(inherited) {}

const ScriptVerb* ScriptVerbs::find(const Control& control, std::string_view verb, VerbArgs args) const {
    for (const ScriptVerbs* table = this; table; table = table->inherited_)
        for (const ScriptVerb& row : table->own_)
            if (automation::iequals(row.verb, verb) && (!row.offered || row.offered(control)) && row.fits(args))
                return &row;
    return nullptr;
}

std::vector<const ScriptVerb*> ScriptVerbs::offered(const Control& control) const {
    std::vector<const ScriptVerb*> rows;
    for (const ScriptVerbs* table = this; table; table = table->inherited_)
        for (const ScriptVerb& row : table->own_) {
            if (row.offered && !row.offered(control)) continue;
            bool shadowed = false;  // a class that takes the same words its own way
            for (const ScriptVerb* mine : rows)
                shadowed = shadowed || (automation::iequals(mine->verb, row.verb) && mine->words == row.words);
            if (!shadowed) rows.push_back(&row);
        }
    return rows;
}

// The bound of 1e9 is checked before the cast, which keeps the value within an int; 2.5 is refused
// because it differs from its floor.
int verbNumber(const std::string& word, const char* what) {
    auto n = automation::parseNumber(word);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9)
        throw ScriptFailure(uiText("{}必须是整数，不是“{}”", {uiText(what), word}));
    return static_cast<int>(*n);
}

}  // namespace ui
