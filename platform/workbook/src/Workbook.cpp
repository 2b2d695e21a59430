/*
 * Turns the sheets held in memory into an .xlsx file through libxlsxwriter. Saving goes in two
 * steps under a temporary name: the library writes a raw archive, then a copy with exact numbers
 * is made from it and takes the target's place. For each sheet the columns come first, then row
 * heights, cells, comments and merged blocks, all drawing on one set of formats shared by the
 * whole workbook. Rows and columns count from 1 here and from 0 in the library, so the positions
 * are shifted at the library calls. A library error is raised as a WorkbookError.
 */
#include "workbook/Workbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "ExactNumbers.h"
#include "TextWidth.h"
#include "system/PrivateFiles.h"

namespace workbook {

namespace {

// General alignment becomes LXW_ALIGN_NONE, which is zero, so Formats::of can test the result and
// leave the alignment unset.
uint8_t horizontal(HAlign a) {
    switch (a) {
        case HAlign::Left: return LXW_ALIGN_LEFT;
        case HAlign::Center: return LXW_ALIGN_CENTER;
        case HAlign::Right: return LXW_ALIGN_RIGHT;
        default: return LXW_ALIGN_NONE;
    }
}

// Unlike the horizontal case there is no "none": whatever is not top or center is written as
// bottom, so the caller sets the result without testing it.
uint8_t vertical(VAlign a) {
    switch (a) {
        case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
        case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
        default: return LXW_ALIGN_VERTICAL_BOTTOM;
    }
}

// The library's formats, one per distinct style.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    // Looks the style up by the operator< of CellStyle and makes a library format only the first
    // time. The formats belong to the library's workbook and are freed with it, so the pointers
    // must not be used after workbook_close.
    lxw_format* of(const CellStyle& style) {
        auto it = formats_.find(style);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (!f) throw WorkbookError("out of memory for a cell format");
        format_set_font_size(f, style.fontSize);
        if (style.bold) format_set_bold(f);
        if (uint8_t h = horizontal(style.hAlign)) format_set_align(f, h);
        format_set_align(f, vertical(style.vAlign));
        if (style.border) format_set_border(f, LXW_BORDER_THIN);
        // "@" is the number format for text: a spreadsheet program then keeps what is typed into
        // the cell as text, leading zeros included.
        if (style.textFormat) format_set_num_format(f, "@");
        formats_.emplace(style, f);
        return f;
    }

private:
    lxw_workbook* book_;
    std::map<CellStyle, lxw_format*> formats_;
};

// Throws without closing the library's workbook; the catch block in write() does that for the
// calls made while the sheets are filled.
void check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR) throw WorkbookError(what + ": " + lxw_strerror(error));
}

constexpr int kLastColumn = 16384;

