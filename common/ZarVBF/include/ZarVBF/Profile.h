#pragma once
// Settings files of the INI kind ("ZarVBF.Profile"): sections in brackets,
// key=value lines, read and written with a grammar of their own.
//
//   ZarVBF::Profile ini;
//   ini.setFilename("C:\\Retail\\pos.ini");          // a Windows path (sys::nativePath)
//   ini.setProfileString("Scale", "Port", "COM2");   // rewrites the file
//   ini.profileString("scale", "PORT", "COM1");      // "COM2": names ignore case
//   ini.profileInt("Scale", "Baud", 9600);           // rounded, halves to even
//
// Grammar per line: spaces trimmed at both ends, then tabs at the end; ";"
// or "#" first is a comment; "[name]" a section; otherwise text with "=" a
// key line (key and value trimmed of spaces). Keys before the first section
// belong to the empty section.
//
// Files are read by their byte-order mark (UTF-16, UTF-8), else as UTF-8
// when valid, else GBK; they are written as UTF-16 LE with a mark and CR LF.
// A write holds a lock (<file>.lock) across read, change and write, writes a
// temporary file in the same folder and renames it over the old one, so
// that writers of different keys lose nothing and a stopped write leaves
// the old file or the new one. An existing file that cannot be read is
// logged at "[ZarVBF]Profile::ParseIniFile()" and the write refused with
// that error; the file stays as it was.
//
// Errors: 0x80040082 "Configuration file not specified!" (source
// "ZarVBF.CProfile") for a write or Sections without a file name; reads
// answer their default on any failure (logged).
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class Profile : public automation::Object {
public:
    static constexpr int32_t NoFileName = static_cast<int32_t>(0x80040082u);

    const automation::ClassInfo& classInfo() const override;

    const std::string& filename() const { return filename_; }
    void setFilename(const std::string& name);

    std::string profileString(const std::string& section, const std::string& key,
                              const std::optional<std::string>& defValue = {},
                              const std::optional<std::string>& file = {});
    int32_t profileInt(const std::string& section, const std::string& key, std::optional<int32_t> defValue = {},
                       const std::optional<std::string>& file = {});
    void setProfileString(const std::string& section, const std::string& key, const std::string& value,
                          const std::optional<std::string>& file = {});
    // The names of all section lines in file order, as an array from 0.
    automation::Variant sections(const std::optional<std::string>& file = {}, std::optional<int32_t> size = {});

private:
    void useFile(const std::optional<std::string>& file);
    void checkFilename() const;

    std::string filename_;
};

}  // namespace ZarVBF
