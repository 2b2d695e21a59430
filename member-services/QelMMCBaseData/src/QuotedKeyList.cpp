/*
 * Reads comma-separated, single-quoted keys in one left-to-right pass and yields them unescaped,
 * or yields nothing as soon as the text departs from that form.
 */
#include "QuotedKeyList.h"

namespace QelMMCBaseData {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<std::vector<std::string>> parseQuotedKeyList(std::string_view text) {
    std::vector<std::string> keys;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    while (true) {
        skipBlanks();
        // Also reached after a comma, so a list that ends in a comma is refused, as is empty text.
        if (i >= text.size() || text[i] != '\'') return std::nullopt;
        ++i;
        std::string key;
        while (true) {
            if (i >= text.size()) return std::nullopt;  // no closing quote
            if (text[i] == '\'') {
                // A doubled quote stands for one quote inside the key: 'O''NEIL' gives O'NEIL. A
                // quote followed by anything else, or by the end of the text, closes the key.
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    key += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            key += text[i++];
        }
        keys.push_back(std::move(key));
        skipBlanks();
        if (i == text.size()) return keys;
        if (text[i] != ',') return std::nullopt;
        ++i;
    }
}

}  // namespace QelMMCBaseData
