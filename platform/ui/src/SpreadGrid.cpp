/*
 * Keeps a sheet of cell texts with layered formats and serves two sides: program code addresses
 * cells through col_ and row_ or a block, while the user's keys and clicks work on the active
 * cell. Texts are converted for the cell's type on the way in (storeText) and again when read
 * (shownText, cellValue). Typing runs from beginEdit through edit_ to commitEdit, which checks the
 * text, stores it and raises the events. A move of the active cell commits the edit first and then
 * raises LeaveCell, whose handler may cancel the move or choose another cell.
 */
#include "ui/SpreadGrid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Application.h"
#include "ui/GridCellEditor.h"
#include "ui/InputRefusal.h"
#include "ui/Printing.h"
#include "ui/TextUnits.h"
#include "ui/Texts.h"
#include "vb/ScaledDecimal.h"

namespace ui {

using automation::asciiLowerCopy;

namespace {
// Empty pieces are kept, so "a", two tabs and "b" give three items and an item's index stays its
// position in the list; an empty string gives no items rather than one empty one.
std::vector<std::string> splitTabs(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t a = 0;
    for (;;) {
        size_t b = s.find('\t', a);
        out.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return out;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    char* end = nullptr;
    // A grid shows a number cell's text every time it is read (a save reads
    // each row's amounts): the usual amount with its few decimals is written
    // by to_chars, digit for digit what printf writes, without the C
    // library's formatter; anything else goes the formatter's way.
    if (std::isfinite(v) && decimals >= 0 && decimals <= 20) {
        if (auto [last, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
            error == std::errc())
            end = last;
    }
    if (!end) {
        // snprintf returns the length it wanted, which can exceed the buffer, or a negative number
        // on an error. The clamp to 0..63 keeps `end` inside buf either way.
        const int written = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        end = buf + std::clamp(written, 0, static_cast<int>(sizeof buf) - 1);
    }
    // "-0.00": a value that rounds to nothing shows no sign.
    const bool negativeZero =
        end - buf > 1 && buf[0] == '-' && std::all_of(buf + 1, end, [](char c) { return c == '.' || c == '0'; });
    // -0.001 at two places is written as "-0.00" and loses its sign here; -0.01 keeps it, because
    // its 1 is neither a point nor a zero.
    return std::string(negativeZero ? buf + 1 : buf, end);
}
}  // namespace

SpreadGrid::SpreadGrid() : Control("fpSpread"), editor_(std::make_shared<GridCellEditor>(*this)) {}

SpreadGrid::~SpreadGrid() = default;

int32_t SpreadGrid::editWindow() const { return editor_->hWnd(); }

void SpreadGrid::setCellPlaces(CellPlaces places) {
    cellPlaces_ = std::move(places);
    placeEditor();
}

// The cell's rectangle in pixels. The places callback is asked first and may have no answer for a
// cell; then the place is added up from the visible columns to the left and the visible rows
// above. Column 3 starts at RowTitlePixels plus the widths of columns 1 and 2, less whichever of
// them is hidden.
Rect SpreadGrid::cellPlace(int col, int row) const {
    if (cellPlaces_)
        if (auto drawn = cellPlaces_(col, row)) return *drawn;
    auto pixelsOf = [](double width) {
        return static_cast<int>(std::lround(width * PixelsPerWidthCharacter)) + CellMarginPixels;
    };
    Rect r{RowTitlePixels, TitlePixels * std::max(1, headerRows_), 0, 0};
    for (int c = 1; c < col && c <= maxCols_; ++c)
        if (!colHidden(c)) r.left += pixelsOf(colWidth(c));
    for (int w = 1; w < row && w <= maxRows_; ++w)
        if (!rowHidden(w)) r.top += RowPixels;
    r.right = r.left + pixelsOf(colWidth(col));
    r.bottom = r.top + RowPixels;
    return r;
}

// The editor does not follow the active cell by itself: code that changes activeCol_ or
// activeRow_, or where cells are drawn, has to call this afterwards. cellPlace works in pixels and
// move is given twips.
void SpreadGrid::placeEditor() {
    const Rect r = cellPlace(activeCol_, activeRow_);
    editor_->move(r.left * TwipsPerPixel, r.top * TwipsPerPixel, r.width() * TwipsPerPixel, r.height() * TwipsPerPixel);
}

Point SpreadGrid::editorCaret() const { return {1 + edit_.caretX(&font()), 1}; }

namespace {
bool passesTheEditor(uint32_t msg) {
    return msg == wm::KeyDown || msg == wm::KeyUp || msg == wm::Char || msg == wm::EmGetSel || msg == wm::EmSetSel ||
           msg == wm::EmReplaceSel || msg == wm::GetTextLength;
}
}  // namespace

// Messages of the editor's own window: the edit messages work on the edited
// text; keys and characters take the grid's own way (its events and keys).
int64_t SpreadGrid::editorProc(WindowMessage& m) {
    switch (m.msg) {
        case wm::EmGetSel: return edit_.getSelMessage();
        case wm::EmSetSel: edit_.setSelMessage(m.wParam, m.lParam); return 0;
        case wm::EmReplaceSel:
            // lParam holds a pointer to a std::string here, and a null one is ignored. When no
            // edit is going on one is begun with the cell's text kept and the caret at its end, so
            // the new text is added to it.
            if (const auto* text = reinterpret_cast<const std::string*>(m.lParam)) {
                if (!editing_) beginEdit(false);
                if (edit_.replaceSelection(*text, false)) raiseValues("EditChange", activeCol_, activeRow_);
            }
            return 0;
        // The length counts GBK bytes, not characters: a Chinese character counts as two.
        case wm::GetTextLength: return static_cast<int64_t>(gbkByteLength(edit_.text()));
        case wm::KeyDown:
        case wm::KeyUp:
        case wm::Char: {
            // The key is readdressed to the grid so that the grid's own key events see it. It must
            // go to Control::windowProc: SpreadGrid::windowProc would hand it to the editor again
            // while a cell is being edited.
            WindowMessage own = m;
            own.hWnd = hWnd();
            return Control::windowProc(own);
        }
        default: return 0;
    }
}

// The column limit is passed as the largest int so that this cuts by row alone. Formats are not
// touched: one set on a row beyond the new end stays in its map and applies again if the sheet
// grows back.
void SpreadGrid::setMaxRows(int v) {
    if (v < 0) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    maxRows_ = v;
    cells_.truncate(std::numeric_limits<int>::max(), v);
}

void SpreadGrid::setMaxCols(int v) {
    if (v < 0) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    maxCols_ = v;
    cells_.truncate(v, std::numeric_limits<int>::max());
    cells_.expectColumns(v);
}

// The highest row that holds a cell, or 0 when there is none. Header cells, whose row or column is
// below 1, do not count, so a sheet with nothing but titles has no data rows.
int SpreadGrid::dataRowCnt() const {
    int n = 0;
    cells_.forEach([&](int col, int row, const std::string&) {
        if (row >= 1 && col >= 1) n = std::max(n, row);
    });
    return n;
}

int SpreadGrid::dataColCnt() const {
    int n = 0;
    cells_.forEach([&](int col, int row, const std::string&) {
        if (row >= 1 && col >= 1) n = std::max(n, col);
    });
    return n;
}

// Formats.

std::optional<Variant> SpreadGrid::formatOf(int col, int row, const std::string& name) const {
    auto find = [&](const Format& f) -> std::optional<Variant> {
        auto it = f.values.find(name);
        if (it == f.values.end()) return std::nullopt;
        return it->second;
    };
    // The lookup goes from narrow to wide: the cell, its row, its column, then the sheet. The
    // first level that holds this very name wins, so a cell with its own colour still takes its
    // type from the column. -1 stands for all columns or all rows and skips the levels that need a
    // real one: (-1, 5) reads row 5 and then the sheet.
    if (col != -1 && row != -1)
        if (auto it = cellFormats_.find(Key{normCol(col), normRow(row)}); it != cellFormats_.end())
            if (auto v = find(it->second)) return v;
    if (row != -1)
        if (auto it = rowFormats_.find(normRow(row)); it != rowFormats_.end())
            if (auto v = find(it->second)) return v;
    if (col != -1)
        if (auto it = colFormats_.find(normCol(col)); it != colFormats_.end())
            if (auto v = find(it->second)) return v;
    return find(sheet_);
}

// Setting a wider level erases the same name from the cells it covers, and the sheet level erases
// it from rows and columns too; otherwise an older, narrower value would hide the new one. Between
// a row and a column nothing is erased, and formatOf lets the row's value win whichever was set
// last.
void SpreadGrid::setFormat(int col, int row, const std::string& name, const Variant& v) {
    if (col == -1 && row == -1) {
        sheet_.values[name] = v;
        for (auto* m : {&colFormats_, &rowFormats_})
            for (auto& [k, f] : *m) f.values.erase(name);
        for (auto& [k, f] : cellFormats_) f.values.erase(name);
    } else if (row == -1) {
        colFormats_[normCol(col)].values[name] = v;
        for (auto& [k, f] : cellFormats_)
            if (k.col == normCol(col)) f.values.erase(name);
    } else if (col == -1) {
        rowFormats_[normRow(row)].values[name] = v;
        for (auto& [k, f] : cellFormats_)
            if (k.row == normRow(row)) f.values.erase(name);
    } else {
        cellFormats_[Key{normCol(col), normRow(row)}].values[name] = v;
    }
}

// Calls f for the addressed cell, or in block mode for each cell between the two corners, which
// may be given in either order. f has to cope with -1: with columns 2 to 4 and a row of -1 it gets
// (2, -1), (3, -1) and (4, -1), and outside block mode col_ and row_ are passed just as they are.
template <class F>
void SpreadGrid::forAddressed(F f) const {
    if (!blockMode_) {
        f(col_, row_);
        return;
    }
    int c1 = std::min(col_, col2_), c2 = std::max(col_, col2_);
    int r1 = std::min(row_, row2_), r2 = std::max(row_, row2_);
    if (c1 == -1 || r1 == -1) {
        // A block over whole rows or columns.
        if (c1 == -1 && r1 == -1) return f(-1, -1);
        if (r1 == -1)
            for (int c = c1; c <= c2; ++c) f(c, -1);
        else
            for (int r = r1; r <= r2; ++r) f(-1, r);
        return;
    }
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) f(c, r);
}

int SpreadGrid::cellType(int col, int row) const {
    auto v = formatOf(col, row, "celltype");
    return v ? v->toLong() : CellEdit;
}

int SpreadGrid::cellAlignment(int col, int row) const {
    if (auto v = formatOf(col, row, "typehalign")) return v->toLong();
    const int t = cellType(col, row);
    return t == CellNumber || t == CellFloat || t == CellInteger ? 1 : 0;
}

bool SpreadGrid::locked(int col, int row) const {
    auto v = formatOf(col, row, "lock");
    return v && v->toBool();
}

// CellFloat keeps its places under a property of its own, and the other types share the number
// one. A place count set explicitly wins; without one a number or float cell has 2 and other types
// 0.
int SpreadGrid::decimals(int col, int row) const {
    int t = cellType(col, row);
    const char* name = t == CellFloat ? "typefloatdecimalplaces" : "typenumberdecplaces";
    auto v = formatOf(col, row, name);
    if (v) return v->toLong();
    return (t == CellNumber || t == CellFloat) ? 2 : 0;
}

// No value means that no lower limit was set, and commitEdit then leaves that side open. As with
// decimals, the property read depends on the cell's type, so changing the type also changes which
// limit counts.
std::optional<double> SpreadGrid::minimum(int col, int row) const {
    int t = cellType(col, row);
    auto v = formatOf(col, row,
                      t == CellInteger ? "typeintegermin"
                      : t == CellFloat ? "typefloatmin"
                                       : "typenumbermin");
    if (!v) return std::nullopt;
    return v->toDouble();
}

std::optional<double> SpreadGrid::maximum(int col, int row) const {
    int t = cellType(col, row);
    auto v = formatOf(col, row,
                      t == CellInteger ? "typeintegermax"
                      : t == CellFloat ? "typefloatmax"
                                       : "typenumbermax");
    if (!v) return std::nullopt;
    return v->toDouble();
}

std::vector<std::string> SpreadGrid::comboItems(int col, int row) const {
    auto v = formatOf(col, row, "typecomboboxlist");
    return v ? splitTabs(v->toString()) : std::vector<std::string>{};
}

// The part of a list item that shows in the column. It is cut at the first gap of two or more
// spaces whose following text would start at or past the column's width. At the default 8.43,
// rounded up to 9, "Cash", six spaces and "01" show as "Cash", since "01" starts at 10; with three
// spaces it starts at 7 and the item stays whole. Single spaces do not cut, and trailing ones are
// dropped.
std::string SpreadGrid::itemInSight(int col, const std::string& item) const {
    const int width = std::max(1, static_cast<int>(std::ceil(colWidth(col))));
    size_t end = item.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    for (size_t blank = item.find("  "); blank != std::string::npos && blank < end;
         blank = item.find("  ", blank + 1)) {
        size_t next = item.find_first_not_of(' ', blank);
        if (displayWidth(item.substr(0, next)) >= width) return item.substr(0, blank);
        blank = next;
    }
    return item.substr(0, end + 1);
}

std::string SpreadGrid::shownCellText(int col, int row) const {
    std::string text = getText(col, row);
    return col >= 1 && row >= 1 && cellType(col, row) == CellCombo ? itemInSight(col, text) : text;
}

// The order of the passes decides: the exact item, then an item as it is seen, and its number from
// 0 last. An item whose text is "2" is thus chosen by that text before "2" can mean the third
// item. Where several items look alike in the column, the first one is taken. A fraction such as
// 1.5 or a number past the list names nothing.
std::optional<std::string> SpreadGrid::comboItemFor(int col, int row, const std::string& text, bool byNumber) const {
    auto items = comboItems(col, row);
    for (const auto& item : items)
        if (item == text) return item;
    for (const auto& item : items)
        if (!text.empty() && itemInSight(col, item) == text) return item;
    if (byNumber && !text.empty()) {
        auto n = automation::parseNumber(text);
        if (n && *n >= 0 && *n < static_cast<double>(items.size()) && *n == static_cast<int>(*n))
            return items[static_cast<size_t>(*n)];
    }
    return std::nullopt;
}

bool SpreadGrid::comboEditable(int col, int row) const {
    auto v = formatOf(col, row, "typecomboboxeditable");
    return !v || v->toBool();
}

// A locked cell or one being edited does not drop its list. defaultKeyDown asks this before it
// handles Down, which would otherwise move to the next row.
bool SpreadGrid::dropsList(int keyCode, int shift) const {
    const bool dropKey = keyCode == key::F4 || (keyCode == key::Down && (shift & 4));
    return dropKey && !editing_ && takesTyping(activeCol_, activeRow_) && cellType(activeCol_, activeRow_) == CellCombo;
}

// The column's title without the spaces around it, used to name the column to the person; a blank
// title falls back to the grid's own field name.
std::string SpreadGrid::columnFieldName(int col) const {
    std::string header = getText(col, 0);
    const size_t first = header.find_first_not_of(' ');
    if (first == std::string::npos) return fieldName();
    return header.substr(first, header.find_last_not_of(' ') - first + 1);
}

std::string SpreadGrid::cellTag(int col, int row) const {
    auto v = formatOf(col, row, "celltag");
    return v ? v->toString() : std::string();
}

// Lock colours apply to data cells that are locked, while the sheet is protected; a sheet where
// protect was not set counts as protected. No value sends the callers on to the cell's ordinary
// colour.
std::optional<Variant> SpreadGrid::lockColor(int col, int row, const std::string& name) const {
    if (col < 1 || row < 1 || !locked(col, row)) return std::nullopt;
    if (auto protect = formatOf(-1, -1, "protect"); protect && !protect->toBool()) return std::nullopt;
    return formatOf(-1, -1, name);
}

int32_t SpreadGrid::cellForeColor(int col, int row) const {
    auto v = lockColor(col, row, "lockforecolor");
    if (!v) v = formatOf(col, row, "forecolor");
    return v ? v->toLong() : 0;
}

int32_t SpreadGrid::cellBackColor(int col, int row) const {
    auto v = lockColor(col, row, "lockbackcolor");
    if (!v) v = formatOf(col, row, "backcolor");
    return v ? v->toLong() : 0xFFFFFF;
}

void SpreadGrid::setLockBackColor(int32_t color) { setFormat(-1, -1, "lockbackcolor", Variant(color)); }

// These three go through their own readers so that a property that was not set still reads as the
// default in use, such as 2 places for a number cell. Other names give an empty Variant when
// nothing is set. Names are lower-cased because the format maps hold them that way.
Variant SpreadGrid::addressedFormat(const std::string& property) const {
    std::string name = asciiLowerCopy(property);
    if (name == "celltype") return Variant(cellType(col_, row_));
    if (name == "lock") return Variant(locked(col_, row_));
    if (name == "typenumberdecplaces") return Variant(decimals(col_, row_));
    auto v = formatOf(col_, row_, name);
    return v ? *v : Variant();
}

void SpreadGrid::setAddressedFormat(const std::string& property, const Variant& v) {
    std::string name = asciiLowerCopy(property);
    forAddressed([&](int c, int r) { const_cast<SpreadGrid*>(this)->setFormat(c, r, name, v); });
    // Choosing an item by its index also puts the item's text in the cell, since the cell stores
    // text and cellValue works the index out from it. With the items A and B, index 1 stores "B",
    // and an index outside the list empties the cell. Headers and whole rows or columns get the
    // format but no text.
    if (name == "typecomboboxindex" || name == "typecomboboxcursel") {
        forAddressed([&](int c, int r) {
            if (c < 1 || r < 1) return;
            auto items = comboItems(c, r);
            int i = v.toLong();
            const_cast<SpreadGrid*>(this)->cells_.set(
                c, r, i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)] : "");
        });
    }
}

