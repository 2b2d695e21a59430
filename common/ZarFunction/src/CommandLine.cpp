/*
 * Splits a command line in two stages, since the program word follows simpler rules than the
 * arguments after it. One index moves forward through the text, and a blank line gives an empty
 * list.
 */
#include "CommandLine.h"

namespace ZarFunction {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) return words;

    std::string program;
    if (line[i] == '"') {
        size_t end = line.find('"', i + 1);
        // Without a closing quote the program takes the rest of the line.
        if (end == std::string_view::npos) end = line.size();
        program = std::string(line.substr(i + 1, end - i - 1));
        // No blank is needed after the closing quote: "a b"c gives the program a b and the
        // argument c.
        i = end == line.size() ? end : end + 1;
    } else {
        while (i < line.size() && !isBlank(line[i])) program += line[i++];
    }
    words.push_back(std::move(program));

    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
                if (i < line.size() && line[i] == '"') {
                    word.append(backslashes / 2, '\\');
                    // With three backslashes before a quote, one backslash and a literal quote are
                    // added. With two, one backslash is added and the quote stays unread, so the
                    // next round treats it as a delimiter.
                    if (backslashes % 2 == 1) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        // Pushed even when empty, so a bare "" counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace ZarFunction
