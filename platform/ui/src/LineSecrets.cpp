#include <algorithm>
#include <cstring>

#include "ScriptNames.h"
#include "automation/CaseInsensitive.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/PasswordBoxes.h"
#include "ui/Script.h"

namespace ui {

using automation::iequals;

namespace {

constexpr const char* SecretMask = "******";
// The quotes a failure puts around what it quotes.
constexpr const char* OpenQuote = "“";
constexpr const char* CloseQuote = "”";

// The words of `expect` that name no control.
bool namesNoControl(const std::string& word) {
    for (const char* w : {"dialog", "dialog-contains", "title", "enabled", "disabled", "visible", "hidden", "focus",
                          "form", "cell", "clipboard", "popup", "printout-contains", "contains"})
        if (iequals(word, w)) return true;
    return false;
}

// Whether `ref` names a password box: one a form declares, whether that form
// is open or not, or one open now (an array of controls one of which is).
bool namesSecret(const std::string& ref) {
    if (namesPasswordBox(ref)) return true;
    const auto named = controlsNamedBy(ref);
    return std::any_of(named.begin(), named.end(), [](const Control* c) { return c->holdsSecret(); });
}

// Where the words that go into a password box start, or npos.
size_t firstSecretWord(const std::vector<std::string>& w) {
    constexpr size_t None = std::string::npos;
    const std::string cmd = automation::asciiLowerCopy(w[0]);
    const Control* focus = app().focusedControl();
    const bool typingIntoSecret = focus && focus->holdsSecret();
    // What a person types goes where the focus is.
    if (cmd == "type" || cmd == "key" || cmd == "clipboard" || cmd == "answer") return typingIntoSecret ? 1 : None;
    // A look prints no secret, and names none.
    if (cmd == "read") return None;
    // What a password box is expected to hold: the words after its name.
    if (cmd == "expect") {
        if (w.size() >= 3 && iequals(w[1], "contains")) return namesSecret(w[2]) ? 3 : None;
        return w.size() >= 2 && !namesNoControl(w[1]) && namesSecret(w[1]) ? 2 : None;
    }
    // A command on a password box: its words after the box's name.
    if (w.size() >= 2 && namesSecret(w[1])) return 2;
    // A line that is no command, with the focus in a password box, is what
    // the person meant to type into it: all of it.
    if (typingIntoSecret && !namesCommand(w[0])) return 0;
    return None;
}

// Whether the characters of a text beside a piece of it join it into one
// word of letters and digits: the piece is then part of another word.
bool joinsWord(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

LineSecrets ScriptInterpreter::secretsOf(const std::string& line) {
    LineSecrets secrets{line, {}};
    // A line the interpreter cannot read (a quote left open) is quoted as
    // typed all the same: its words are read up to the end of the line.
    const std::vector<std::string> w = scriptWords(line, true);
    if (w.empty()) return secrets;
    const size_t from = firstSecretWord(w);
    if (from >= w.size()) return secrets;
    secrets.words.assign(w.begin() + static_cast<std::ptrdiff_t>(from), w.end());
    secrets.shown.clear();
    for (size_t i = 0; i < from; ++i) secrets.shown += w[i] + " ";
    secrets.shown += SecretMask;
    return secrets;
}

std::string LineSecrets::masked(std::string text) const {
    // The longest first, so that a word inside another is not left half shown.
    // A secret word stands where it is a word of the text: "x" typed after a
    // password box is masked where the text quotes it, not inside the
    // program's own words ("txtListPassword", "<text>").
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& word : sorted) {
        if (word.empty()) continue;
        for (size_t at = text.find(word); at != std::string::npos;) {
            const size_t end = at + word.size();
            const bool joinedBefore = at > 0 && joinsWord(text[at - 1]) && joinsWord(word.front());
            const bool joinedAfter = end < text.size() && joinsWord(text[end]) && joinsWord(word.back());
            if (joinedBefore || joinedAfter) {
                at = text.find(word, at + 1);
                continue;
            }
            text.replace(at, word.size(), SecretMask);
            at = text.find(word, at + std::strlen(SecretMask));
        }
    }
    // A failure may quote a piece of a word (the key name inside "{...}"):
    // whatever it quotes that is part of a secret word is masked too.
    const size_t open = std::strlen(OpenQuote), close = std::strlen(CloseQuote);
    const auto partOfSecret = [this](const std::string& piece) {
        return !piece.empty() && std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return word.find(piece) != std::string::npos;
        });
    };
    for (size_t at = text.find(OpenQuote); at != std::string::npos; at = text.find(OpenQuote, at)) {
        const size_t inner = at + open, end = text.find(CloseQuote, inner);
        if (end == std::string::npos) break;
        at = end + close;
        if (!partOfSecret(text.substr(inner, end - inner))) continue;
        text.replace(inner, end - inner, SecretMask);
        at = inner + std::strlen(SecretMask) + close;
    }
    return text;
}

void LineSecrets::add(const LineSecrets& other) {
    if (other.words.empty()) return;
    if (words.empty()) shown = other.shown;
    words.insert(words.end(), other.words.begin(), other.words.end());
}

}  // namespace ui
