/*
 * Turns settings text into the store's content and back. parseSettings goes line by line: a [path]
 * line picks the key that the following values belong to, and a value line holds a quoted name or
 * @, an equals sign, and a quoted text or a number. writeSettings produces the same form, with
 * quote() and unquote() as each other's reverse. The first malformed line ends the parse with a
 * DamagedSettingsFile whose message names the file and the line.
 */
#include "SettingsFile.h"

#include <charconv>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "system/DamagedSettingsFile.h"
#include "system/KeyPath.h"

namespace sys {

// The base class is built before file_, so the message can still read `file` before it is moved
// from.
DamagedSettingsFile::DamagedSettingsFile(std::filesystem::path file, size_t line, const std::string& why)
    : AutomationError(automation::err::PathFileAccessError, "SettingsStore",
                      "Settings file " + file.string() + " line " + std::to_string(line) + ": " + why),
      file_(std::move(file)) {}

}  // namespace sys

namespace sys::detail {

namespace {

// Throws the error under its own type, so that a handler can tell a damaged file from other
// failures, and records it in Err() first.
[[noreturn]] void bad(const std::string& file, size_t line, const std::string& why) {
    DamagedSettingsFile error(file, line, why);
    automation::Err().set(error);
    throw error;
}

std::string quote(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        switch (c) {
            case '\\': r += "\\\\"; break;
            case '"': r += "\\\""; break;
            // The parser cuts the text at line breaks before it looks at quotes, so a raw one
            // inside a value would tear the line in two.
            case '\n': r += "\\n"; break;
            case '\r': r += "\\r"; break;
            case '\t': r += "\\t"; break;
            default: r += c;
        }
    }
    return r + "\"";
}

// Reads a quoted text at `pos`, leaving pos after the closing quote.
bool unquote(std::string_view s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= s.size()) return false;
            switch (s[pos]) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                // An unknown escape is refused, not kept: a path has to be written "C:\\Temp",
                // since "C:\Temp" fails at \T.
                default: return false;
            }
        } else {
            out += c;
        }
    }
    return false;
}

// The length of a number written at `pos` (a sign, digits, a fraction, an
// exponent); 0 when none is.
size_t numberAt(std::string_view s, size_t pos) {
    const size_t start = pos;
    auto digits = [&] {
        const size_t from = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        return pos > from;
    };
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
    bool any = digits();
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        // digits() stands first because it has to run to move pos over the fraction. Both "2." and
        // ".5" count as numbers, a lone "." does not.
        any = digits() || any;
    }
    if (!any) return 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        const size_t mark = pos++;
        if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
        // A mark without digits is left out of the number: "5e" gives length 1, and the caller
        // then refuses the "e" as unexpected text.
        if (!digits()) pos = mark;
    }
    return pos - start;
}

}  // namespace

SettingsStore::Content parseSettings(std::string_view text, const std::string& file) {
    SettingsStore::Content content;
    SettingsStore::Key* current = nullptr;
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Files with Windows line ends are read too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string_view::npos || line[lead] == '#') continue;
        line.remove_prefix(lead);
        if (line[0] == '[') {
            // The search runs from the end, so a name in the path may itself hold a "]".
            size_t close = line.rfind(']');
            if (close == std::string_view::npos || close == 1) bad(file, lineNo, "a key line needs [path]");
            std::string path;
            try {
                path = canonicalKeyPath(line.substr(1, close - 1));
            } catch (const automation::AutomationError& e) {
                // Raised anew, because the key path's own error knows neither file nor line.
                bad(file, lineNo, e.description());
            }
            // A key that is opened a second time goes on filling its first entry, which keeps the
            // spelling of the path seen first.
            auto [it, added] = content.try_emplace(keyPathId(path), SettingsStore::Key{path, {}});
            current = &it->second;
            continue;
        }
        if (!current) bad(file, lineNo, "a value before the first [key]");
        std::string name;
        size_t pos = 0;
        if (line[0] == '@') {
            // The name stays empty, which is how the unnamed value is stored and what
            // writeSettings turns back into @.
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            bad(file, lineNo, "a value line needs \"name\"=value");
        }
        if (pos >= line.size() || line[pos] != '=') bad(file, lineNo, "\"=\" expected after the name");
        ++pos;
        SettingValue value;
        if (pos < line.size() && line[pos] == '"') {
            std::string s;
            if (!unquote(line, pos, s)) bad(file, lineNo, "unterminated or badly escaped text");
            value = std::move(s);
        } else if (const size_t written = numberAt(line, pos)) {
            int64_t n = 0;
            auto r = std::from_chars(line.data() + pos, line.data() + pos + written, n);
            // A number that is no whole one (2.5) or too large is kept as it
            // was written: whoever reads the value refuses it by its name,
            // and the rest of the file stands.
            if (r.ec == std::errc() && r.ptr == line.data() + pos + written) value = n;
            else value = std::string(line.substr(pos, written));
            pos += written;
        } else {
            bad(file, lineNo, "a text in quotes or a whole number expected");
        }
        if (line.find_first_not_of(" \t", pos) != std::string_view::npos)
            bad(file, lineNo, "unexpected text after the value");
        bool replaced = false;
        // When a name comes twice under one key, in whatever case, the later value wins but the
        // first spelling and position remain.
        for (auto& v : current->values)
            if (automation::iequals(v.first, name)) {
                v.second = std::move(value);
                replaced = true;
                break;
            }
        if (!replaced) current->values.emplace_back(std::move(name), std::move(value));
    }
    return content;
}

std::string writeSettings(const SettingsStore::Content& content) {
    std::string out =
        "# Retail settings, in place of the registry. Written by the programs;\n"
        "# [key] lines open a key, \"name\"=\"text\" or \"name\"=number set its values, @ is the unnamed value.\n";
    for (const auto& [id, key] : content) {
        out += "\n[" + key.path + "]\n";
        for (const auto& [name, value] : key.values) {
            out += name.empty() ? std::string("@") : quote(name);
            out += '=';
            // The quotes carry the type: the text 12 is written as "12" and read back as text, the
            // number 12 goes without them.
            if (auto s = std::get_if<std::string>(&value)) out += quote(*s);
            else out += std::to_string(std::get<int64_t>(value));
            out += '\n';
        }
    }
    return out;
}

}  // namespace sys::detail
