/*
 * Offers file-system calls and text streams under the class name Scripting.FileSystemObject.
 * Callers' paths go through sys::nativePath before the disk is touched, while joining and
 * splitting paths works on the text alone. Text is UTF-8 in memory and GBK or little-endian UTF-16
 * on disk. A file opened for reading is loaded and decoded whole, and the stream then moves a
 * position through that text; a writing stream encodes each piece as it comes.
 */
#include "host/FileSystemObject.h"

#include <filesystem>
#include <iterator>

#include "automation/Error.h"
#include "automation/Registry.h"
#include "system/PrivateFiles.h"
#include "system/WindowsPaths.h"
#include "vb/Gbk.h"

namespace host {
namespace fs = std::filesystem;
namespace {

constexpr const char* Source = "Scripting.FileSystemObject";

[[noreturn]] void fail(int32_t number, const std::string& path) {
    automation::raise(number, Source, automation::runtimeErrorText(number) + ": " + path);
}

// Takes little-endian byte pairs without a byte order mark; an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate is joined with the unit after it: D83D DE00 gives 10000 + (3D << 10) +
        // 200 = 1F600, all in hexadecimal. The extra step of 2 skips the second unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // The size of the code point decides between one and four bytes. 4E2D, for one, takes
        // three: E4 B8 AD.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Writes no byte order mark; the TextStream constructor does that once for a file.
std::string utf8ToUtf16(std::string_view text) {
    std::string out;
    auto put = [&](uint16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c;
        int n;
        // The top bits of the lead byte give the length of the sequence, and its remaining bits
        // start the code point.
        if (b < 0x80) c = b, n = 1;
        else if ((b >> 5) == 6) c = b & 0x1F, n = 2;
        else if ((b >> 4) == 14) c = b & 0x0F, n = 3;
        else c = b & 0x07, n = 4;
        // The size check keeps a sequence cut off at the end of the text from being read past it.
        for (int k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        // Above FFFF two units are needed: 1F600 less 10000 is F600, which splits into D83D and
        // DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(static_cast<uint16_t>(0xD800 + (c >> 10)));
            put(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            put(static_cast<uint16_t>(c));
        }
    }
    return out;
}

// A byte order mark in the file overrides the unicode argument and is removed; without one the
// argument chooses between UTF-16 and GBK.
std::string decode(const std::string& bytes, bool unicode) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return utf16ToUtf8(std::string_view(bytes).substr(2));
    return unicode ? utf16ToUtf8(bytes) : vb::gbk::fromGbk(bytes);
}

std::string encode(const std::string& text, bool unicode) { return unicode ? utf8ToUtf16(text) : vb::gbk::toGbk(text); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// In Read mode the file is not opened here: the caller passes the decoded text as content.
TextStream::TextStream(std::string nativePath, Mode mode, bool unicode, std::string content)
    : path_(std::move(nativePath)), mode_(mode), unicode_(unicode), content_(std::move(content)) {
    if (mode_ != Mode::Read) {
        // Must be worked out before the file is opened, since opening creates or empties it.
        // Appending to a file that already has content must not put a second mark in its middle.
        bool fresh = mode_ == Mode::Write || !fs::exists(path_) || fs::file_size(path_) == 0;
        out_ =
            sys::openPrivateFile(path_, std::ios::binary | (mode_ == Mode::Append ? std::ios::app : std::ios::trunc));
        if (!out_) fail(automation::err::PermissionDenied, path_);
        if (unicode_ && fresh) out_ << "\xFF\xFE";
    }
}

TextStream::~TextStream() {
    if (out_.is_open()) out_.close();
}

// Error 54 covers both a stream opened for writing and one already closed.
void TextStream::requireReading() const {
    if (closed_ || mode_ != Mode::Read) automation::raise(54, "TextStream", "Bad file mode");
}

void TextStream::requireWriting() const {
    if (closed_ || mode_ == Mode::Read) automation::raise(54, "TextStream", "Bad file mode");
}

// A line ends at LF, and one CR before it is dropped. "a\r\nb" gives "a", then "b", and a third
// call raises InputPastEndOfFile. A line end at the very end of the file does not yield a further
// empty line.
std::string TextStream::readLine() {
    requireReading();
    if (position_ >= content_.size()) automation::raise(automation::err::InputPastEndOfFile, "TextStream");
    size_t end = content_.find('\n', position_);
    std::string line = content_.substr(position_, end == std::string::npos ? std::string::npos : end - position_);
    position_ = end == std::string::npos ? content_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_;
    return line;
}

// Raises on an empty file as well as after the last character, so callers test atEndOfStream
// first.
std::string TextStream::readAll() {
    requireReading();
    if (position_ >= content_.size()) automation::raise(automation::err::InputPastEndOfFile, "TextStream");
    std::string rest = content_.substr(position_);
    position_ = content_.size();
    return rest;
}

// Counts code points, not bytes: each step takes one byte and the continuation bytes (10xxxxxx)
// after it, so a Chinese character of three bytes is never split. Near the end fewer characters
// come back; a count of zero or less gives an empty text and leaves the position alone.
std::string TextStream::read(int32_t characters) {
    requireReading();
    if (position_ >= content_.size()) automation::raise(automation::err::InputPastEndOfFile, "TextStream");
    size_t end = position_;
    for (int32_t n = 0; n < characters && end < content_.size(); ++n) {
        ++end;
        while (end < content_.size() && (static_cast<unsigned char>(content_[end]) & 0xC0) == 0x80) ++end;
    }
    std::string text = content_.substr(position_, end - position_);
    position_ = end;
    return text;
}

// Each call is encoded by itself, so a character's UTF-8 bytes must arrive together in one call.
void TextStream::write(const std::string& text) {
    requireWriting();
    out_ << encode(text, unicode_);
}

// CR LF is spelled out because the file is open in binary mode, which translates no line ends.
void TextStream::writeLine(const automation::Variant& text) { write((text.textOrEmpty()) + "\r\n"); }

void TextStream::writeBlankLines(int32_t lines) {
    for (int32_t i = 0; i < lines; ++i) write("\r\n");
}

// Raises error 54 on a writing or closed stream instead of answering.
bool TextStream::atEndOfStream() const {
    requireReading();
    return position_ >= content_.size();
}

// May be called more than once. The flag is what stops a reading stream, which has no open file
// behind it.
void TextStream::close() {
    if (out_.is_open()) out_.close();
    closed_ = true;
}

const automation::ClassInfo& TextStream::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TextStream>("TextStream", [](auto& c) {
        c.method("ReadLine", &TextStream::readLine);
        c.method("ReadAll", &TextStream::readAll);
        c.method("Read", &TextStream::read);
        c.method("Write", &TextStream::write);
        c.method("WriteLine", &TextStream::writeLine);
        c.method("WriteBlankLines", &TextStream::writeBlankLines);
        c.property("AtEndOfStream", &TextStream::atEndOfStream);
        c.property("Line", &TextStream::line);
        c.method("Close", &TextStream::close);
    });
    return info;
}

// The error_code form makes a path that cannot be examined answer false instead of throwing;
// folderExists does the same.
bool FileSystemObject::fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(sys::nativePath(path), ec);
}

bool FileSystemObject::folderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(sys::nativePath(path), ec);
}

