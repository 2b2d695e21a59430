/*
 * Finds which tables and views a list of scripts creates by scanning their text, without running
 * any SQL. objectsCreatedBy cuts each script into lines, startsWithWords tests how a line begins,
 * and nameAfter copies out the name that follows. Objects come back in script order, with repeats
 * kept.
 */
#include "schema/SchemaObjects.h"

#include <cctype>
#include <string_view>

namespace schema {
namespace {

// The words must be given in lower case, since only the line is folded. The match starts at the
// line's first character, so an indented statement is passed over, and "create tables" fails for
// want of a space after "table".
bool startsWithWords(std::string_view line, std::string_view words) {
    if (line.size() < words.size()) return false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != words[i]) return false;
    }
    return line.size() == words.size() || line[words.size()] == ' ';
}

std::string nameAfter(std::string_view line, size_t start) {
    while (start < line.size() && line[start] == ' ') ++start;
    size_t end = start;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    return std::string(line.substr(start, end - start));
}

}  // namespace

std::vector<SchemaObject> objectsCreatedBy(const std::vector<Script>& scripts) {
    static constexpr std::string_view kTable = "create table";
    static constexpr std::string_view kView = "create view";
    std::vector<SchemaObject> objects;
    for (const auto& script : scripts) {
        std::string_view text = script.text;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            if (startsWithWords(line, kTable)) {
                objects.push_back({nameAfter(line, kTable.size()), ObjectKind::Table});
            } else if (startsWithWords(line, kView)) {
                objects.push_back({nameAfter(line, kView.size()), ObjectKind::View});
            }
            // Without a final newline, end is the text's size, so this steps past it and the loop
            // stops.
            pos = end + 1;
        }
    }
    return objects;
}

std::vector<SchemaObject> accountSetObjects() { return objectsCreatedBy(accountSetScripts()); }

std::vector<SchemaObject> accountControlObjects() { return objectsCreatedBy(accountControlScripts()); }

}  // namespace schema