// Texts.

std::string SpreadGrid::storeText(int col, int row, const std::string& text) const {
    // Header cells take any text, whatever type the column has.
    if (row < 1 || col < 1) return text;
    switch (cellType(col, row)) {
        case CellNumber:
        case CellFloat:
        case CellInteger: {
            if (text.empty()) return "";
            auto n = automation::parseNumber(text);
            // Text that is no number becomes empty. commitEdit relies on this to recognise input
            // it must not accept.
            if (!n) return "";
            double v = *n;
            // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3. Number and float
            // cells are not rounded here; they keep their digits, and shownText rounds them on
            // reading.
            if (cellType(col, row) == CellInteger) v = std::round(v);
            return automation::formatDouble(v);
        }
        case CellCheck: {
            if (text.empty()) return "";
            auto n = automation::parseNumber(text);
            // A number checks the box unless it is zero, so "-1" is stored as "1". Of the words,
            // "true" in any case checks it and other text stores "0".
            bool on = n ? *n != 0 : automation::iequals(text, "true");
            return on ? "1" : "0";
        }
        default: return text;
    }
}

// The text as the cell shows it, worked out on each read from the stored digits. Since the stored
// text is not rounded, raising the number of places later brings back digits that were hidden.
std::string SpreadGrid::shownText(int col, int row) const {
    const std::string* cell = cells_.find(normCol(col), normRow(row));
    std::string raw = cell ? *cell : std::string();
    if (row < 1 || col < 1 || raw.empty()) return raw;
    int t = cellType(col, row);
    if (t == CellNumber || t == CellFloat) {
        const int places = decimals(col, row);
        // Rounded on the digits the cell holds, halves away from zero, as
        // amounts are: 1.005 shows 1.01, and a save reading the cell takes that.
        if (auto units = vb::scaledDecimal(raw, places)) return vb::scaledDecimalText(*units, places);
        // Reached when scaledDecimal gives no result; the number then goes through a double. Text
        // that is no number, for instance stored before the cell got its type, is shown as it
        // stands.
        auto n = automation::parseNumber(raw);
        return n ? fixed(*n, places) : raw;
    }
    return raw;
}

