/*
 * Turns the bytes of a dictionary file into nested dictionaries and back. Reading takes two steps:
 * readUserDictText collects the raw bytes and decodes them, and parseUserDict builds the
 * categories from that text. Writing is one call, in which formatUserDict makes the text that is
 * then encoded and put in the place of the old file. The dictionaries hold no comments, ignored
 * lines or encoding, so a file that is read and written again loses them. File-system failures
 * leave as automation errors numbered from errno.
 */
#include "UserDictFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CompanyPassword.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "system/PrivateFiles.h"
#include "vb/Gbk.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

// Drops U+0020 at both ends and nothing else, so a tab stays. The result is a view into the
// argument, whose text must outlive it.
std::string_view trimmed(std::string_view s) {
    size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A name met twice yields the dictionary made the first time, so entries under a repeated heading
// join the same category. A value that is not a dictionary gives way to a new empty one.
std::shared_ptr<lumo::Dictionary> GetOrAddCategory(lumo::Dictionary& dict, const std::string& name) {
    if (auto* found = dict.find(name); found && found->isObject())
        if (auto category = std::dynamic_pointer_cast<lumo::Dictionary>(found->obj())) return category;
    auto category = lumo::Dictionary::create();
    dict.setItem(name, Variant(category));
    return category;
}

// The file's failure by the system's number of it: a missing folder is not
// a missing right, nor a full disk a damaged one.
[[noreturn]] void raiseFileError(const std::filesystem::path& file, int error) {
    std::error_code ignored;
    // ENOENT alone does not tell a missing file from a missing folder, so the folder is asked for.
    // The error_code overload keeps this question from throwing in place of the real failure.
    const bool folderThere = std::filesystem::is_directory(file.parent_path(), ignored);
    const int32_t number = (error == ENOENT && folderThere)      ? automation::err::FileNotFound
                           : error == ENOENT || error == ENOTDIR ? automation::err::PathNotFound
                           : error == EACCES || error == EPERM   ? automation::err::PermissionDenied
                           : error == ENOSPC || error == EDQUOT  ? automation::err::DiskFull
                                                                 : automation::err::DeviceIOError;
    automation::raise(number, "QelSvrmgr.UserDictMgr", file.string() + ": " + std::strerror(error));
}

}  // namespace

std::string decodeText(std::string_view bytes) {
    // The casts matter where char is signed: there the byte 0xFF would compare as -1 and the mark
    // would go unseen.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return fromUtf16le(std::vector<uint8_t>(bytes.begin() + 2, bytes.end()));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    return vb::gbk::fromGbk(bytes);
}

std::shared_ptr<lumo::Dictionary> parseUserDict(std::string_view text) {
    auto dict = lumo::Dictionary::create();
    std::string current;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // CR LF counts as one break: in "a\r\nb" the break is found at 1 and the next line starts
        // at 3. Without a further break the position becomes size + 1, which ends the loop.
        pos = end == std::string_view::npos
                  ? text.size() + 1
                  : end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        std::string_view line = trimmed(raw);
        if (line.empty()) continue;
        if (line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            // A heading just sets the name; the category is made at its first entry. A text of
            // headings alone therefore leaves the dictionary empty and the answer is nullptr.
            // Spaces inside the brackets belong to the name.
            current = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        // The first "=" divides the line, so "a=b=c" gives the key "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        GetOrAddCategory(*dict, current)
            ->setItem(trimmed(line.substr(0, eq)), Variant(std::string(trimmed(line.substr(eq + 1)))));
    }
    return dict->count() > 0 ? dict : nullptr;
}

// Nothing is escaped here, so the entries must already fit the line format; ModifyUserDictEntry
// has userDictEntryRefusal check that before it stores one.
std::string formatUserDict(const lumo::Dictionary& dict) {
    std::string out;
    for (const auto& category : dict.entries()) {
        out += "[" + category.key + "]\r\n";
        if (auto entries = std::dynamic_pointer_cast<lumo::Dictionary>(category.value.toObject()))
            for (const auto& entry : entries->entries()) out += entry.key + "=" + entry.value.toString() + "\r\n";
        out += "\r\n";
    }
    return out;
}

std::string readUserDictText(const std::filesystem::path& file) {
    // This user's own file, never one a link another user placed leads to.
    const int fd = sys::openOwnFileToRead(file);
    if (fd < 0) raiseFileError(file, errno);
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt the read before any byte arrives; that is no failure, and the
        // read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before the close, which may set errno itself.
            const int e = errno;
            ::close(fd);
            raiseFileError(file, e);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return decodeText(bytes);
}

void writeUserDictFile(const std::filesystem::path& file, const lumo::Dictionary& dict) {
    // The byte-order mark by which decodeText knows the text as UTF-16LE at the next read.
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    auto text = utf16leBytes(formatUserDict(dict));
    bytes.insert(bytes.end(), text.begin(), text.end());
    std::error_code made;
    if (!sys::makePrivateFolders(file.parent_path(), made)) raiseFileError(file.parent_path(), made.value());
    // The replacement reports by exception, the folder step above by error code; both end in
    // raiseFileError, so callers meet one kind of error.
    try {
        // Whole or not at all, 0600, replacing whatever stood in its place.
        sys::replaceFileWith(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::filesystem::filesystem_error& e) {
        raiseFileError(file, e.code().value());
    }
}

}  // namespace Sorvin123
