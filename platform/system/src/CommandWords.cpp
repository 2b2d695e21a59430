/*
 * Splits a command line into words in a single pass. Spaces and tabs end a word unless they stand
 * inside double quotes, and a quote left open raises an error instead of giving a guessed split.
 */
#include "system/CommandWords.h"

#include "automation/Error.h"

namespace sys {

std::vector<std::string> splitCommandWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < command.size(); ++i) {
        char c = command[i];
        if (quoted) {
            // A backslash escapes just a quote or another backslash, so "C:\Tools\a b" keeps its
            // backslashes.
            if (c == '\\' && i + 1 < command.size() && (command[i + 1] == '"' || command[i + 1] == '\\')) {
                word += command[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '"') {
            quoted = true;
            // Set at the quote itself, so that "" gives an empty word.
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        automation::raise(automation::err::InvalidCall, "CommandWords",
                          "A quote is left open in the command: " + std::string(command));
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace sys