std::string SpreadGrid::getText(int col, int row) const { return shownText(col, row); }

// The cell's value as against its shown text. With the items A and B a list cell holding "B" gives
// "1", an empty one gives an empty string, and text that is not in the list gives "-1". A date
// cell gives its date as digits, 2024-03-05 as "20240305", or its raw text when that cannot be
// read as a date.
std::string SpreadGrid::cellValue(int col, int row) const {
    const std::string* cell = cells_.find(normCol(col), normRow(row));
    std::string raw = cell ? *cell : std::string();
    if (row < 1 || col < 1) return raw;
    int t = cellType(col, row);
    if (t == CellCombo) {
        auto items = comboItems(col, row);
        auto f = std::find(items.begin(), items.end(), raw);
        return f == items.end() ? (raw.empty() ? "" : "-1") : std::to_string(f - items.begin());
    }
    if (t == CellDate && !raw.empty()) {
        if (auto d = automation::parseDate(raw)) {
            auto p = automation::splitDate(*d);
            char b[16];
            std::snprintf(b, sizeof b, "%04d%02d%02d", p.year, p.month, p.day);
            return b;
        }
    }
    return raw;
}

// Just the upper edges are checked: positions below 1 go through because titles are stored in the
// same cells. The text is converted for the type the cell has now, so a type should be set before
// the text that depends on it.
void SpreadGrid::setText(int col, int row, const Variant& value) {
    if (col > maxCols_ || row > maxRows_) return;  // outside the sheet: ignored, as the control does
    std::string v = value.textOrEmpty();
    std::string stored = storeText(col, row, v);
    cells_.set(normCol(col), normRow(row), std::move(stored));
}

std::string SpreadGrid::text() const { return shownText(col_, row_); }

void SpreadGrid::setAddressedText(const std::string& v) {
    forAddressed([&](int c, int r) {
        auto* self = const_cast<SpreadGrid*>(this);
        // -1 is spread over the data cells it stands for: (3, -1) writes the text to column 3 in
        // rows 1 to maxRows_, and (-1, -1) fills the whole sheet. Titles are left alone.
        if (c == -1 || r == -1) {
            for (int rr = (r == -1 ? 1 : r); rr <= (r == -1 ? maxRows_ : r); ++rr)
                for (int cc = (c == -1 ? 1 : c); cc <= (c == -1 ? maxCols_ : c); ++cc)
                    self->setText(cc, rr, Variant(v));
            return;
        }
        self->setText(c, r, Variant(v));
    });
}

std::string SpreadGrid::value() const { return cellValue(col_, row_); }