// A text as the file holds it: the library writes a character XML cannot
// hold as "_xHHHH_", so such a mark the text holds itself is kept by
// escaping its underscore ("_x005F_"), as spreadsheet programs do, to read
// back as it was written.
std::string withLiteralMarks(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    bool escaped = false;
    // The search goes on one character further, not after the mark, because the closing underscore
    // of one mark can open the next: in "_x0041_x0042_" marks stand at 0 and at 6, and both are
    // escaped.
    for (std::size_t at = text.find("_x"); at != std::string::npos; at = text.find("_x", at + 1)) {
        // The length is tested first, so that text[at + 6] and the four digits lie inside the
        // text.
        const bool mark = at + 7 <= text.size() && text[at + 6] == '_' &&
                          std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                      text.begin() + static_cast<std::ptrdiff_t>(at + 6),
                                      [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        if (!mark) continue;
        out.append(text, from, at - from);
        out += "_x005F";
        // The mark's own underscore is not skipped: copied next, it closes the escape. "_x0041_"
        // becomes "_x005F" followed by "_x0041_", which reads back as an underscore and "x0041_".
        from = at;
        escaped = true;
    }
    if (!escaped) return text;
    out.append(text, from, std::string::npos);
    return out;
}

// Column widths and styles: every column carries its own style or the
// sheet's, so the cells the user fills in later take it too.
void writeColumns(lxw_worksheet* ws, const Worksheet& sheet, Formats& formats) {
    // Null stands for a sheet of default style, whose columns need no format of their own.
    lxw_format* sheetFormat = sheet.sheetStyle() == CellStyle{} ? nullptr : formats.of(sheet.sheetStyle());
    int last = sheet.lastCol();
    for (const auto& [col, width] : sheet.columnWidths()) last = std::max(last, col);
    // The column styles are ordered by column, so the last entry is the rightmost one.
    if (!sheet.columnStyles().empty()) last = std::max(last, sheet.columnStyles().rbegin()->first);
    for (int col = 1; col <= last; ++col) {
        const CellStyle* own = sheet.findColumnStyle(col);
        lxw_format* format = own ? formats.of(*own) : sheetFormat;
        if (format || sheet.hasColumnWidth(col))
            check(worksheet_set_column(ws, col - 1, col - 1, sheet.columnWidth(col), format), "column width");
    }
    // The columns after the last one handled take the sheet's format in a single call. Counted
    // from 1, `last` is also the next column counted from 0: with last = 3 the run begins at index
    // 3, the fourth column.
    if (sheetFormat && last < kLastColumn)
        check(worksheet_set_column(ws, last, kLastColumn - 1, Worksheet::kDefaultColumnWidth, sheetFormat),
              "column style");
}

// A hidden comment whose box fits its text (about 7 pixels a narrow
// character, 20 a line).
void writeComment(lxw_worksheet* ws, int row, int col, const std::string& text) {
    double widest = 0;
    int lines = 1;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        widest = std::max(widest, textWidth(text.substr(start, end - start)));
    // The last line has no newline after it and is measured here; a text without any newline is
    // measured only here.
    widest = std::max(widest, textWidth(text.substr(start)));
    lxw_comment_options options{};
    options.visible = LXW_COMMENT_DISPLAY_HIDDEN;
    // A widest line of 10 characters gives 82 pixels. The upper bound also keeps the value within
    // uint16_t, so the cast cannot wrap.
    options.width = static_cast<uint16_t>(std::clamp(widest * 7 + 12, 40.0, 1000.0));
    options.height = static_cast<uint16_t>(std::clamp(lines * 20.0 + 4, 20.0, 1000.0));
    check(worksheet_write_comment_opt(ws, row - 1, col - 1, text.c_str(), &options), "a comment");
}

}  // namespace

// Each sheet is allocated on its own, so the returned reference stays good when further sheets
// make the vector grow. Whether the library accepts the name shows only in write().
Worksheet& Workbook::addSheet(std::string name) {
    if (name.empty()) name = "Sheet" + std::to_string(sheets_.size() + 1);
    sheets_.push_back(std::make_unique<Worksheet>(std::move(name)));
    return *sheets_.back();
}

// The index counts from 0 and its sheet must already have been added; the message counts from 1.
void Workbook::setActiveSheet(std::size_t index) {
    if (index >= sheets_.size()) throw WorkbookError("no sheet " + std::to_string(index + 1));
    active_ = index;
}

void Workbook::save(const std::filesystem::path& file) const {
    // Written beside the target and renamed over it: a failure leaves no half file.
    try {
        sys::replaceFileBy(file, [&](const std::filesystem::path& temporary) {
            // The library's archive first, then its copy with each number as the shortest decimal
            // that reads back the same (9.8, not 9.800000000000001).
            std::filesystem::path raw = temporary;
            raw += ".raw";
            // Removes the raw archive on success and on any exception from the two steps below. It
            // refers to `raw`, so it must be declared after it, to be destroyed before it.
            struct Gone {
                const std::filesystem::path& file;
                ~Gone() { ::unlink(file.c_str()); }
            } gone{raw};
            // The target goes along for the messages, so that those name the file the user asked
            // for rather than the temporary one.
            write(raw, file);
            copyWithExactNumbers(raw, temporary);
        });
    } catch (const std::filesystem::filesystem_error& e) {
        throw WorkbookError("cannot write " + file.string() + ": " + e.code().message());
    }
}

