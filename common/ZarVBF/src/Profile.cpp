/*
 * Reads and writes settings in an INI file. Reading parses the file anew at each call and keeps no
 * contents, so changes by other programs are seen at once. Writing takes a lock, loads the whole
 * file into dictionaries, changes one value and replaces the file. The file name is the state
 * shared between calls: a name passed to one call stays in force for later ones. Failures go to
 * the error log; reading a value then answers with the default, while writing and listing sections
 * raise the error.
 */
#include "ZarVBF/Profile.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "IniText.h"
#include "ZarVBF/ErrorReporting.h"
#include "automation/ErrorTrap.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"
#include "system/FileLock.h"
#include "system/WindowsPaths.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace ZarVBF {

using automation::Variant;

namespace {

constexpr const char* kSource = "ZarVBF.Profile";

// One parsed line. Blank lines, comments and lines without "=" are Other, which readers pass over.
struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    std::string name;   // the section, or the key
    std::string value;  // of a key line
};

std::string trimSpaces(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// The first "=" splits a key line, so "a = b = c" gives key "a" and value "b = c". Blanks inside
// the brackets of a section stay part of its name.
Line parseLine(std::string_view raw) {
    std::string text = trimSpaces(raw);
    while (!text.empty() && text.back() == '\t') text.pop_back();
    Line line;
    if (text.empty() || text[0] == ';' || text[0] == '#') return line;
    if (text.front() == '[' && text.back() == ']' && text.size() >= 2) {
        line.kind = Line::Section;
        line.name = text.substr(1, text.size() - 2);
        return line;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos) return line;
    line.kind = Line::Key;
    line.name = trimSpaces(std::string_view(text).substr(0, eq));
    line.value = trimSpaces(std::string_view(text).substr(eq + 1));
    return line;
}

[[noreturn]] void raiseIo(int number, const std::string& what) {
    automation::raise(number, kSource, what + ": " + std::strerror(errno));
}

// The whole file as text; nothing when it does not exist; error 75 when it
// exists and cannot be read.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return std::nullopt;
        raiseIo(automation::err::PathFileAccessError, "Cannot read " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) raiseIo(automation::err::PathFileAccessError, "Cannot read " + path);
    return initext::decode(bytes.str());
}

// Unlike readText, treats a missing file as an error.
std::vector<Line> readLines(const std::string& path) {
    auto text = readText(path);
    if (!text) automation::raise(automation::err::FileNotFound, kSource, "File not found: " + path);
    std::vector<Line> out;
    for (const auto& raw : initext::lines(*text)) out.push_back(parseLine(raw));
    return out;
}

void logFailure(const automation::AutomationError& e, const char* place) {
    writeErrorLog(Variant(std::to_string(e.number()) + " " + e.source() + ": " + e.description()), place);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

// Writes the whole file next to the old one and renames it into place.
void replaceFile(const std::string& path, const std::string& bytes) {
    // The process id keeps two processes from writing the same temporary file. It lies in the same
    // folder because rename cannot cross file systems.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) raiseIo(automation::err::PathFileAccessError, "Cannot write " + temporary);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; fclose in
    // particular must run to release the file.
    ok = std::fflush(f) == 0 && ok;
    // The data must be on disk before the rename, or a crash could leave the new name with
    // incomplete contents.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // rename swaps the file in one step, so readers find either the old contents or the new.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        raiseIo(automation::err::PathFileAccessError, "Cannot write " + path);
    }
}

}  // namespace

void Profile::setFilename(const std::string& name) {
    if (!name.empty()) filename_ = name;
}

// A given name replaces the stored one for later calls too; a missing or empty one leaves it.
void Profile::useFile(const std::optional<std::string>& file) {
    if (file && !file->empty()) filename_ = *file;
}

void Profile::checkFilename() const {
    if (filename_.empty()) automation::raise(NoFileName, "ZarVBF.CProfile", "Configuration file not specified!");
}

// Returns the first matching key, ignoring case in section and key. Sections that appear twice are
// both searched. Without a file name, or when reading fails, the result is the default, or "" if
// none is given.
std::string Profile::profileString(const std::string& section, const std::string& key,
                                   const std::optional<std::string>& defValue, const std::optional<std::string>& file) {
    useFile(file);
    const std::string fallback = defValue.value_or(std::string());
    if (filename_.empty()) return fallback;
    try {
        // Empty until the first header, so an empty section name finds the keys at the top of the
        // file, where setProfileString puts them.
        std::string current;
        for (const auto& line : readLines(sys::nativePath(filename_))) {
            if (line.kind == Line::Section) current = line.name;
            else if (line.kind == Line::Key && equalsIgnoringCase(current, section) &&
                     equalsIgnoringCase(line.name, key))
                return line.value;
        }
    } catch (const automation::AutomationError& e) {
        try {
            logFailure(e, "[ZarVBF]Profile::GetItemValue()");
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Record);  // the failure itself is answered below
        }
        // The failure has been answered with the default, so the caller must not find it in Err.
        automation::Err().clear();
    }
    return fallback;
}

// The default travels through profileString as text, so a missing key comes back as that number.
// Text that is not numeric gives the default as well, but a number out of range raises Overflow.
int32_t Profile::profileInt(const std::string& section, const std::string& key, std::optional<int32_t> defValue,
                            const std::optional<std::string>& file) {
    const int32_t fallback = defValue.value_or(0);
    std::string text = profileString(section, key, std::to_string(fallback), file);
    if (!vb::IsNumeric(Variant(text))) return fallback;
    double value = Variant(text).toDouble();
    // 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding: 2147483647.4 still fits,
    // 2147483647.5 rounds up to 2147483648 and overflows.
    double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        automation::raise(automation::err::Overflow, kSource, "Overflow");
    return static_cast<int32_t>(rounded);
}