// Takes what cellValue gives, so that a value read can be written back: for a list cell the item's
// index, where text that is no number or an index outside the list empties the cell, and for a
// date cell the digits, "20240305" being stored as "2024-03-05".
void SpreadGrid::setAddressedValue(const std::string& v) {
    forAddressed([&](int c, int r) {
        auto* self = const_cast<SpreadGrid*>(this);
        if (c < 1 || r < 1) return self->setText(c, r, Variant(v));
        if (cellType(c, r) == CellCombo) {
            auto items = comboItems(c, r);
            auto n = automation::parseNumber(v);
            int i = n ? static_cast<int>(*n) : -1;
            self->setText(
                c, r,
                Variant(i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)] : std::string()));
            return;
        }
        if (cellType(c, r) == CellDate && v.size() == 8) {
            self->setText(c, r, Variant(v.substr(0, 4) + "-" + v.substr(4, 2) + "-" + v.substr(6, 2)));
            return;
        }
        self->setText(c, r, Variant(v));
    });
}

// Columns and rows.

bool SpreadGrid::colHidden(int col) const {
    auto it = colHidden_.find(col);
    return it != colHidden_.end() && it->second;
}
void SpreadGrid::setColHidden(int col, bool v) { colHidden_[col] = v; }
bool SpreadGrid::rowHidden(int row) const {
    auto it = rowHidden_.find(row);
    return it != rowHidden_.end() && it->second;
}
void SpreadGrid::setRowHidden(int row, bool v) { rowHidden_[row] = v; }
// The reverse of the width calculation in cellPlace: the margin has to come off before dividing,
// as it is added there after multiplying. A width no larger than the margin gives 0 instead of a
// negative number.
double SpreadGrid::twipsToColWidth(int twips) {
    const double pixels = static_cast<double>(twips) / TwipsPerPixel - CellMarginPixels;
    return pixels > 0 ? pixels / PixelsPerWidthCharacter : 0;
}

double SpreadGrid::colWidth(int col) const {
    auto it = colWidth_.find(col);
    return it == colWidth_.end() ? 8.43 : it->second;
}
void SpreadGrid::setColWidth(int col, double v) { colWidth_[col] = v; }

double SpreadGrid::rowHeight(int row) const {
    auto it = rowHeight_.find(row);
    return it == rowHeight_.end() ? 12.27 : it->second;
}
void SpreadGrid::setRowHeight(int row, double v) { rowHeight_[row] = v; }
std::string SpreadGrid::colId(int col) const {
    auto it = colIds_.find(col);
    return it == colIds_.end() ? std::string() : it->second;
}
void SpreadGrid::setColId(int col, const std::string& id) { colIds_[col] = id; }
std::string SpreadGrid::dataField(int col) const {
    auto it = dataFields_.find(col);
    return it == dataFields_.end() ? std::string() : it->second;
}
void SpreadGrid::setDataField(int col, const std::string& field) { dataFields_[col] = field; }

// Ids compare without regard to case; -1 means that no column has this one.
int SpreadGrid::getColFromId(const std::string& id) const {
    for (const auto& [c, v] : colIds_)
        if (automation::iequals(v, id)) return c;
    return -1;
}

// An older span that starts at the same cell goes first, so adding again replaces it. Rows are
// stored through normRow, and removeCellSpan must compare with the same form to find a span on a
// title row.
void SpreadGrid::addCellSpan(int col, int row, int numCols, int numRows) {
    removeCellSpan(col, row);
    spans_.push_back(Span{col, normRow(row), numCols, numRows});
}

void SpreadGrid::removeCellSpan(int col, int row) {
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(),
                                [&](const Span& s) { return s.col == col && s.row == normRow(row); }),
                 spans_.end());
}

// Rows and ranges.

void SpreadGrid::insertRows(int row, int count) {
    if (count <= 0 || row < 1) return;
    // remap hands over each stored cell's place to change, and a result of false drops the cell.
    // The sheet does not grow: with maxRows_ at 10, inserting 2 rows at row 3 moves row 8 to 10,
    // while rows 9 and 10 would land past the end and are dropped.
    cells_.remap([&](int&, int& r) {
        if (r >= row) r += count;
        return r <= maxRows_;
    });
    // A map's keys cannot be changed in place, so the formats are put into a new map under their
    // new rows; they have to move with the texts, or a cell would be read with another row's type.
    std::map<Key, Format> formats;
    for (auto& [k, f] : cellFormats_) formats[k.row >= row ? Key{k.col, k.row + count} : k] = f;
    cellFormats_ = std::move(formats);
}

// Deleting 2 rows at row 3 drops rows 3 and 4 and moves row 5 to 3. maxRows_ stays as it is, so
// the sheet ends with blank rows instead of getting shorter.
void SpreadGrid::deleteRows(int row, int count) {
    if (count <= 0 || row < 1) return;
    cells_.remap([&](int&, int& r) {
        if (r >= row && r < row + count) return false;
        if (r >= row + count) r -= count;
        return true;
    });
    std::map<Key, Format> formats;
    for (auto& [k, f] : cellFormats_) {
        if (k.row >= row && k.row < row + count) continue;
        formats[k.row >= row + count ? Key{k.col, k.row - count} : k] = f;
    }
    cellFormats_ = std::move(formats);
}

// Sorts the rows up to the last one with data. The keys come from cellValue, so a list cell sorts
// by its item's position and a readable date by its digits, and they are read once beforehand
// because each read works the value out anew.
void SpreadGrid::sortRows(int col, bool ascending) {
    const int last = dataRowCnt();
    if (last < 2) return;
    struct SortKey {
        std::string text;
        std::optional<double> number;
    };
    std::vector<SortKey> keys(static_cast<size_t>(last) + 1);
    for (int r = 1; r <= last; ++r) {
        auto& k = keys[static_cast<size_t>(r)];
        k.text = cellValue(col, r);
        k.number = automation::parseNumber(k.text);
    }
    std::vector<int> order(static_cast<size_t>(last));
    for (int r = 1; r <= last; ++r) order[static_cast<size_t>(r - 1)] = r;
    // The sort is stable, so rows with equal keys keep their order whichever way it runs.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& ka = keys[static_cast<size_t>(a)];
        const auto& kb = keys[static_cast<size_t>(b)];
        // Rows with a blank key go to the end in both directions, which is why this comes before
        // the direction is looked at. Two blank keys count as equal.
        if (ka.text.empty() || kb.text.empty()) return !ka.text.empty() && kb.text.empty();
        // Two numbers compare by value, so 9 comes before 10, where a comparison as text would put
        // "10" first.
        int cmp = ka.number && kb.number ? (*ka.number < *kb.number   ? -1
                                            : *ka.number > *kb.number ? 1
                                                                      : 0)
                                         : ka.text.compare(kb.text);
        return ascending ? cmp < 0 : cmp > 0;
    });
    // order says which old row stands at each place, and newRow turns that round to say where each
    // old row goes. An order of 3, 1, 2 gives newRow[3] = 1, newRow[1] = 2 and newRow[2] = 3.
    std::vector<int> newRow(static_cast<size_t>(last) + 1);
    for (size_t i = 0; i < order.size(); ++i) newRow[static_cast<size_t>(order[i])] = static_cast<int>(i) + 1;
    // Titles and rows below the last data row keep their place. The sorted rows merely change
    // places among themselves, so no two cells end up in the same spot, neither in the texts nor
    // in the formats.
    auto moved = [&](const Key& k) {
        return k.row >= 1 && k.row <= last ? Key{k.col, newRow[static_cast<size_t>(k.row)]} : k;
    };
    cells_.remap([&](int& c, int& r) {
        r = moved(Key{c, r}).row;
        return true;
    });
    std::map<Key, Format> formats;
    for (auto& [k, f] : cellFormats_) formats[moved(k)] = std::move(f);
    cellFormats_ = std::move(formats);
}

