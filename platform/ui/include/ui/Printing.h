#pragma once
// Printing and print preview render grids as text: one line per grid row,
// cells padded to their column widths, cut into pages. The application keeps
// every printout so that tests can read it and the terminal can show it.
#include <string>
#include <vector>

namespace ui {

struct Printout {
    std::string source;  // the control that printed ("Ldg", "fpList")
    std::string title;
    bool preview = false;
    std::vector<std::vector<std::string>> pages;  // lines of each page
    std::string text() const;                     // all pages, a form feed line between them
};

// Lays out rows of cells as text lines: columns as wide as their widest
// cell (Chinese characters count two), separated by two blanks, with the
// header rows repeated at the top of each page of `linesPerPage` lines.
std::vector<std::vector<std::string>> renderTable(const std::vector<std::vector<std::string>>& rows, int headerRows,
                                                  int linesPerPage = 60);
// Display width of a text: two per character outside ASCII.
int displayWidth(const std::string& text);
// The longest beginning of a text that fits `width` display columns (a
// character is never split).
std::string clipToWidth(const std::string& text, int width);

}  // namespace ui