// Rewrites the whole file from what was parsed, so comments and other lines that are neither
// section nor key are not carried over. A missing file is created with just this value.
void Profile::setProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::optional<std::string>& file) {
    useFile(file);
    checkFilename();
    const std::string path = sys::nativePath(filename_);
    // Covers reading and replacing together, so that two writers using this lock cannot lose each
    // other's change. It is a separate file because the rename puts a new file at the path, and a
    // lock on the old one would not cover it.
    sys::FileLock lock(path + ".lock");

    // Keys before the first section header, which have no section of their own.
    auto top = lumo::Dictionary::create();
    auto sectionsByName = lumo::Dictionary::create();
    std::optional<std::string> text;
    try {
        text = readText(path);
        if (!text) automation::raise(automation::err::FileNotFound, kSource, "File not found: " + path);
    } catch (const automation::AutomationError& e) {
        logFailure(e, "[ZarVBF]Profile::ParseIniFile()");
        // Only a missing file is a fresh start; one that exists and cannot
        // be read is never overwritten with less than it holds.
        if (text || e.number() != automation::err::FileNotFound) throw;
        automation::Err().clear();
    }
    // Finds or creates a section's dictionary, so the keys of a section that appears twice in the
    // file are gathered under one header.
    auto sectionDict = [&](const std::string& name) {
        if (auto* found = sectionsByName->find(name); found && found->isObject())
            return std::static_pointer_cast<lumo::Dictionary>(found->obj());
        auto created = lumo::Dictionary::create();
        sectionsByName->setItem(name, Variant(created));
        return created;
    };
    if (text) {
        // Unset until a header is read, which keeps keys above the first header apart from those
        // below an empty "[]" header.
        std::optional<std::string> current;
        for (const auto& raw : initext::lines(*text)) {
            Line line = parseLine(raw);
            if (line.kind == Line::Section) current = line.name;
            else if (line.kind == Line::Key) (current ? sectionDict(*current) : top)->setItem(line.name, line.value);
        }
    }
    (section.empty() ? top : sectionDict(section))->setItem(key, value);

    std::string out;
    // The top keys must be written first: after any header they would be read as part of that
    // section.
    if (top->count() > 0) {
        for (const auto& e : top->entries()) out += e.key + "=" + e.value.toString() + "\r\n";
        out += "\r\n";
    }
    for (const auto& s : sectionsByName->entries()) {
        out += "[" + s.key + "]\r\n";
        for (const auto& e : std::static_pointer_cast<lumo::Dictionary>(s.value.obj())->entries())
            out += e.key + "=" + e.value.toString() + "\r\n";
        out += "\r\n";
    }
    try {
        // The file becomes UTF-16 LE whatever encoding it was read in; readText recognises it by
        // its mark.
        replaceFile(path, initext::encodeUtf16le(out));
    } catch (const automation::AutomationError& e) {
        logFailure(e, "[ZarVBF]Profile::WriteIniFile()");
        throw;
    }
}

// Lists the section names in file order, repeated ones included. The second argument is accepted
// but has no effect.
Variant Profile::sections(const std::optional<std::string>& file, std::optional<int32_t>) {
    useFile(file);
    checkFilename();
    std::vector<Variant> names;
    try {
        for (const auto& line : readLines(sys::nativePath(filename_)))
            if (line.kind == Line::Section) names.emplace_back(line.name);
    } catch (const automation::AutomationError& e) {
        logFailure(e, "[ZarVBF]Profile::GetSectionList()");
        throw;
    }
    // A file without sections raises an error instead of returning an empty array.
    if (names.empty()) automation::raise(automation::err::SubscriptOutOfRange, kSource, "Subscript out of range");
    auto array = automation::SafeArray::create(automation::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
    for (size_t i = 0; i < names.size(); ++i) array->at(static_cast<int32_t>(i)) = names[i];
    return Variant(array);
}

// ProfileString is both a method and an assignable property. The builder registers the reading
// side; the writing side is attached to the same member afterwards, before the description is
// first handed out.
const automation::ClassInfo& Profile::classInfo() const {
    static const automation::ClassInfo info = [] {
        auto i = automation::ClassInfo::build<Profile>("Profile", [](auto& c) {
            c.property("Filename", &Profile::filename, &Profile::setFilename);
            c.method("ProfileInt", &Profile::profileInt);
            c.method("ProfileString", &Profile::profileString);
            c.method("Sections", &Profile::sections);
        });
        // ProfileString (section, key, [default], [file]) = value.
        auto& member = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("ProfileString")));
        member.let = [](automation::Object& o, std::span<Variant> indices, const Variant& value) {
            // Section and key are required. The third index, the default when reading, is ignored
            // here, and the fourth names the file.
            if (indices.size() < 2) automation::raise(automation::err::ArgumentNotOptional, kSource);
            std::optional<std::string> file;
            if (indices.size() > 3 && !indices[3].isMissing()) file = indices[3].toString();
            static_cast<Profile&>(o).setProfileString(indices[0].toString(), indices[1].toString(), value.toString(),
                                                      file);
        };
        return i;
    }();
    return info;
}

}  // namespace ZarVBF