// Texts pushed past the last column are dropped, as insertRows does with rows: in a sheet of 5
// columns, inserting one at column 2 moves column 4 to 5 and drops the old column 5.
void SpreadGrid::insertCols(int col, int count) {
    if (count <= 0 || col < 1) return;
    cells_.remap([&](int& c, int&) {
        if (c >= col) c += count;
        return c <= maxCols_;
    });
}

void SpreadGrid::deleteCols(int col, int count) {
    if (count <= 0 || col < 1) return;
    cells_.remap([&](int& c, int&) {
        if (c >= col && c < col + count) return false;
        if (c >= col + count) c -= count;
        return true;
    });
}

// -1 as the first column or row means all of them and replaces the second corner too; it starts
// from 1, so titles stay. Otherwise the corners may come in any order. Without dataOnly the cells'
// own formats go as well, after which they show what their row, column or sheet has set.
void SpreadGrid::clearRange(int c1, int r1, int c2, int r2, bool dataOnly) {
    if (c1 == -1) c1 = 1, c2 = maxCols_;
    if (r1 == -1) r1 = 1, r2 = maxRows_;
    cells_.remap([&](int& c, int& r) {
        return !(c >= std::min(c1, c2) && c <= std::max(c1, c2) && r >= std::min(r1, r2) && r <= std::max(r1, r2));
    });
    if (dataOnly) return;
    for (auto it = cellFormats_.begin(); it != cellFormats_.end();) {
        const Key& k = it->first;
        if (k.col >= std::min(c1, c2) && k.col <= std::max(c1, c2) && k.row >= std::min(r1, r2) &&
            k.row <= std::max(r1, r2))
            it = cellFormats_.erase(it);
        else ++it;
    }
}

// Works on the cell at col_ and row_; col2_ and row2_ count in block mode alone. A block from
// column 2 to column 4 gives a count of 4 - 2 + 1 = 3. An action number that is not listed does
// nothing.
void SpreadGrid::setAction(int action) {
    switch (action) {
        case 0:
        case 1: setActiveCell(col_, row_); break;
        case 2: break;  // selecting a block changes nothing that forms read
        case 3: clearRange(col_, row_, blockMode_ ? col2_ : col_, blockMode_ ? row2_ : row_, false); break;
        case 4: deleteCols(col_, blockMode_ ? std::abs(col2_ - col_) + 1 : 1); break;
        case 5: deleteRows(row_, blockMode_ ? std::abs(row2_ - row_) + 1 : 1); break;
        case 6: insertCols(col_, blockMode_ ? std::abs(col2_ - col_) + 1 : 1); break;
        case 7: insertRows(row_, blockMode_ ? std::abs(row2_ - row_) + 1 : 1); break;
        case 12: clearRange(col_, row_, blockMode_ ? col2_ : col_, blockMode_ ? row2_ : row_, true); break;
        case 13: printSheet(false); break;
        default: break;
    }
}

// The active cell.

bool SpreadGrid::setActiveCell(int col, int row) {
    // A LeaveCell handler is moving the cell itself. Its choice is taken at once without raising
    // LeaveCell again, which would call the handler from within itself, and the flag tells
    // raiseLeaveCell to drop the move that was under way.
    if (inLeaveCell_) {
        activeCol_ = col;
        activeRow_ = row;
        movedDuringLeave_ = true;
        return true;
    }
    // Going to the cell that is already active counts as done and leaves an edit in it open.
    if (col == activeCol_ && row == activeRow_) return true;
    // This has to come before the move: commitEdit writes to the active cell, and the LeaveCell
    // handler should find the new text already there.
    commitEdit();
    if (raiseLeaveCell(col, row)) {
        placeEditor();  // where LeaveCell put it
        return false;
    }
    activeCol_ = col;
    activeRow_ = row;
    placeEditor();
    return true;
}

// Returns true when the caller must not make its move, either because the handler set the cancel
// argument or because it moved the active cell itself.
bool SpreadGrid::raiseLeaveCell(int newCol, int newRow) {
    // The LeaveCell raised now answers for any change made so far, so finishInput need not raise
    // another when the focus goes.
    leavePending_ = false;
    inLeaveCell_ = true;
    movedDuringLeave_ = false;
    Variant args[] = {Variant(activeCol_), Variant(activeRow_), Variant(newCol), Variant(newRow), Variant(false)};
    try {
        raise("LeaveCell", args);
    } catch (...) {
        // If the flag stayed set after an exception, later calls of setActiveCell would take
        // themselves for part of a handler and move without committing or raising anything.
        inLeaveCell_ = false;
        throw;
    }
    inLeaveCell_ = false;
    return args[4].toBool() || movedDuringLeave_;
}

// Ends the input when the grid loses the focus. A changed cell that has had no LeaveCell since
// gets one now, with -1, -1 as the new cell because there is none; the result is ignored, as no
// move waits on it. Without a change no event comes.
void SpreadGrid::finishInput() {
    commitEdit();
    const bool onSheet = activeCol_ >= 1 && activeRow_ >= 1 && activeCol_ <= maxCols_ && activeRow_ <= maxRows_;
    if (leavePending_ && onSheet && !inLeaveCell_) raiseLeaveCell(-1, -1);
    leavePending_ = false;
}

// Printing.

std::vector<std::vector<std::string>> SpreadGrid::table(bool withHidden) const {
    std::vector<std::vector<std::string>> rows;
    // The columns are chosen once, so that title lines and data lines have the same number of
    // entries and stay aligned.
    auto visibleCols = [&] {
        std::vector<int> cs;
        for (int c = 1; c <= maxCols_; ++c)
            if (withHidden || !colHidden(c)) cs.push_back(c);
        return cs;
    }();
    // Title lines come first, headerRows_ of them; printSheet gives renderTable the same count, so
    // the two must stay in step.
    for (int h = 0; h < headerRows_; ++h) {
        std::vector<std::string> r;
        for (int c : visibleCols) r.push_back(shownText(c, SpreadHeader + h));
        rows.push_back(r);
    }
    for (int row = 1; row <= maxRows_; ++row) {
        if (!withHidden && rowHidden(row)) continue;
        std::vector<std::string> r;
        for (int c : visibleCols) {
            std::string t = shownText(c, row);
            // A check cell prints as a mark, and one that was not set, whose text is empty, prints
            // as unchecked.
            if (cellType(c, row) == CellCheck) t = t == "1" ? "[x]" : "[ ]";
            r.push_back(t);
        }
        rows.push_back(r);
    }
    return rows;
}

void SpreadGrid::printSheet(bool preview) {
    Printout p;
    p.source = displayName();
    p.title = form() ? form()->caption() : std::string();
    p.preview = preview;
    p.pages = renderTable(table(), headerRows_);
    app().addPrintout(std::move(p));
}

// Events.

int SpreadGrid::onLeaveCell(automation::Callback<void(int, int, int, int, bool&)> h) {
    return on("LeaveCell", [h = std::move(h)](std::span<Variant> a) {
        // The handler gets a plain bool, while the event carries Variants: the flag is copied out
        // and then written back to the fifth argument, where raiseLeaveCell reads it.
        bool cancel = a[4].toBool();
        h(a[0].toLong(), a[1].toLong(), a[2].toLong(), a[3].toLong(), cancel);
        a[4] = Variant(cancel);
    });
}
int SpreadGrid::onCellClick(automation::Callback<void(int, int)> h) {
    return on("Click", [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[1].toLong()); });
}
int SpreadGrid::onCellDblClick(automation::Callback<void(int, int)> h) {
    return on("DblClick", [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[1].toLong()); });
}
int SpreadGrid::onCellChange(automation::Callback<void(int, int)> h) {
    return on("Change", [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[1].toLong()); });
}
int SpreadGrid::onEditChange(automation::Callback<void(int, int)> h) {
    return on("EditChange", [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[1].toLong()); });
}
int SpreadGrid::onButtonClicked(automation::Callback<void(int, int, int)> h) {
    return on("ButtonClicked",
              [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[1].toLong(), a[2].toLong()); });
}

