#pragma once
// The error-string table of the process: error numbers (the low 16 bits of
// an error) to their texts in Simplified Chinese, read from the
// error-string file "ZarVBF.els" when first needed.
//
// The file is INI-like text in the ANSI code page (GBK; a file that starts
// with the UTF-8 byte-order mark is read as UTF-8): lines trimmed of blanks;
// "[XWErrors]" (any case, blanks inside the brackets allowed) opens the
// section that counts, any other section closes it; lines starting with ";"
// or "#" are comments; inside the section "number=text". When a number is
// given twice the first text stays.
//
// The file is looked for, in order, in the system folder (/etc/retail), in
// the folder of the program or library that holds ZarVBF, and in ZarVBF's
// build output folder (programs run from the build tree).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lumo/LongDictionary.h"

namespace ZarVBF {

class ErrorTable {
public:
    static constexpr const char* FileName = "ZarVBF.els";
    static ErrorTable& instance();

    // The raw text of a number, "" when the table has none. While the table
    // is empty every lookup reads the file first: error 0x800400C9 when no
    // folder holds it, 0x800400CA when it cannot be read as text.
    std::string rawText(int32_t number);

    // The folders searched, in order.
    std::vector<std::filesystem::path> folders() const;
    static std::vector<std::filesystem::path> defaultFolders();
    // Searches these folders from now on (the defaults again when empty)
    // and forgets the table.
    void useFolders(std::vector<std::filesystem::path> folders);

private:
    ErrorTable() = default;
    void readFile();
    std::filesystem::path locate() const;

    std::shared_ptr<lumo::LongDictionary> table_ = lumo::LongDictionary::create();
    std::optional<std::vector<std::filesystem::path>> folders_;
};

}  // namespace ZarVBF
