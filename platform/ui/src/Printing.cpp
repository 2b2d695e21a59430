/*
 * Lays out rows of text as fixed-width pages: cells are padded to the widest in their column,
 * lines are cut into pages, and each page repeats the header lines. Widths are counted in screen
 * columns, not bytes, with two columns for a character outside ASCII.
 */
#include "ui/Printing.h"

#include <algorithm>

#include "ui/TextUnits.h"

namespace ui {

int displayWidth(const std::string& text) {
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character tells its length in bytes. "A中" is four bytes but 1 +
        // 2 = 3 columns.
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        w += len == 1 ? 1 : 2;
        i += len;
    }
    return w;
}

std::string clipToWidth(const std::string& text, int width) {
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        int cw = len == 1 ? 1 : 2;
        // Cuts only between characters, so the result may be narrower than asked: "ab中" at width 3
        // gives "ab".
        if (w + cw > width) return text.substr(0, i);
        w += cw;
        i += len;
    }
    return text;
}

std::vector<std::vector<std::string>> renderTable(const std::vector<std::vector<std::string>>& rows, int headerRows,
                                                  int linesPerPage) {
    std::vector<int> widths;
    for (const auto& r : rows) {
        // Rows may differ in length; the widths grow to fit the longest row.
        if (r.size() > widths.size()) widths.resize(r.size(), 0);
        for (size_t c = 0; c < r.size(); ++c) widths[c] = std::max(widths[c], displayWidth(r[c]));
    }
    std::vector<std::string> lines;
    for (const auto& r : rows) {
        std::string line;
        for (size_t c = 0; c < r.size(); ++c) {
            if (c) line += "  ";
            line += r[c];
            // The last cell of a row gets no padding, since nothing follows it.
            if (c + 1 < r.size()) line += std::string(static_cast<size_t>(widths[c] - displayWidth(r[c])), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::vector<std::string>> pages;
    headerRows = std::clamp(headerRows, 0, static_cast<int>(lines.size()));
    std::vector<std::string> header(lines.begin(), lines.begin() + headerRows);
    // At least one body line per page, even when the header fills it, or the loop below would
    // never advance.
    int room = std::max(1, linesPerPage - headerRows);
    size_t i = static_cast<size_t>(headerRows);
    // Runs once even without body lines, so an empty table still gives one page. With 10 lines per
    // page, 2 header rows and 20 body rows, the pages hold 8, 8 and 4 body lines.
    do {
        std::vector<std::string> page = header;
        for (int n = 0; n < room && i < lines.size(); ++n) page.push_back(lines[i++]);
        pages.push_back(std::move(page));
    } while (i < lines.size());
    return pages;
}

std::string Printout::text() const {
    std::string out;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The form feed stands between pages, not after the last.
        if (p) out += "\f\n";
        for (const auto& l : pages[p]) out += l + "\n";
    }
    return out;
}

}  // namespace ui
