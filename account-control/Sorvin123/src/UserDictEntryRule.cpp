#include "Sorvin123/UserDictEntryRule.h"

#include "Language.h"
#include "vb/Strings.h"

namespace Sorvin123 {

namespace {

bool startsWithAny(std::string_view text, std::string_view characters) {
    return !text.empty() && characters.find(text.front()) != std::string_view::npos;
}

std::string refused(const char* field, const char* why) {
    return vb::fillPlaceholders(Translate(why), {"【" + Translate(field) + "】"});
}

// The refusal of one part: nothing when the file holds it as written. (A
// category keeps its spaces between its brackets; a key and a value are
// trimmed as they are read.)
std::optional<std::string> partRefusal(const char* field, std::string_view text, bool mayBeEmpty, bool trimmed) {
    if (text.empty()) {
        if (mayBeEmpty) return std::nullopt;
        return refused(field, "{}不能为空。");
    }
    if (text.find_first_of("\r\n") != std::string_view::npos) return refused(field, "{}不能含有换行。");
    if (trimmed && (text.front() == ' ' || text.back() == ' ')) return refused(field, "{}的开头和结尾不能是空格。");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> userDictEntryRefusal(std::string_view category, std::string_view key,
                                                std::string_view value) {
    if (auto refusal = partRefusal("词条类别", category, false, false)) return refusal;
    if (category.find_first_of("[]") != std::string_view::npos) return refused("词条类别", "{}不能含有“[”或“]”。");
    if (startsWithAny(category, "#;")) return refused("词条类别", "{}不能以“#”或“;”开头。");
    if (auto refusal = partRefusal("词条键", key, false, true)) return refusal;
    if (key.find('=') != std::string_view::npos) return refused("词条键", "{}不能含有“=”。");
    if (startsWithAny(key, "[#;")) return refused("词条键", "{}不能以“[”、“#”或“;”开头。");
    return partRefusal("词条值", value, true, true);
}

}  // namespace Sorvin123