std::string FileSystemObject::getSpecialFolder(int32_t kind) { return sys::specialFolder(kind); }

// Joins with exactly one separator where the two parts meet: "data/in" and "/a.txt" give
// "data/in/a.txt". An empty part returns the other unchanged.
std::string FileSystemObject::buildPath(const std::string& path, const std::string& name) {
    if (path.empty()) return name;
    if (name.empty()) return path;
    // Follows the style of the path: a slash only if it has slashes and no backslash, else a
    // backslash. A leading slash then settles it as a slash, even if backslashes follow.
    char separator = path.find('\\') != std::string::npos || path.find('/') == std::string::npos ? '\\' : '/';
    if (path.front() == '/') separator = '/';
    std::string result = path;
    if (!isSeparator(result.back())) result += separator;
    size_t start = 0;
    while (start < name.size() && isSeparator(name[start])) ++start;
    return result + name.substr(start);
}

// Trailing separators are ignored, so "C:\data\" gives "data". A bare drive such as "C:" has no
// file name and gives an empty text.
std::string FileSystemObject::getFileName(const std::string& path) {
    std::string p = path;
    while (!p.empty() && isSeparator(p.back())) p.pop_back();
    auto at = p.find_last_of("\\/");
    std::string name = at == std::string::npos ? p : p.substr(at + 1);
    return name.size() == 2 && name[1] == ':' ? std::string() : name;
}

std::string FileSystemObject::getParentFolderName(const std::string& path) {
    std::string p = path;
    while (!p.empty() && isSeparator(p.back())) p.pop_back();
    auto at = p.find_last_of("\\/");
    if (at == std::string::npos) return {};
    std::string parent = p.substr(0, at);
    // A root keeps its separator: the parent of "C:\data" is "C:\", not "C:", and that of "/data"
    // is "/".
    if (parent.empty() || (parent.size() == 2 && parent[1] == ':')) parent += p[at];
    return parent;
}

