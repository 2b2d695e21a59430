#include "ClerkWords.h"

#include <algorithm>
#include <regex>
#include <set>

#include "automation/CaseInsensitive.h"
#include "vb/Utf8.h"

namespace hosttest {

namespace {

// The words a message may hold outside quotes, and why each may stand. A
// word is a run of two or more Latin letters; a run with digits, a path's
// or a path's marks in it (/ . - _) is a value (a card number PT0002, an
// item 01.00001, a bill HK-PI-001, a file /home/clerk/a.csv, a setting
// VIP/PosSavingServerDb, an option --shop), never a word; a key before "="
// or ":" and a word before a full stop are read as words.
const std::vector<AllowedWord> kAllowedWords = {
    // Names of products and formats, which the clerk knows by these names.
    {"CSV", "the file format a report is exported in, named so in the report viewer's menu"},
    {"Excel", "the spreadsheet program whose workbook a list is handed to, named so in the windows"},
    {"GBK", "the character set a varchar column holds, which the refusal of a character names"},
    {"POS", "the till, as the shop's staff and every window of the retail base data call it (POS机)"},
    {"PostgreSQL", "the database server a shop may run on, named so in its settings and the README"},
    {"INI", "a settings file of the INI kind, as the tools window names its box (INI文件)"},
    // Captions and terms the windows and options show, which a message names as they stand.
    {"IP", "the POS terminal window's caption IP地址"},
    {"MAC", "the POS terminal window's caption 网卡MAC地址"},
    {"ID", "a branch's ID, as the option --branch-id and head office's list of branches call it"},
    // Words the clerk types: the commands a message points to.
    {"help", "the terminal's and the menu's command that lists the commands (help 列出命令)"},
    {"sync", "the command of retail-host a branch's message tells the clerk to type (retail-host sync --take-over)"},
    // The buttons' constant names, which a script answers with, shown beside their captions ("是(Yes)").
    {"Yes", "a message box's button as a script answers it, shown beside its caption 是"},
    {"No", "a message box's button as a script answers it, shown beside its caption 否"},
    {"OK", "a message box's button as a script answers it, shown beside its caption 确定"},
    {"Cancel", "a message box's button as a script answers it, shown beside its caption 取消"},
    {"Abort", "a message box's button as a script answers it, shown beside its caption 中止"},
    {"Retry", "a message box's button as a script answers it, shown beside its caption 重试"},
    {"Ignore", "a message box's button as a script answers it, shown beside its caption 忽略"},
};

std::set<std::string>& met() {
    static std::set<std::string> words;
    return words;
}

bool allowed(const std::string& word) {
    for (const AllowedWord& a : kAllowedWords)
        if (automation::iequals(a.word, word)) {
            met().insert(a.word);
            return true;
        }
    return false;
}

// The first line without what it quotes.
std::string unquoted(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    std::string out;
    char32_t closing = 0;
    for (size_t at = 0; at < line.size();) {
        const size_t start = at;
        const char32_t c = vb::utf8::decode(line, at);
        if (closing) {
            if (c == closing) closing = 0;
            continue;
        }
        if (c == U'"') closing = U'"';
        else if (c == U'\u201C') closing = U'\u201D';
        else if (c == U'\u300C') closing = U'\u300D';
        else out += line.substr(start, at - start);
    }
    return out;
}

std::string faultOfLine(const std::string& text) {
    const std::string line = unquoted(text);
    static const std::regex code(R"(-21474\d{5}|\(\d+( +[A-Za-z][\w.]*)?\)\s*$|0x[0-9A-Fa-f]+|\d+H\))");
    static const std::regex runtime("(运行时错误|错误号|错误代码) *:? *-?\\d+");
    std::smatch m;
    if (std::regex_search(line, m, code) || std::regex_search(line, m, runtime))
        return "engine code \"" + m.str() + "\"";
    static const std::regex token(R"([A-Za-z0-9_./=:\\-]+)");
    static const std::regex control(R"(^[a-z]{2,5}[A-Z]\w*$)");
    static const std::regex column(R"(^F[A-Z][a-z]\w*$)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), token); it != std::sregex_iterator(); ++it) {
        // A key and its value ("FHookQty=1e20", "Detail:") are read apart, and
        // a sentence's full stop is not part of its last word.
        const std::string run = it->str();
        for (size_t from = 0; from <= run.size();) {
            size_t to = run.find_first_of("=:", from);
            if (to == std::string::npos) to = run.size();
            std::string w = run.substr(from, to - from);
            from = to + 1;
            while (!w.empty() && w.back() == '.') w.pop_back();
            if (w.size() < 2 || w.find_first_of("0123456789./\\-_") != std::string::npos) continue;
            if (std::regex_match(w, control)) return "control name \"" + w + "\"";
            if (std::regex_match(w, column)) return "column name \"" + w + "\"";
            if (!allowed(w)) return "English word \"" + w + "\"";
        }
    }
    return {};
}

}  // namespace

const std::vector<AllowedWord>& allowedWords() { return kAllowedWords; }

std::vector<std::string> allowedWordsMet() { return {met().begin(), met().end()}; }

namespace {

// A character of the Chinese script outside what the line quotes: a text
// left untranslated for a clerk who chose English.
std::string chineseIn(const std::string& text) {
    const std::string line = unquoted(text);
    for (size_t at = 0; at < line.size();) {
        const size_t start = at;
        const char32_t c = vb::utf8::decode(line, at);
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F))
            return "Chinese \"" + line.substr(start) + "\" for a clerk who chose English";
    }
    return {};
}

}  // namespace

std::string untranslatedFault(const ui::ToldMessage& message) {
    if (message.language != "en") return {};
    if (std::string fault = chineseIn(message.text); !fault.empty()) return fault;
    if (std::string fault = chineseIn(message.title); !fault.empty()) return "title: " + fault;
    return {};
}

std::string clerkWordsFault(const ui::ToldMessage& message) {
    if (message.language == "en") return {};
    if (std::string fault = faultOfLine(message.text); !fault.empty()) return fault;
    if (std::string fault = faultOfLine(message.title); !fault.empty()) return "title: " + fault;
    return {};
}

}  // namespace hosttest
