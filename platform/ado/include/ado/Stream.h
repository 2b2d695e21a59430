#pragma once
// ADO's Stream: bytes in memory with a position, read and written as bytes
// (Type adTypeBinary) or as text in a character set (Type adTypeText,
// Charset "unicode" = UTF-16LE by default, also "utf-8", "ascii" and what
// iconv knows, such as "gb2312"/"gbk"), saved to and loaded from files.
// A Recordset saves itself into a Stream and opens from one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {

class Stream : public automation::Object {
public:
    using Variant = automation::Variant;

    int32_t type() const { return type_; }
    void setType(int32_t type);
    std::string charset() const { return charset_; }
    void setCharset(const std::string& charset);
    int32_t lineSeparator() const { return lineSeparator_; }
    void setLineSeparator(int32_t separator);
    int32_t mode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }
    int32_t state() const { return open_ ? 1 : 0; }
    int32_t size() const;
    int32_t position() const;
    void setPosition(int32_t position);
    bool eos() const;

    void open(const Variant& source = Variant::missing(), std::optional<int32_t> mode = {},
              std::optional<int32_t> options = {}, std::optional<std::string> user = {},
              std::optional<std::string> password = {});
    void close();
    void flush() {}
    void setEOS();
    // Bytes (binary streams).
    Variant read(std::optional<int32_t> numBytes = {});
    void write(const Variant& buffer);
    // Text (text streams): all (-1), a line (-2) or so many characters.
    std::string readText(std::optional<int32_t> numChars = {});
    void writeText(const std::string& data, std::optional<int32_t> options = {});
    void skipLine();
    void copyTo(const Variant& destination, std::optional<int32_t> numChars = {});
    void saveToFile(const std::string& fileName, std::optional<int32_t> options = {});
    void loadFromFile(const std::string& fileName);

    // The whole content, and replacing it (position 0), for Recordset.Save/Open.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void setBytes(std::vector<uint8_t> bytes);

    const automation::ClassInfo& classInfo() const override;

private:
    void requireOpen() const;
    std::string decode(const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> encode(const std::string& text) const;
    size_t unitSize() const;

    int32_t type_ = 2;  // adTypeText
    std::string charset_ = "Unicode";
    int32_t lineSeparator_ = -1;  // adCRLF
    int32_t mode_ = 0;
    bool open_ = false;
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace ado
