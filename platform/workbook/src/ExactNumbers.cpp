/*
 * Copies an .xlsx archive member by member and rewrites the number values in its sheets on the
 * way. copyWithExactNumbers inflates each sheet, passes its XML through withExactNumbers and
 * compresses the result, while other members travel as raw compressed bytes. withExactNumbers
 * works by text search, not with an XML parser, and hands each untyped value to shortest. Failures
 * of the archive calls that are checked are thrown as WorkbookError.
 */
#include "ExactNumbers.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "workbook/Workbook.h"

namespace workbook {

namespace {

// The shortest text of the number `text` holds; `text` itself when it holds none.
std::string shortest(std::string_view text) {
    double value = 0;
    // The whole text must be consumed, so a value with anything after the number, or one outside
    // the range of a double, goes back unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::string(text);
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, in
    // exponent form where that is shorter: 1e+20 rather than 21 digits.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (written.ec != std::errc()) return std::string(text);
    return std::string(buffer, written.ptr);
}

// The prefix keeps out the relationship members under xl/worksheets/_rels, which are not sheets.
bool isSheet(const std::string& name) {
    return name.rfind("xl/worksheets/sheet", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".xml";
}

}  // namespace

std::string withExactNumbers(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    size_t at = 0;
    for (;;) {
        // The blank after the c keeps the col and cols elements from matching. Throughout the
        // loop, at marks the first character not yet copied, and each branch copies up to the
        // place it moves at to, so nothing is lost or doubled.
        const size_t cell = xml.find("<c ", at);
        if (cell == std::string::npos) break;
        const size_t head = xml.find('>', cell);
        if (head == std::string::npos) break;
        const std::string_view attributes(xml.data() + cell, head - cell);
        // For a cell that closes itself this finds the end of some later cell, which is why the
        // slash before the bracket is tested as well.
        const size_t close = xml.find("</c>", head);
        // A cell with a type (a string, a boolean, a formula's text) keeps its value.
        if (xml[head - 1] == '/' || close == std::string::npos || attributes.find(" t=\"") != std::string_view::npos) {
            out.append(xml, at, head + 1 - at);
            at = head + 1;
            continue;
        }
        // A value found beyond this cell's end belongs to a later cell; this one, perhaps only
        // styled, is copied as it is.
        const size_t v = xml.find("<v>", head);
        if (v == std::string::npos || v > close) {
            out.append(xml, at, close - at);
            at = close;
            continue;
        }
        const size_t vEnd = xml.find("</v>", v);
        out.append(xml, at, v + 3 - at);
        out += shortest(std::string_view(xml.data() + v + 3, vEnd - v - 3));
        at = vEnd;
    }
    out.append(xml, at, std::string::npos);
    return out;
}

// The two paths must differ, since opening the target starts it anew while the source is still
// being read. After an exception both archives are closed, but an incomplete target may remain on
// disk.
void copyWithExactNumbers(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto failed = [&](const char* what) {
        throw WorkbookError(std::string("cannot write ") + to.string() + ": " + what);
    };
    std::unique_ptr<void, int (*)(unzFile)> in(unzOpen64(from.c_str()), unzClose);
    if (!in) failed("the written workbook cannot be read back");
    std::unique_ptr<void, void (*)(zipFile)> out(zipOpen64(to.c_str(), APPEND_STATUS_CREATE),
                                                 [](zipFile z) { zipClose(z, nullptr); });
    if (!out) failed("the workbook cannot be made");
    for (int more = unzGoToFirstFile(in.get()); more == UNZ_OK; more = unzGoToNextFile(in.get())) {
        unz_file_info64 info{};
        char name[512];
        if (unzGetCurrentFileInfo64(in.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            failed("a member cannot be read");
        const bool sheet = isSheet(name);
        int method = 0, level = 0;
        // A sheet is read whole and written anew; any other member goes over as it is, still compressed.
        if (unzOpenCurrentFile2(in.get(), &method, &level, sheet ? 0 : 1) != UNZ_OK) failed("a member cannot be read");
        // The buffer must match the way the member was opened: the inflated size for a sheet, the
        // compressed size for a raw copy.
        std::string bytes(static_cast<size_t>(sheet ? info.uncompressed_size : info.compressed_size), '\0');
        size_t got = 0;
        // One call may return fewer bytes than asked for, so reading goes on until the buffer is
        // full; an end before that counts as a failure.
        while (got < bytes.size()) {
            const int n = unzReadCurrentFile(in.get(), bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
            if (n <= 0) failed("a member cannot be read");
            got += static_cast<size_t>(n);
        }
        unzCloseCurrentFile(in.get());
        if (sheet) bytes = withExactNumbers(bytes);
        zip_fileinfo zi{};
        zi.dosDate = info.dosDate;
        const int opened = sheet ? zipOpenNewFileInZip64(out.get(), name, &zi, nullptr, 0, nullptr, 0, nullptr,
                                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, bytes.size() >= 0xffffffffu)
                                 : zipOpenNewFileInZip2_64(out.get(), name, &zi, nullptr, 0, nullptr, 0, nullptr,
                                                           method, level, 1, info.uncompressed_size >= 0xffffffffu);
        if (opened != ZIP_OK) failed("a member cannot be written");
        if (zipWriteInFileInZip(out.get(), bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK)
            failed(std::strerror(errno));
        // For a raw member the library sees only compressed bytes, so the inflated size and
        // checksum must come from the source's entry. For a sheet it works them out while
        // compressing.
        const int closed =
            sheet ? zipCloseFileInZip(out.get()) : zipCloseFileInZipRaw64(out.get(), info.uncompressed_size, info.crc);
        if (closed != ZIP_OK) failed(std::strerror(errno));
    }
    // Closing writes the archive's directory and can fail, and the deleter would drop that result.
    // Ownership is released first so that the handle is not closed twice when failed throws.
    zipFile z = out.release();
    if (zipClose(z, nullptr) != ZIP_OK) failed(std::strerror(errno));
}

}  // namespace workbook