void Workbook::write(const std::filesystem::path& file, const std::filesystem::path& shownAs) const {
    // Made for this user only before the library writes into it (which
    // keeps the mode of a file that is there).
    std::error_code made;
    if (!sys::makePrivateFile(file, made)) throw WorkbookError("cannot write " + file.string() + ": " + made.message());
    lxw_workbook* book = workbook_new(file.string().c_str());
    if (!book) throw WorkbookError("cannot make the workbook " + shownAs.string());
    try {
        Formats formats(book);
        for (std::size_t s = 0; s < sheets_.size(); ++s) {
            const Worksheet& sheet = *sheets_[s];
            lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name().c_str());
            if (!ws) throw WorkbookError("the sheet name \"" + sheet.name() + "\" is not allowed");
            if (s == active_) worksheet_activate(ws);
            writeColumns(ws, sheet, formats);
            for (int row = 1, last = sheet.lastRow(); row <= last; ++row)
                if (sheet.rowHeight(row) != Worksheet::kDefaultRowHeight)
                    check(worksheet_set_row(ws, row - 1, sheet.rowHeight(row), nullptr), "row height");
            // Cells inside a merged block are left out of the cell loop, because
            // worksheet_merge_range writes the whole block itself.
            auto inMerged = [&](int row, int col) {
                for (const auto& b : sheet.merged())
                    if (row >= b.firstRow && row <= b.lastRow && col >= b.firstCol && col <= b.lastCol) return true;
                return false;
            };
            sheet.forEachCell([&](int row, int col, const Cell& cell) {
                if (inMerged(row, col)) return;
                lxw_format* f = formats.of(cell.style);
                // The number decides, since a numeric cell also carries its display text. A cell
                // with neither is still written as a blank, so that its border and alignment show.
                if (cell.number) check(worksheet_write_number(ws, row - 1, col - 1, *cell.number, f), "a cell");
                else if (cell.text.empty()) check(worksheet_write_blank(ws, row - 1, col - 1, f), "a cell");
                else
                    check(worksheet_write_string(ws, row - 1, col - 1, withLiteralMarks(cell.text).c_str(), f),
                          "a cell");
            });
            for (const auto& [at, text] : sheet.comments()) writeComment(ws, at.first, at.second, text);
            for (const auto& b : sheet.merged()) {
                // The block takes text and style from its top left cell, or the default style
                // where that cell was never made.
                const Cell* first = sheet.find(b.firstRow, b.firstCol);
                lxw_format* f = formats.of(first ? first->style : CellStyle{});
                check(worksheet_merge_range(ws, b.firstRow - 1, b.firstCol - 1, b.lastRow - 1, b.lastCol - 1,
                                            first ? first->text.c_str() : "", f),
                      "a merged block");
            }
        }
    } catch (...) {
        // Closing is what frees the library's workbook. Its result is dropped, as the error
        // already on its way is the one to report.
        workbook_close(book);
        throw;
    }
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    // The library's words say only that its file failed; the system's say why.
    const int why = errno;
    // errno may also hold something unrelated to the failure, so it is quoted only for these
    // causes of a failed write; other errors go to check() with the library's words alone.
    if (closed != LXW_NO_ERROR &&
        (why == ENOSPC || why == EDQUOT || why == EFBIG || why == EACCES || why == EROFS || why == EIO))
        throw WorkbookError("cannot write " + shownAs.string() + ": " + lxw_strerror(closed) + ": " +
                            std::strerror(why));
    check(closed, "cannot write " + shownAs.string());
}

}  // namespace workbook