// Makes one level only; a missing parent ends in PathNotFound. The path is returned as the caller
// wrote it, not in its native form.
std::string FileSystemObject::createFolder(const std::string& path) {
    auto native = sys::nativePath(path);
    if (fs::exists(native)) fail(automation::err::FileAlreadyExists, path);
    std::error_code ec;
    if (!fs::create_directory(native, ec)) fail(automation::err::PathNotFound, path);
    return path;
}

void FileSystemObject::deleteFile(const std::string& path, const automation::Variant&) {
    auto native = sys::nativePath(path);
    std::error_code ec;
    // A folder is not a regular file, so it is reported as FileNotFound and left in place.
    if (!fs::is_regular_file(native, ec)) fail(automation::err::FileNotFound, path);
    if (!fs::remove(native, ec)) fail(automation::err::PermissionDenied, path);
}

std::shared_ptr<TextStream> FileSystemObject::openTextFile(const std::string& path, std::optional<int32_t> ioMode,
                                                           std::optional<bool> create, std::optional<int32_t> format) {
    // 1 reads, 2 writes from scratch and 8 appends; reading is the default. Of the format values
    // only -1 selects UTF-16.
    int32_t mode = ioMode.value_or(1);
    if (mode != 1 && mode != 2 && mode != 8) automation::raise(automation::err::InvalidCall, Source, "Bad IOMode");
    bool unicode = format.value_or(0) == -1;
    auto native = sys::nativePath(path);
    std::error_code ec;
    bool exists = fs::is_regular_file(native, ec);
    // Reading needs an existing file whatever create says; writing and appending may make one only
    // when create is true.
    if (!exists && (mode == 1 || !create.value_or(false))) fail(automation::err::FileNotFound, path);
    // A bare file name has an empty parent, which stands for the current folder.
    if (!exists &&
        !fs::is_directory(fs::path(native).parent_path().empty() ? fs::path(".") : fs::path(native).parent_path(), ec))
        fail(automation::err::PathNotFound, path);
    if (mode == 1) {
        std::ifstream in(native, std::ios::binary);
        if (!in) fail(automation::err::PermissionDenied, path);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_shared<TextStream>(native, TextStream::Mode::Read, unicode, decode(bytes, unicode));
    }
    if (mode == 8 && exists && !unicode) {
        // Appending keeps the file's own encoding when it announces one.
        std::ifstream in(native, std::ios::binary);
        char bom[2] = {};
        in.read(bom, 2);
        // The count guards against files shorter than two bytes, which cannot hold the mark.
        unicode = in.gcount() == 2 && bom[0] == '\xFF' && bom[1] == '\xFE';
    }
    return std::make_shared<TextStream>(native, mode == 2 ? TextStream::Mode::Write : TextStream::Mode::Append,
                                        unicode);
}

// Overwrites by default, emptying an existing file; only an explicit false protects it. Text is
// written as GBK unless unicode is true.
std::shared_ptr<TextStream> FileSystemObject::createTextFile(const std::string& path, std::optional<bool> overwrite,
                                                             std::optional<bool> unicode) {
    auto native = sys::nativePath(path);
    std::error_code ec;
    if (fs::exists(native, ec) && !overwrite.value_or(true)) fail(automation::err::FileAlreadyExists, path);
    auto parent = fs::path(native).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) fail(automation::err::PathNotFound, path);
    return std::make_shared<TextStream>(native, TextStream::Mode::Write, unicode.value_or(false));
}

const automation::ClassInfo& FileSystemObject::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<FileSystemObject>("FileSystemObject", [](auto& c) {
            c.method("FileExists", &FileSystemObject::fileExists);
            c.method("FolderExists", &FileSystemObject::folderExists);
            c.method("GetSpecialFolder", &FileSystemObject::getSpecialFolder);
            c.method("BuildPath", &FileSystemObject::buildPath);
            c.method("GetFileName", &FileSystemObject::getFileName);
            c.method("GetParentFolderName", &FileSystemObject::getParentFolderName);
            c.method("CreateFolder", &FileSystemObject::createFolder);
            c.method("DeleteFile", &FileSystemObject::deleteFile);
            c.method("OpenTextFile", &FileSystemObject::openTextFile);
            c.method("CreateTextFile", &FileSystemObject::createTextFile);
        });
    return info;
}

// Must run before the registry can find the class by this name.
void registerFileSystemObject() {
    automation::Registry::instance().addClass<FileSystemObject>("Scripting.FileSystemObject");
}

}  // namespace host