// The user.

// A cell as a message names it: the grid's field, the row and the column's header.
std::string SpreadGrid::cellInWords(int col, int row) const {
    const std::string header = col >= 1 && col <= maxCols_ ? columnFieldName(col) : std::string();
    return header.empty() ? uiText("{}第 {} 行第 {} 列", {fieldText(*this), std::to_string(row), std::to_string(col)})
                          : uiText("{}第 {} 行的“{}”", {fieldText(*this), std::to_string(row), header});
}

// Refuses what a person could not do by hand: use a cell outside the sheet or in a hidden row or
// column. The range comes first, so the second message can name a cell that exists.
void SpreadGrid::checkCell(int col, int row) const {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_)
        refuseAction(*this, uierr::InvalidProcedureCall,
                     uiText("{}没有第 {} 行第 {} 列：它有 {} 行、{} 列。",
                            {fieldText(*this), std::to_string(row), std::to_string(col), std::to_string(maxRows_),
                             std::to_string(maxCols_)}));
    if (colHidden(col) || rowHidden(row))
        refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}是隐藏的，不能用。", {cellInWords(col, row)}));
}

// False means that the click went no further: the grid could not get the focus, or LeaveCell kept
// or changed the active cell, and then no Click is raised. Clicking the cell that is already
// active raises Click and leaves its edit open.
bool SpreadGrid::userClickCell(int col, int row) {
    checkCell(col, row);
    if (!hasFocus() && !setFocus()) return false;
    if (!setActiveCell(col, row)) return false;
    raiseValues("Click", col, row);
    return true;
}

void SpreadGrid::userClickHeader(int col) {
    if (col < 1 || col > maxCols_ || colHidden(col))
        refuseAction(*this, uierr::InvalidProcedureCall,
                     uiText("{}没有可以单击的第 {} 列列头。", {fieldText(*this), std::to_string(col)}));
    if (!hasFocus() && !setFocus()) return;
    // The edit must end before a sort: commitEdit writes to the active position, and after the
    // rows have moved that would be another record's cell.
    commitEdit();
    raiseValues("Click", col, 0);
    auto action = formatOf(-1, -1, "usercolaction");
    if (!action || action->toLong() != UserColActionSort) return;
    // The direction is remembered for each column: the first click sorts upwards, and each later
    // click on the same column turns it round, even when another column was sorted in between.
    auto it = sortAscending_.find(col);
    bool ascending = it == sortAscending_.end() ? true : !it->second;
    sortAscending_[col] = ascending;
    sortRows(col, ascending);
}

// An active position below 1 becomes column or row 1, as checkCell would refuse it otherwise.
void SpreadGrid::userClick() { userClickCell(std::max(activeCol_, 1), std::max(activeRow_, 1)); }

void SpreadGrid::userDblClick() { userDblClickCell(std::max(activeCol_, 1), std::max(activeRow_, 1)); }

void SpreadGrid::userDblClickCell(int col, int row) {
    if (!userClickCell(col, row)) return;
    raiseValues("DblClick", col, row);
}

void SpreadGrid::userEditCell(int col, int row, const std::string& text) {
    if (!userClickCell(col, row)) return;
    // A Click handler may have moved on to another cell. The edit works on the active cell, so
    // going on would put the text in the wrong place.
    if (activeCol_ != col || activeRow_ != row) return;
    if (locked(col, row))
        refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}只能看，不能改。", {cellInWords(col, row)}));
    int t = cellType(col, row);
    if (t == CellCheck || t == CellButton) {
        // The wanted text is brought to the stored form first, so "true" on a cell that holds "1"
        // changes nothing. When the two differ the cell is clicked like any other, which raises
        // ButtonClicked.
        std::string want = storeText(col, row, text);
        if (getText(col, row) != want) userCheckCell(col, row);
        return;
    }
    std::string entered = text;
    if (t == CellCombo && !text.empty()) {
        // An item as it stands or as it is seen, or (as a drop-down list takes it) its number from 0.
        auto item = comboItemFor(col, row, text, true);
        // The code after this block reads *item, so it counts on refuseAction not returning.
        if (!item) {
            std::vector<std::string> offered;
            for (const auto& i : comboItems(col, row)) offered.push_back(itemInSight(col, i));
            refuseAction(*this, uierr::InvalidProcedureCall,
                         uiText("{}的列表中没有“{}”这一项。它有（也可用从 0 数起的序号）: {}",
                                {cellInWords(col, row), text, offeredItems(offered)}));
        }
        entered = *item;
    }
    beginEdit(true);
    // beginEdit(true) starts a new edit with empty text, so the limit is measured against the
    // whole new text. On refusal the old text goes back in and the edit is committed, which ends
    // it without a Change event.
    if (refusedAsTooLong(entered)) {
        edit_.setText(editBefore_);  // the cell keeps what it had
        commitEdit();
        return;
    }
    edit_.setText(entered);
    raiseValues("EditChange", col, row);
    commitEdit();
}

void SpreadGrid::userCheckCell(int col, int row) {
    // The click is left out when the cell is already active, so pressing Space in it raises
    // ButtonClicked without a Click before it.
    if (activeCol_ != col || activeRow_ != row) {
        if (!userClickCell(col, row)) return;
    }
    if (locked(col, row))
        refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}只能看，不能改。", {cellInWords(col, row)}));
    int t = cellType(col, row);
    if (t != CellCheck && t != CellButton)
        refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}没有勾选框。", {cellInWords(col, row)}));
    // The handler gets 1 when the box has just been checked and 0 when it was cleared; a button
    // cell, which keeps no state, gives 0. The new text is stored before the event, so the handler
    // reads the new state.
    int down = 0;
    if (t == CellCheck) {
        bool on = getText(col, row) == "1";
        setText(col, row, Variant(on ? "0" : "1"));
        down = on ? 0 : 1;
    }
    raiseValues("ButtonClicked", col, row, down);
}

void SpreadGrid::userSetValue(const std::string& value) { userEditCell(activeCol_, activeRow_, value); }

// Takes effect when an edit next begins in the column; stored texts are not cut. beginEdit gives
// columns without an entry a limit of 0.
void SpreadGrid::setColumnTextLimit(int col, int length, bool inBytes) { textLimits_[col] = {length, inBytes}; }

bool SpreadGrid::refusedAsTooLong(std::string_view insert) {
    return refusedByLimit(edit_, insert, columnFieldName(activeCol_));
}

// While a cell is edited the base class answers. Otherwise it is the whole text in sight, which
// for a list cell can be shorter than the stored item; cells that show a box, a button or a
// picture have nothing to copy.
std::optional<std::string> SpreadGrid::textToCopy() {
    if (editing_) return Control::textToCopy();
    if (activeCol_ < 1 || activeRow_ < 1 || activeCol_ > maxCols_ || activeRow_ > maxRows_) return std::nullopt;
    const int t = cellType(activeCol_, activeRow_);
    if (t == CellCheck || t == CellButton || t == CellPicture) return std::nullopt;
    return shownCellText(activeCol_, activeRow_);
}

bool SpreadGrid::textChangeable() { return editing_ || takesTyping(activeCol_, activeRow_); }

bool SpreadGrid::editCommandEnabled(EditCommand command) {
    // A cell that is not being changed: Delete clears it as Ctrl+X does, and its text is selected whole.
    if (command == EditCommand::Delete && !editing_)
        return textChangeable() && !shownCellText(activeCol_, activeRow_).empty();
    return Control::editCommandEnabled(command);
}

