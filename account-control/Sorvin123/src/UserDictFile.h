#pragma once
// The user-dictionary file: INI-like text, read whatever its encoding
// (UTF-16LE or UTF-8 by byte-order mark, else GBK) and written in UTF-16LE
// with a byte-order mark.
//
// Lines, trimmed of spaces, in this order of tests: "#" or ";" first: a
// comment; "[" first and "]" last: a category (its name between the
// brackets); holding "=": an entry (key before the first "=", value after
// it, both trimmed); anything else is ignored. Entries before the first
// category belong to the category with the empty name.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lumo {
class Dictionary;
}

namespace Sorvin123 {

// Categories to dictionaries of key to value; nullptr when the text holds no entry.
std::shared_ptr<lumo::Dictionary> parseUserDict(std::string_view text);
// "[name]", "key=value" lines and an empty line after each category, CR LF.
std::string formatUserDict(const lumo::Dictionary& dict);

// The file's text decoded; error 53 when it cannot be read.
std::string readUserDictText(const std::filesystem::path& file);
// Replaces the file with the dictionary's text: written to a temporary file
// beside it, then renamed over it.
void writeUserDictFile(const std::filesystem::path& file, const lumo::Dictionary& dict);

// The text of bytes: by byte-order mark, else GBK.
std::string decodeText(std::string_view bytes);

}  // namespace Sorvin123
