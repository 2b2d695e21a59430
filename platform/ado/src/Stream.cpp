/*
 * Keeps a stream as a byte buffer in memory with one position that reading and writing share.
 * Binary calls move bytes as they are; text calls convert between UTF-8, used for strings in the
 * program, and the stream's character set. Type and character set only decide how the bytes are
 * interpreted, so changing them leaves the buffer alone. Files are touched only by loading and
 * saving, which handle the whole content. Most calls need the stream to be open, and classInfo
 * makes them available by name to automation callers.
 */
#include "ado/Stream.h"

#include <iconv.h>

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ErrorSources.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "sqldb/Text.h"
#include "system/PrivateFiles.h"

namespace ado {

namespace {

// Maps the names ADO callers use to those iconv knows. UTF-16 is given with its byte order, so
// that iconv neither expects nor adds a byte-order mark; the text calls deal with marks
// themselves. Other names pass unchanged, and an unknown one fails only when iconv_open is asked
// for it.
std::string iconvName(std::string charset) {
    std::string c = sqldb::toLowerAscii(charset);
    if (c == "unicode" || c == "utf-16" || c == "utf-16le") return "UTF-16LE";
    if (c == "unicodefffe" || c == "utf-16be") return "UTF-16BE";
    if (c == "utf-8" || c == "utf8") return "UTF-8";
    if (c == "ascii" || c == "us-ascii") return "ASCII";
    if (c == "gb2312" || c == "gbk" || c == "x-cp936" || c == "cp936") return "GBK";
    return charset;
}

std::string convert(std::string_view in, const std::string& to, const std::string& from) {
    // With equal names the bytes are copied without being checked, so text in a UTF-8 stream
    // passes through as it is.
    if (to == from) return std::string(in);
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        raiseAdo(err::InvalidArgument, kStreamSource, "Unknown character set: " + to);
    std::string out;
    std::vector<char> buf(4096);
    // iconv takes a pointer to non-const input but does not write through it.
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf.data(), buf.size() - room);
        if (rc == static_cast<size_t>(-1)) {
            // The output buffer is full but the input is not used up: src and left already stand
            // at the rest, so the next round goes on from there with an empty buffer.
            if (errno == E2BIG) continue;
            // A character the set cannot hold becomes "?", as the original does.
            out += '?';
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

void Stream::requireOpen() const {
    if (!open_) raiseAdo(err::ObjectClosed, kStreamSource);
}

void Stream::setType(int32_t type) {
    if (type != adTypeBinary && type != adTypeText) raiseAdo(err::InvalidArgument, kStreamSource);
    // An open stream changes its type only at position 0. To get the encoded bytes of a text, a
    // caller writes it, sets Position to 0, sets the type to binary and reads.
    if (open_ && pos_ != 0) raiseAdo(err::IllegalOperation, kStreamSource);
    type_ = type;
}

void Stream::setCharset(const std::string& charset) {
    // Bytes already in the buffer are not converted; the new set applies to later reads and
    // writes.
    if (open_ && pos_ != 0) raiseAdo(err::IllegalOperation, kStreamSource);
    charset_ = charset;
}

void Stream::setLineSeparator(int32_t separator) {
    if (separator != adCRLF && separator != adCR && separator != adLF) raiseAdo(err::InvalidArgument, kStreamSource);
    lineSeparator_ = separator;
}

int32_t Stream::size() const {
    requireOpen();
    return static_cast<int32_t>(bytes_.size());
}

int32_t Stream::position() const {
    requireOpen();
    return static_cast<int32_t>(pos_);
}

void Stream::setPosition(int32_t position) {
    requireOpen();
    // A position equal to the size is allowed: it is the end, where eos is true and a write
    // appends.
    if (position < 0 || static_cast<size_t>(position) > bytes_.size()) raiseAdo(err::InvalidArgument, kStreamSource);
    pos_ = static_cast<size_t>(position);
}

bool Stream::eos() const {
    requireOpen();
    return pos_ >= bytes_.size();
}

// The three unnamed arguments are accepted for the callers' sake and have no effect. Type,
// character set and line separator keep the values set before opening.
void Stream::open(const Variant& source, std::optional<int32_t> mode, std::optional<int32_t>,
                  std::optional<std::string>, std::optional<std::string>) {
    if (open_) raiseAdo(err::ObjectOpen, kStreamSource);
    if (!source.isMissing() && !source.isEmpty())
        raiseAdo(err::InvalidArgument, kStreamSource, "A stream opens empty; use LoadFromFile to read a file.");
    if (mode) mode_ = *mode;
    open_ = true;
    bytes_.clear();
    pos_ = 0;
}

void Stream::close() {
    requireOpen();
    open_ = false;
    bytes_.clear();
    pos_ = 0;
}

// Cuts the content off at the position: with 10 bytes and position 4 the first 4 remain, and at
// position 0 the stream becomes empty.
void Stream::setEOS() {
    requireOpen();
    bytes_.resize(pos_);
}

// Fills the stream from C++ code and opens it if need be, so no call of open has to come first;
// earlier content is dropped.
void Stream::setBytes(std::vector<uint8_t> bytes) {
    open_ = true;
    bytes_ = std::move(bytes);
    pos_ = 0;
}

automation::Variant Stream::read(std::optional<int32_t> numBytes) {
    requireOpen();
    if (type_ != adTypeBinary) raiseAdo(err::IllegalOperation, kStreamSource);
    size_t n = bytes_.size() - pos_;
    // A missing or negative count means all the rest, and a larger one is cut down: with 10 bytes
    // and position 7, Read(5) returns 3.
    if (numBytes && *numBytes >= 0) n = std::min(n, static_cast<size_t>(*numBytes));
    // At the end, or for a count of 0, the result is Null and not an empty array, so callers must
    // test for it.
    if (n == 0) return Variant::null();
    auto a = automation::SafeArray::create(automation::VarType::Byte, {{0, static_cast<int32_t>(n)}});
    for (size_t i = 0; i < n; ++i) a->data()[i] = Variant(bytes_[pos_ + i]);
    pos_ += n;
    return Variant(a);
}

void Stream::write(const Variant& buffer) {
    requireOpen();
    if (type_ != adTypeBinary) raiseAdo(err::IllegalOperation, kStreamSource);
    if (!buffer.isArray()) raiseAdo(err::InvalidArgument, kStreamSource);
    const auto& data = buffer.arr()->data();
    // Writing replaces the bytes at the position and grows the buffer only past its end: 4 bytes
    // written at position 8 of 10 give a size of 12. Bytes behind a shorter write stay.
    if (pos_ + data.size() > bytes_.size()) bytes_.resize(pos_ + data.size());
    for (size_t i = 0; i < data.size(); ++i) bytes_[pos_ + i] = data[i].toByte();
    pos_ += data.size();
}

// The bytes that CopyTo counts for one character: 2 for either UTF-16 order, otherwise 1.
size_t Stream::unitSize() const {
    auto name = iconvName(charset_);
    return (name == "UTF-16LE" || name == "UTF-16BE") ? 2 : 1;
}

std::string Stream::decode(const std::vector<uint8_t>& bytes) const {
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return convert(raw, "UTF-8", iconvName(charset_));
}

std::vector<uint8_t> Stream::encode(const std::string& text) const {
    auto out = convert(text, iconvName(charset_), "UTF-8");
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Decodes the rest of the buffer, takes the wanted part and moves the position by the size of that
// part when encoded again, since the position counts bytes and the text characters. With FF FE 41
// 00 42 00 in UTF-16LE, ReadText(1) skips the mark to 2, returns "A" and ends at 4.
std::string Stream::readText(std::optional<int32_t> numChars) {
    requireOpen();
    if (type_ != adTypeText) raiseAdo(err::IllegalOperation, kStreamSource);
    // Skip a byte-order mark at the start.
    if (pos_ == 0) {
        auto name = iconvName(charset_);
        if (name == "UTF-16LE" && bytes_.size() >= 2 && bytes_[0] == 0xFF && bytes_[1] == 0xFE) pos_ = 2;
        else if (name == "UTF-8" && bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF)
            pos_ = 3;
    }
    std::vector<uint8_t> rest(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.end());
    std::string text = decode(rest);
    int32_t n = numChars.value_or(adReadAll);
    std::string taken;
    if (n == adReadAll) {
        taken = text;
    } else if (n == adReadLine) {
        std::string sep = lineSeparator_ == adCR ? "\r" : (lineSeparator_ == adLF ? "\n" : "\r\n");
        auto at = text.find(sep);
        taken = at == std::string::npos ? text : text.substr(0, at);
        // The separator is consumed but not returned: "ab\r\ncd" in UTF-8 gives "ab" and moves on
        // by 4 bytes. Without a separator the rest counts as the last line.
        std::string consumed = at == std::string::npos ? text : text.substr(0, at + sep.size());
        pos_ += encode(consumed).size();
        return taken;
    } else {
        // Characters, counted in UTF-8.
        size_t i = 0;
        // Each round takes a lead byte and then the continuation bytes, whose top bits are 10, so
        // a character of several bytes is never split. A count beyond the text returns all of it.
        for (int32_t k = 0; k < n && i < text.size(); ++k) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
        taken = text.substr(0, i);
    }
    pos_ += encode(taken).size();
    return taken;
}

void Stream::writeText(const std::string& data, std::optional<int32_t> options) {
    requireOpen();
    if (type_ != adTypeText) raiseAdo(err::IllegalOperation, kStreamSource);
    std::string text = data;
    if (options.value_or(adWriteChar) == adWriteLine)
        text += lineSeparator_ == adCR ? "\r" : (lineSeparator_ == adLF ? "\n" : "\r\n");
    std::vector<uint8_t> out;
    // Only the first write into an empty stream puts a mark in front: "A" in UTF-8 gives EF BB BF
    // 41 and position 4. Rewriting from position 0 over existing content adds none, and UTF-16BE
    // gets none either.
    if (pos_ == 0 && bytes_.empty()) {
        auto name = iconvName(charset_);
        if (name == "UTF-16LE") out = {0xFF, 0xFE};
        else if (name == "UTF-8") out = {0xEF, 0xBB, 0xBF};
    }
    // Encoding comes before the buffer is touched, so an unknown character set raises its error
    // with the content unchanged.
    auto encoded = encode(text);
    out.insert(out.end(), encoded.begin(), encoded.end());
    if (pos_ + out.size() > bytes_.size()) bytes_.resize(pos_ + out.size());
    std::copy(out.begin(), out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ += out.size();
}

// Shares the rules of ReadText: it needs a text stream, and at the end it moves nothing.
void Stream::skipLine() { readText(adReadLine); }

// Copies raw bytes from this position to the destination's position and advances both. Nothing is
// converted, so the destination's character set must suit the bytes. In UTF-16 a count of 3 copies
// up to 6 bytes; a missing or negative count copies the rest.
void Stream::copyTo(const Variant& destination, std::optional<int32_t> numChars) {
    requireOpen();
    auto dest = std::dynamic_pointer_cast<Stream>(destination.toObject());
    if (!dest) raiseAdo(err::InvalidArgument, kStreamSource);
    dest->requireOpen();
    size_t n = bytes_.size() - pos_;
    if (numChars && *numChars >= 0) n = std::min(n, static_cast<size_t>(*numChars) * unitSize());
    if (dest->pos_ + n > dest->bytes_.size()) dest->bytes_.resize(dest->pos_ + n);
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
              bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n),
              dest->bytes_.begin() + static_cast<std::ptrdiff_t>(dest->pos_));
    pos_ += n;
    dest->pos_ += n;
}

// Writes the whole buffer, wherever the position stands, and leaves the position as it is. Without
// options an existing file is an error; it is replaced only for adSaveCreateOverWrite.
void Stream::saveToFile(const std::string& fileName, std::optional<int32_t> options) {
    requireOpen();
    struct stat st {};
    bool exists = ::stat(fileName.c_str(), &st) == 0;
    if (exists && options.value_or(adSaveCreateNotExist) != adSaveCreateOverWrite)
        raiseAdo(automation::err::FileAlreadyExists, kStreamSource, "File already exists: " + fileName);
    try {
        // Whole or not at all, for this user only.
        sys::replaceFileWith(fileName, std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    } catch (const std::filesystem::filesystem_error& e) {
        // File system errors are turned into the automation error that callers of the stream can
        // handle, with the system's reason in the text.
        raiseAdo(automation::err::PathFileAccessError, kStreamSource,
                 "Cannot write file: " + fileName + ": " + e.code().message());
    }
}

void Stream::loadFromFile(const std::string& fileName) {
    requireOpen();
    std::ifstream in(fileName, std::ios::binary);
    // Checked before the buffer is assigned, so a file that cannot be opened leaves the old
    // content in place.
    if (!in) raiseAdo(automation::err::FileNotFound, kStreamSource, "File not found: " + fileName);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    pos_ = 0;
}

// The table is built once, at the first call, and shared by all streams. State, Size and EOS are
// registered without a setter, and setBytes is left out, so it can be called from C++ only.
const automation::ClassInfo& Stream::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Stream>("Stream", [](auto& c) {
        c.property("Type", &Stream::type, &Stream::setType);
        c.property("Charset", &Stream::charset, &Stream::setCharset);
        c.property("LineSeparator", &Stream::lineSeparator, &Stream::setLineSeparator);
        c.property("Mode", &Stream::mode, &Stream::setMode);
        c.property("State", &Stream::state);
        c.property("Size", &Stream::size);
        c.property("Position", &Stream::position, &Stream::setPosition);
        c.property("EOS", &Stream::eos);
        c.method("Open", &Stream::open);
        c.method("Close", &Stream::close);
        c.method("Flush", &Stream::flush);
        c.method("SetEOS", &Stream::setEOS);
        c.method("Read", &Stream::read);
        c.method("Write", &Stream::write);
        c.method("ReadText", &Stream::readText);
        c.method("WriteText", &Stream::writeText);
        c.method("SkipLine", &Stream::skipLine);
        c.method("CopyTo", &Stream::copyTo);
        c.method("SaveToFile", &Stream::saveToFile);
        c.method("LoadFromFile", &Stream::loadFromFile);
    });
    return info;
}

}  // namespace ado