// Opens an edit for a command that changes text. The flag notes that this call opened it to
// replace the text, so that pasteRefused can close it again; an edit that was already open is the
// person's own and must not be undone. Without replace the whole text is selected, so the command
// acts on all of it.
bool SpreadGrid::readyToChangeText(bool replace) {
    editBegunForPaste_ = false;
    if (editing_) return true;
    if (!takesTyping(activeCol_, activeRow_)) return false;
    editBegunForPaste_ = replace;
    beginEdit(replace);
    if (!replace) edit_.selectAll();
    return true;
}

Control::NumberPaste SpreadGrid::numberPaste() const {
    if (activeCol_ < 1 || activeRow_ < 1 || activeCol_ > maxCols_ || activeRow_ > maxRows_) return NumberPaste::None;
    const int t = cellType(activeCol_, activeRow_);
    return t == CellNumber || t == CellFloat || t == CellInteger ? NumberPaste::Fraction : NumberPaste::None;
}

void SpreadGrid::pasteRefused() {
    if (!editBegunForPaste_ || !editing_) return;
    editBegunForPaste_ = false;
    edit_.setText(editBefore_);  // the cell keeps what it had
    commitEdit();
}

// Opens the edit on the active cell, and does nothing when one is open; callers can therefore ask
// for it at each key, and just the first one replaces the text.
void SpreadGrid::beginEdit(bool replace) {
    if (editing_) return;
    editing_ = true;
    placeEditor();
    const auto limit = textLimits_.find(activeCol_);
    edit_.setMaxLength(limit == textLimits_.end() ? 0 : limit->second.first);
    edit_.setMaxLengthInBytes(limit != textLimits_.end() && limit->second.second);
    // The text as shown before the edit. commitEdit compares with it to find a change and goes
    // back to it when a list refuses the input, so it is taken even when the edit starts empty.
    editBefore_ = getText(activeCol_, activeRow_);
    edit_.setText(replace ? std::string() : editBefore_);
    edit_.setSelStart(edit_.length());
    raiseValues("EditMode", activeCol_, activeRow_, 1, false);
}

void SpreadGrid::commitEdit() {
    if (!editing_) return;
    // Cleared before any event: a handler that moves the active cell comes back here through
    // setActiveCell and must find the edit closed, or the text would be committed twice.
    editing_ = false;
    // Handlers may move the active cell, and the later events still have to name the cell that was
    // edited.
    int c = activeCol_, r = activeRow_;
    std::string typed = edit_.text();
    int t = cellType(c, r);
    bool itemChosen = t == CellCombo && typed.empty();  // emptied: no item chosen now
    if (t == CellCombo && !typed.empty()) {
        // Typed text that names an item chooses it; a list that takes only
        // its items keeps its text otherwise.
        if (auto item = comboItemFor(c, r, typed, false)) {
            typed = *item;
            itemChosen = true;
        } else if (!comboEditable(c, r)) {
            // The old text goes through the rest as if it had been typed, so the cell ends up
            // unchanged.
            typed = editBefore_;
        }
    }
    std::string stored = storeText(c, r, typed);
    bool accepted = true;
    const bool numeric = t == CellNumber || t == CellFloat || t == CellInteger;
    if (numeric && typed.find_first_not_of(' ') != std::string::npos) {
        // The cell keeps the number it had, and the person is told why, naming the column.
        const auto v = typedNumber(typed);
        // The comparison allows 1e-9 beyond each limit, so that a value meant to equal the limit
        // is not refused over a binary fraction: with a maximum of 100, 100.0000000001 passes and
        // 100.01 does not.
        auto lo = minimum(c, r), hi = maximum(c, r);
        if (!v) {
            accepted = false;
            if (tellsRefusedNumbers_) tellRefusal(notAPlainNumberText(columnFieldName(c), typed, lo, hi));
        } else if ((lo && *v < *lo - 1e-9) || (hi && *v > *hi + 1e-9)) {
            accepted = false;
            if (tellsRefusedNumbers_) tellRefusal(outOfRangeText(columnFieldName(c), lo, hi));
        }
    }
    // Text that storing would turn into nothing, such as blanks in a number cell, is not accepted,
    // and the cell keeps its value. Text emptied on purpose is accepted and clears the cell.
    if (!typed.empty() && stored.empty()) accepted = false;
    if (accepted) setText(c, r, Variant(typed));
    // Compares what is shown, not what was typed: in a cell with two places that showed "5.00",
    // typing 5 shows "5.00" again and raises no Change.
    bool changed = accepted && getText(c, r) != editBefore_;
    // Set before Change is raised: a handler that moves on raises LeaveCell, which clears the
    // flag. Set afterwards, it would bring a second LeaveCell for the same change when the focus
    // goes.
    if (changed) leavePending_ = true;
    if (changed) raiseValues("Change", c, r);
    raiseValues("EditMode", c, r, 0, changed);
    // Comes last, after Change and the end of EditMode, and also when the item chosen is the one
    // the cell had, in which case there was no Change.
    if (itemChosen) raiseValues("ComboSelChange", c, r);
}

void SpreadGrid::setEditMode(bool on) {
    if (!on) commitEdit();
    else if (takesTyping(activeCol_, activeRow_)) beginEdit(false);
}

bool SpreadGrid::wantsKey(int keyCode, int shift) const {
    if (isPageKey(keyCode)) return true;
    // Tab and Enter walk the cells a person fills in while one follows; Tab
    // after the last of them goes on to the next control, Enter there ends
    // the edit, or presses the form's default button when none is going on.
    if (keyCode == key::Tab) {
        if (shift & (vbCtrlMask | vbAltMask)) return false;
        // The question goes to nextInputCell, which defaultKeyDown also uses to make the move, so
        // the grid keeps Tab as long as there is a cell to go to; processTab_ keeps it even after
        // the last one.
        return processTab_ || nextInputCell(!(shift & vbShiftMask)).has_value();
    }
    if (keyCode != key::Return || shift != 0) return false;
    return editing_ || nextInputCell(true).has_value();
}

// Wider than takesTyping: check and button cells count, as a person works them without typing, and
// Tab has to stop at them.
bool SpreadGrid::takesInput(int c, int r) const {
    if (colHidden(c) || rowHidden(r) || locked(c, r)) return false;
    const int t = cellType(c, r);
    return t != CellStatic && t != CellPicture;
}

std::optional<std::pair<int, int>> SpreadGrid::nextInputCell(bool forward) const {
    // Row by row, each row's columns from left to right.
    const int step = forward ? 1 : -1;
    int c = activeCol_, r = activeRow_;
    for (;;) {
        // Steps before testing, so the active cell is not its own answer. Going forward in a sheet
        // of 3 columns, (3, 2) steps to column 4, which becomes column 1 of row 3.
        c += step;
        if (c > maxCols_ || c < 1) {
            r += step;
            c = forward ? 1 : maxCols_;
        }
        // Leaving the rows at either end stops the search, since it does not wrap round. A sheet
        // without columns has to stop here too, or column 1 would be tested although it does not
        // exist.
        if (r < 1 || r > maxRows_ || maxCols_ < 1) return std::nullopt;
        if (takesInput(c, r)) return std::pair{c, r};
    }
}

int64_t SpreadGrid::windowProc(WindowMessage& m) {
    // During an edit the editor's window gets these messages first; editorProc answers the edit
    // messages itself and returns keys to the grid's usual handling.
    if (editing_ && passesTheEditor(m.msg)) {
        WindowMessage e = m;
        e.hWnd = editor_->hWnd();
        return editor_->dispatchMessage(e);
    }
    if (m.msg == wm::KillFocus) {
        if (editing_) editor_->dispatchMessage({editor_->hWnd(), wm::KillFocus, m.wParam, 0});
        // The text is committed and LeaveCell raised before the base class handles the loss of
        // focus, so code that runs from there finds the cell's new value.
        finishInput();
    }
    return Control::windowProc(m);
}

