/*
 * Finds the error text file, reads its xwerrors section into a dictionary and answers lookups by
 * number. Reading is put off until rawText finds the dictionary empty, and useFolders empties it
 * again so that the next lookup reads from the new folders. A file that is missing or cannot be
 * opened raises an automation error to whoever asked for the text.
 */
#include "ErrorTable.h"

#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "automation/Convert.h"
#include "automation/Error.h"
#include "vb/Gbk.h"
#include "vb/Strings.h"

namespace ZarVBF {

namespace fs = std::filesystem;

namespace {

constexpr int32_t CouldNotLocateFile = static_cast<int32_t>(0x800400C9u);
constexpr int32_t CouldNotOpenFile = static_cast<int32_t>(0x800400CAu);
constexpr const char* ErrorSource = "ZarVBF.Funs";

// The folder of the program or shared library this code was linked into.
fs::path moduleFolder() {
    // dladdr gives the file that holds this very function. If that path is relative or no regular
    // file, the folder of the running program is used, and an empty path if that fails too.
    Dl_info info{};
    std::error_code ec;
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) != 0 && info.dli_fname && *info.dli_fname) {
        fs::path p(info.dli_fname);
        if (p.is_absolute() && fs::is_regular_file(p, ec)) return p.parent_path();
    }
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

bool isSectionLine(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

std::optional<int32_t> wholeNumber(std::string_view text) {
    auto n = automation::parseNumber(text);
    // The range is tested before the cast, which is undefined for values outside int32_t. Halves
    // round to even, so "12.5" gives 12.
    if (!n || *n < -2147483648.0 || *n > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(automation::roundHalfEven(*n));
}

}  // namespace

ErrorTable& ErrorTable::instance() {
    static ErrorTable table;
    return table;
}

std::vector<fs::path> ErrorTable::defaultFolders() {
    // The order matters: locate takes the first folder that has the file.
    std::vector<fs::path> folders{fs::path("/etc/retail")};
    if (fs::path m = moduleFolder(); !m.empty()) folders.push_back(m);
#ifdef ZARVBF_OUTPUT_DIR
    folders.emplace_back(ZARVBF_OUTPUT_DIR);
#endif
    return folders;
}

std::vector<fs::path> ErrorTable::folders() const { return folders_ ? *folders_ : defaultFolders(); }

void ErrorTable::useFolders(std::vector<fs::path> folders) {
    // An empty list brings the default folders back.
    if (folders.empty()) folders_.reset();
    else folders_ = std::move(folders);
    table_ = lumo::LongDictionary::create();
}

std::string ErrorTable::rawText(int32_t number) {
    // A file that yields no entries leaves the count at 0 and is read again on the next lookup.
    if (table_->count() == 0) readFile();
    const automation::Variant* text = table_->find(number);
    return text ? text->toString() : std::string();
}

fs::path ErrorTable::locate() const {
    std::error_code ec;
    for (const auto& folder : folders()) {
        fs::path candidate = folder / FileName;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

void ErrorTable::readFile() {
    fs::path file = locate();
    if (file.empty())
        automation::raise(CouldNotLocateFile, ErrorSource, std::string("Could not locate file ") + FileName + "!");
    std::ifstream in(file, std::ios::binary);
    std::string content;
    if (in.is_open()) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        automation::raise(CouldNotOpenFile, ErrorSource,
                          std::string("Could not open file ") + FileName + " as text file!");
    // A byte order mark means the file is UTF-8 already, and just the mark's 3 bytes are removed;
    // otherwise the content is converted from GBK.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    else content = vb::gbk::fromGbk(content);

    bool inSection = false;
    std::istringstream lines(content);
    std::string raw;
    while (std::getline(lines, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = vb::Trim(raw);
        if (isSectionLine(line)) {
            // Any other section heading switches reading off again, and the section may appear
            // more than once.
            inSection = vb::LCase(vb::Trim(line.substr(1, line.size() - 2))) == "xwerrors";
            continue;
        }
        if (!inSection || line.empty() || line[0] == ';' || line[0] == '#') continue;
        // Splits at the first "=", so the text may contain more of them: "7=a=b" stores "a=b"
        // under 7.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto number = wholeNumber(line.substr(0, eq));
        // The first entry for a number wins; later duplicates are skipped.
        if (!number || table_->lookup(*number)) continue;
        table_->setItem(*number, automation::Variant(vb::Trim(line.substr(eq + 1))));
    }
}

}  // namespace ZarVBF