void SpreadGrid::defaultKeyDown(int& keyCode, int shift) {
    int c = activeCol_, r = activeRow_;
    if (dropsList(keyCode, shift)) return;  // the list drops down over the cell; the cell stays
    switch (keyCode) {
        case key::Up:
            if (r > 1) setActiveCell(c, r - 1);
            return;
        case key::Down:
            if (r < maxRows_) setActiveCell(c, r + 1);
            return;
        case key::Left:
            if (!editing_ && c > 1) setActiveCell(c - 1, r);
            return;
        case key::Right:
            if (!editing_ && c < maxCols_) setActiveCell(c + 1, r);
            return;
        case key::Tab:
            // Committed even if there is no next cell to move to. It comes before the search
            // because its handlers may lock, hide or move cells, and the search should start from
            // what they leave.
            commitEdit();
            if (auto next = nextInputCell(!(shift & vbShiftMask))) setActiveCell(next->first, next->second);
            return;
        case key::Return: commitEdit(); return;  // the move on comes with its character (defaultKeyPress)
        case key::F2:
            // Changes the cell's text rather than typing over it.
            if (takesTyping(c, r)) beginEdit(false);
            return;
        default:
            if (editing_) {
                // The key goes to the edited text, and EditChange follows when the text differs
                // afterwards; a key that merely moves the caret raises nothing.
                const std::string before = edit_.text();
                edit_.keyDown(keyCode, shift);
                if (edit_.text() != before) raiseValues("EditChange", c, r);
            }
            return;
    }
}

// Whether an edit may begin in the cell. Unlike takesInput it checks the sheet's edges, since the
// active position may lie outside, and it leaves out check and button cells, which change by a
// click.
bool SpreadGrid::takesTyping(int c, int r) const {
    if (c < 1 || r < 1 || c > maxCols_ || r > maxRows_ || locked(c, r)) return false;
    int t = cellType(c, r);
    return t != CellCheck && t != CellStatic && t != CellPicture && t != CellButton;
}

void SpreadGrid::insertText(const std::string& text) {
    int c = activeCol_, r = activeRow_;
    if (!takesTyping(c, r)) return;
    int t = cellType(c, r);
    if (t == CellNumber || t == CellFloat || t == CellInteger || t == CellDate || t == CellTime) return;  // no digits
    beginEdit(true);
    if (refusedAsTooLong(text)) return;
    if (edit_.typeText(text)) raiseValues("EditChange", c, r);
}

void SpreadGrid::defaultKeyPress(int& ascii) {
    if (ascii == key::Return) {
        // Enter moves on as Tab does, unless a KeyPress handler took the key
        // for itself (a cell that records the name of the key pressed).
        if (auto next = nextInputCell(true)) setActiveCell(next->first, next->second);
        return;
    }
    int c = activeCol_, r = activeRow_;
    if (c < 1 || r < 1 || c > maxCols_ || r > maxRows_ || locked(c, r)) return;
    int t = cellType(c, r);
    if (t == CellCheck) {
        // userCheckCell refuses a locked cell with a message; the test for locked above returns
        // first, so Space there does nothing.
        if (ascii == ' ') userCheckCell(c, r);
        return;
    }
    if (!takesTyping(c, r)) return;
    // Control characters (Ctrl and a letter) type nothing, and begin no change.
    if (ascii < 32 && ascii != key::Back) return;
    bool numeric = t == CellNumber || t == CellFloat || t == CellInteger;
    // A coarse filter by single characters; whether the whole text is a number within its limits
    // is settled by commitEdit.
    if (numeric && ascii >= 32 && !(std::isdigit(ascii) || ascii == '.' || ascii == '-')) return;
    // The first character replaces the cell's text and later ones add to it, as the edit is then
    // open: in a cell showing 12, typing 3 and 4 gives 34. Backspace as the first key opens an
    // edit with empty text.
    beginEdit(true);
    const char typed = static_cast<char>(ascii);
    if (ascii >= 32 && ascii <= 126 && refusedAsTooLong(std::string_view(&typed, 1))) return;
    edit_.typeChar(ascii);
    raiseValues("EditChange", c, r);
}

// One line about the grid, such as "10 rows x 4 columns, active cell (2, 3): 5.00", with the
// column before the row. The text under edit stands in for the stored one while a change is going
// on.
std::string SpreadGrid::valueText() const {
    std::string shown = editing_ ? edit_.text() : shownCellText(activeCol_, activeRow_);
    return std::to_string(maxRows_) + " rows x " + std::to_string(maxCols_) + " columns, active cell (" +
           std::to_string(activeCol_) + ", " + std::to_string(activeRow_) + ")" + (shown.empty() ? "" : ": " + shown) +
           (editing_ ? " (changing)" : "");
}

std::string SpreadGrid::windowText() const { return editing_ ? edit_.text() : getText(activeCol_, activeRow_); }

std::string SpreadGrid::readProperty(const std::string& property) {
    // A script reads what a person sees, so a list cell gives the part of its item in sight, where
    // text() gives the whole item. The cell is the one at col_ and row_, not the active one.
    if (automation::iequals(property, "Text")) return shownCellText(col_, row_);
    return Control::readProperty(property);
}

const ScriptVerbs& SpreadGrid::scriptVerbs() const {
    // ScriptVerbs::find returns a row whose pattern fits the arguments, so a row with "<col>
    // <row>" has both of them. The lambda is copied into each row because the table is static and
    // lives on after this call's locals are gone.
    auto colRow = [](VerbArgs a) { return std::pair{verbNumber(a[0], "列号"), verbNumber(a[1], "行号")}; };
    // Built on the first call and shared by all grids, which is why each row is handed its grid as
    // an argument. The link to Control's table keeps the common verbs available, and a row here is
    // found before one there that fits the same words.
    static const ScriptVerbs verbs(
        {
            verbFor<SpreadGrid>("cell", "<col> <row>", "使一个单元格成为当前单元格（然后键入，或按 {F2} 修改）",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userClickCell(c, r);
                                }),
            verbFor<SpreadGrid>("edit", "<col> <row> <text>",
                                "把文字放进单元格（列表单元格: 按显示的文字或从 0 数起的序号选一项）",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userEditCell(c, r, a[2]);
                                }),
            verbFor<SpreadGrid>("click", "<col> <row>", "单击一个单元格",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userClickCell(c, r);
                                }),
            verbFor<SpreadGrid>("rightclick", "<col> <row>", "用右键单击一个单元格（它成为当前单元格，再显示菜单）",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userRightClickCell(c, r);
                                }),
            verbFor<SpreadGrid>("header", "<col>", "单击列标题（会按列标题排序的表格按这一列排序）",
                                [](SpreadGrid& g, VerbArgs a) { g.userClickHeader(verbNumber(a[0], "列号")); }),
            verbFor<SpreadGrid>("dblclick", "<col> <row>", "双击一个单元格",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userDblClickCell(c, r);
                                }),
            verbFor<SpreadGrid>("check", "<col> <row>", "勾选或取消勾选复选框单元格，按下按钮单元格",
                                [colRow](SpreadGrid& g, VerbArgs a) {
                                    auto [c, r] = colRow(a);
                                    g.userCheckCell(c, r);
                                }),
            verbFor<SpreadGrid>("set", "<text>", "把文字放进当前单元格",
                                [](SpreadGrid& g, VerbArgs a) { g.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
