// The first sheet of an .xlsx file: the workbook part names it, its
// relations part says where it lies; shared strings, styles (font size,
// text format and alignment per cell style) and the sheet's comments are
// read around it.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "XlsxReader.h"
#include "XmlEvents.h"
#include "XmlScanner.h"
#include "ZipArchive.h"
#include "ZipMemberReadAhead.h"
#include "workbook/NumberText.h"

namespace workbook {

namespace {

constexpr int kXlsxTextFormatId = 49;  // the built-in number format "@"

struct XlsxCellStyle {
    double fontSize = 11;
    bool textFormat = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;

    // What a cell or column of this style shows of it.
    void applyTo(CellStyle& style) const {
        style.fontSize = fontSize;
        style.textFormat = textFormat;
        style.hAlign = hAlign;
        style.vAlign = vAlign;
    }
};

HAlign xlsxHorizontal(std::string_view a) {
    if (a == "left") return HAlign::Left;
    if (a == "center" || a == "centerContinuous") return HAlign::Center;
    if (a == "right") return HAlign::Right;
    return HAlign::General;
}

VAlign xlsxVertical(std::string_view a) {
    if (a == "top") return VAlign::Top;
    if (a == "center") return VAlign::Center;
    return VAlign::Bottom;
}

[[gnu::noinline]] int xlsxNumberOfByTheLibrary(std::string_view text, int otherwise) {
    int value = otherwise;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : otherwise;
}

inline int xlsxNumberOf(std::string_view text, int otherwise = 0) {
    // Most are a few plain digits (a style, a string's index, a row): read
    // inline, the rest (a sign, nine digits and more) by the library.
    if (!text.empty() && text.size() < 9) {
        int value = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
        if (i > 0) return value;  // as from_chars, the digits before anything else
    }
    return xlsxNumberOfByTheLibrary(text, otherwise);
}

// A number written as most cells' are ("12", "-3.25": at most 15 digits,
// a point between two of them), read without the library: the digits are
// an exact integer and ten to the power of the decimals an exact double, so
// their quotient is the nearest double to the text, as from_chars reads it.
// False for any other text, which is left to the library.
bool xlsxPlainDecimal(std::string_view text, double& number) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t first = i;
    std::uint64_t digits = 0;
    std::size_t count = 0, point = 0;  // point: where the '.' stands, 0 for none
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (++count > 15) return false;
        } else if (c == '.' && point == 0 && i > first && i + 1 < text.size()) {
            point = i;
        } else {
            return false;
        }
    }
    if (count == 0) return false;
    const double whole = static_cast<double>(digits);
    number = point == 0 ? whole : whole / kPowersOfTen[text.size() - point - 1];
    if (first == 1) number = -number;
    return true;
}

// "B12" -> row 12, column 2; false when it is no cell reference.
bool xlsxCellAddress(std::string_view ref, int& row, int& col) {
    std::size_t i = 0;
    col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') col = col * 26 + (ref[i++] - 'A' + 1);
    row = xlsxNumberOf(ref.substr(i));
    return col > 0 && row > 0 && i > 0;
}

// A path inside the archive for a relation's target, seen from `folder`.
std::string xlsxPartPath(const std::string& folder, std::string_view target) {
    if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
    std::vector<std::string> parts;
    std::string path = folder + std::string(target);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string joined;
    for (const auto& p : parts) joined += (joined.empty() ? "" : "/") + p;
    return joined;
}

std::string xlsxFolderOf(const std::string& part) {
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Relation id -> target part, for the relations part of `part`.
std::map<std::string, std::string> xlsxRelations(ZipArchive& zip, const std::string& part,
                                                 std::map<std::string, std::string>* typeOfId = nullptr) {
    std::string folder = xlsxFolderOf(part);
    std::string relsPart = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    std::map<std::string, std::string> targets;
    auto xml = zip.read(relsPart);
    if (!xml) return targets;
    XmlEvents events;
    events.onStart = [&](std::string_view name, const XmlAttributes& a) {
        if (name != "Relationship") return;
        std::string id(a.get("Id"));
        targets[id] = xlsxPartPath(folder, a.get("Target"));
        if (typeOfId) (*typeOfId)[id] = std::string(a.get("Type"));
    };
    events.parse(*xml, relsPart);
    return targets;
}

bool isXlsxHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The code a mark "_xHHHH_" at `at` of `text` names, or nothing where none stands there.
std::optional<unsigned> xlsxMarkAt(const std::string& text, std::size_t at) {
    if (at + 7 > text.size() || text.compare(at, 2, "_x") != 0 || text[at + 6] != '_' ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     text.begin() + static_cast<std::ptrdiff_t>(at + 6), isXlsxHexDigit))
        return std::nullopt;
    unsigned code = 0;
    std::from_chars(text.data() + at + 2, text.data() + at + 6, code, 16);
    return code;
}

// The characters a text of the file escapes as "_xHHHH_" (a control
// character, which XML cannot hold: a carriage return is "_x000D_"; and
// "_x005F_" for an underscore that would start such a mark), given back, in
// `text` from `from` on. The marks name UTF-16 units: two halves of a
// character beyond the basic plane are that one character. A half alone, or
// a NUL, names no character a text holds: such a mark stays as written, so
// that what is read is always a whole UTF-8 text.
void unescapeXlsxCharacters(std::string& text, std::size_t from) {
    for (std::size_t at = text.find("_x", from); at != std::string::npos; at = text.find("_x", at)) {
        const std::optional<unsigned> unit = xlsxMarkAt(text, at);
        std::size_t length = 7;
        std::optional<unsigned> code = unit;
        if (unit && *unit >= 0xD800 && *unit <= 0xDBFF) {
            const std::optional<unsigned> low = xlsxMarkAt(text, at + 7);
            code = low && *low >= 0xDC00 && *low <= 0xDFFF
                       ? std::optional<unsigned>(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00))
                       : std::nullopt;
            length = 14;
        }
        if (!code || *code == 0 || (*code >= 0xDC00 && *code <= 0xDFFF)) {
            ++at;
            continue;
        }
        std::string utf8;
        xmlscan::appendUtf8(utf8, *code);
        text.replace(at, length, utf8);
        at += utf8.size();
    }
}

// Texts of <si> (shared strings) or <is> (inline) elements: their <t>
// pieces joined, phonetic runs (<rPh>) left out.
class XlsxTextCollector {
public:
    void start(std::string_view name) {
        if (sameXmlName(name, "rPh")) ++phonetic_;
        else if (sameXmlName(name, "t") && phonetic_ == 0) {
            inT_ = true;
            pieceStart_ = text_.size();
        }
    }
    void end(std::string_view name) {
        if (sameXmlName(name, "rPh")) {
            --phonetic_;
        } else if (sameXmlName(name, "t") && inT_) {
            inT_ = false;
            unescapeXlsxCharacters(text_, pieceStart_);
        }
    }
    void text(std::string_view t) {
        if (inT_) text_ += t;
    }
    std::string take() {
        std::string t = std::move(text_);
        text_.clear();
        return t;
    }
    const std::string& current() const { return text_; }
    void clear() { text_.clear(); }

private:
    int phonetic_ = 0;
    bool inT_ = false;
    std::size_t pieceStart_ = 0;
    std::string text_;
};

// The shared strings of a workbook, one after the other in one text: a
// sheet of many thousand strings holds them in two allocations, not one
// string each.
class XlsxSharedStrings {
public:
    void reserve(std::size_t count) { ends_.reserve(count); }
    void add(std::string_view text) {
        text_ += text;
        ends_.push_back(text_.size());
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const {
        const std::size_t from = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(from, ends_[index] - from);
    }

private:
    std::string text_;
    std::vector<std::size_t> ends_;  // where each string ends in text_
};

// The events of the shared strings part: a workbook of many thousand
// strings has as many elements there, handled inline.
class XlsxSharedStringsReader {
public:
    XlsxSharedStringsReader(XlsxSharedStrings& strings, std::size_t partSize)
        : strings_(strings), partSize_(partSize) {}

    bool wantsText() const { return true; }

    void start(std::string_view name, const XmlAttributes& a) {
        if (sameXmlName(name, "si")) {
            inSi_ = true;
        } else if (inSi_) {
            collector_.start(name);
        } else if (sameXmlName(name, "sst")) {
            // As many as the part says it holds, which it has room for (an
            // empty string takes five bytes).
            strings_.reserve(std::min<std::size_t>(
                static_cast<std::size_t>(std::max(0, xlsxNumberOf(a.get("uniqueCount")))), partSize_ / 5));
        }
    }
    void end(std::string_view name) {
        if (sameXmlName(name, "si")) {
            inSi_ = false;
            strings_.add(collector_.current());
            collector_.clear();
        } else if (inSi_) {
            collector_.end(name);
        }
    }
    void text(std::string_view t) { collector_.text(t); }

private:
    XlsxSharedStrings& strings_;
    std::size_t partSize_;
    XlsxTextCollector collector_;
    bool inSi_ = false;
};

XlsxSharedStrings xlsxSharedStrings(ZipArchive& zip, const std::string& part) {
    XlsxSharedStrings strings;
    auto xml = zip.read(part);
    if (!xml) return strings;
    XlsxSharedStringsReader reader(strings, xml->size());
    XmlBuffers buffers;
    parseXml(*xml, part, reader, buffers);
    return strings;
}

std::vector<XlsxCellStyle> xlsxCellStyles(ZipArchive& zip, const std::string& part) {
    std::vector<double> fontSizes;
    std::vector<XlsxCellStyle> styles;
    auto xml = zip.read(part);
    if (!xml) return styles;
    std::map<int, bool> textFormats;  // custom number formats that are "@"
    std::string section;
    XmlEvents events;
    events.onStart = [&](std::string_view name, const XmlAttributes& a) {
        if (name == "fonts" || name == "cellXfs" || name == "cellStyleXfs" || name == "numFmts") section = name;
        else if (section == "fonts" && name == "font") fontSizes.push_back(11);
        else if (section == "fonts" && name == "sz" && !fontSizes.empty())
            fontSizes.back() = std::strtod(std::string(a.get("val")).c_str(), nullptr);
        else if (section == "numFmts" && name == "numFmt")
            textFormats[xlsxNumberOf(a.get("numFmtId"))] = a.get("formatCode") == "@";
        else if (section == "cellXfs" && name == "xf") {
            XlsxCellStyle style;
            int font = xlsxNumberOf(a.get("fontId"));
            if (font >= 0 && static_cast<std::size_t>(font) < fontSizes.size()) style.fontSize = fontSizes[font];
            int format = xlsxNumberOf(a.get("numFmtId"));
            style.textFormat = format == kXlsxTextFormatId || textFormats[format];
            styles.push_back(style);
        } else if (section == "cellXfs" && name == "alignment" && !styles.empty()) {
            styles.back().hAlign = xlsxHorizontal(a.get("horizontal"));
            styles.back().vAlign = xlsxVertical(a.get("vertical"));
        }
    };
    events.onEnd = [&](std::string_view name) {
        if (name == section) section.clear();
    };
    events.parse(*xml, part);
    return styles;
}

void xlsxComments(ZipArchive& zip, const std::string& part, Worksheet& sheet) {
    auto xml = zip.read(part);
    if (!xml) return;
    XlsxTextCollector collector;
    int row = 0, col = 0;
    bool inComment = false;
    XmlEvents events;
    events.onStart = [&](std::string_view name, const XmlAttributes& a) {
        if (name == "comment") inComment = xlsxCellAddress(a.get("ref"), row, col);
        else if (inComment) collector.start(name);
    };
    events.onEnd = [&](std::string_view name) {
        if (name == "comment" && inComment) {
            sheet.setComment(row, col, collector.take());
            inComment = false;
        } else if (inComment) {
            collector.end(name);
        }
    };
    events.onText = [&](std::string_view t) { collector.text(t); };
    events.parse(*xml, part);
}

// One <c> element while it is read.
struct XlsxCellInProgress {
    enum class Type { Number, Shared, Inline, Boolean, Text };
    int row = 0, col = 0;
    Type type = Type::Number;
    int style = 0;
    std::string value;
    bool inValue = false;
    bool inInline = false;
    XlsxTextCollector inlineText;

    // Ready for the next cell, keeping the buffers.
    void reset() {
        row = col = style = 0;
        type = Type::Number;
        value.clear();
        inValue = inInline = false;
        inlineText.clear();
    }
    static Type typeOf(std::string_view t) {
        if (sameXmlName(t, "s")) return Type::Shared;
        if (sameXmlName(t, "inlineStr")) return Type::Inline;
        if (sameXmlName(t, "b")) return Type::Boolean;
        if (sameXmlName(t, "str") || sameXmlName(t, "e")) return Type::Text;
        return Type::Number;
    }
};

// The cells of one row of the sheet part while it is read, handed over
// whole at the row's end: the entries (and their texts' room) are kept
// from row to row, so that a long sheet read row by row makes no cell anew.
class XlsxRowBuffer {
public:
    // The row's cell of the column, made with `style` when new.
    Cell& cell(int col, const CellStyle& style) {
        std::size_t at = used_;
        if (used_ != 0 && cells_[used_ - 1].col >= col) {
            // A cell written out of column order, or a second time: kept in column order.
            at = static_cast<std::size_t>(
                std::lower_bound(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(used_), col,
                                 [](const ColumnCell& c, int wanted) { return c.col < wanted; }) -
                cells_.begin());
            if (cells_[at].col == col) return cells_[at].cell;
        }
        if (used_ == cells_.size()) cells_.push_back(ColumnCell{0, Cell{}});
        ColumnCell& made = cells_[used_];
        made.col = col;
        made.cell.text.clear();
        made.cell.number.reset();
        made.cell.style = style;
        const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(at);
        if (at != used_)
            std::rotate(first, cells_.begin() + static_cast<std::ptrdiff_t>(used_),
                        cells_.begin() + static_cast<std::ptrdiff_t>(used_ + 1));
        ++used_;
        return first->cell;
    }
    RowCells cells() const { return {cells_.data(), cells_.data() + used_}; }
    void clear() { used_ = 0; }

private:
    std::vector<ColumnCell> cells_;  // the first used_ hold the row
    std::size_t used_ = 0;
};

// The cells of the sheet part, as its events come. With `eachRow`, each
// row is handed over as soon as its element ends, its cells gathered apart
// from the sheet; inOrder turns false when the rows did not come in order,
// each cell within its own row (then rows handed over before may have
// missed cells). A cell outside any row element goes into the sheet.
class XlsxSheetCells {
public:
    XlsxSheetCells(const XlsxSharedStrings& strings, const std::vector<XlsxCellStyle>& styles, Worksheet& sheet,
                   const RowReader* eachRow)
        : strings_(strings), styles_(styles), sheet_(sheet), eachRow_(eachRow) {}

    bool inOrder() const { return inOrder_; }
    bool wantsText() const { return true; }

    void start(std::string_view name, const XmlAttributes& a) {
        if (sameXmlName(name, "c")) {
            c_.reset();
            inCell_ = true;
            // The attributes looked through once (each the first of its name, as get() finds it).
            std::string_view ref, type, style;
            bool hasRef = false, hasType = false, hasStyle = false;
            for (const auto& [attribute, value] : a) {
                if (attribute.size() != 1) continue;
                if (attribute[0] == 'r' && !hasRef) ref = value, hasRef = true;
                else if (attribute[0] == 't' && !hasType) type = value, hasType = true;
                else if (attribute[0] == 's' && !hasStyle) style = value, hasStyle = true;
            }
            if (!xlsxCellAddress(ref, c_.row, c_.col)) {
                c_.row = currentRow_;
                c_.col = nextCol_;
            }
            c_.type = XlsxCellInProgress::typeOf(type);
            c_.style = xlsxNumberOf(style);
        } else if (sameXmlName(name, "row")) {
            // A row inside another cannot be handed over whole.
            if (inRow_) inOrder_ = false;
            inRow_ = true;
            currentRow_ = xlsxNumberOf(a.get("r"), currentRow_ + 1);
            nextCol_ = 1;
        } else if (inCell_ && sameXmlName(name, "v")) {
            c_.inValue = true;
        } else if (inCell_ && sameXmlName(name, "is")) {
            c_.inInline = true;
        } else if (c_.inInline) {
            c_.inlineText.start(name);
        } else if (sameXmlName(name, "col")) {
            column(a);
        }
    }

    void text(std::string_view t) {
        if (c_.inValue) c_.value += t;
        else if (c_.inInline) c_.inlineText.text(t);
    }

    void end(std::string_view name) {
        if (sameXmlName(name, "row")) {
            inRow_ = false;
            if (!eachRow_ || !inOrder_) return;
            if (currentRow_ <= lastHanded_) {
                inOrder_ = false;
                return;
            }
            (*eachRow_)(row_.cells(), currentRow_);
            row_.clear();
            lastHanded_ = currentRow_;
        } else if (sameXmlName(name, "v")) {
            c_.inValue = false;
        } else if (sameXmlName(name, "is")) {
            c_.inInline = false;
        } else if (c_.inInline) {
            c_.inlineText.end(name);
        } else if (sameXmlName(name, "c") && inCell_) {
            inCell_ = false;
            nextCol_ = c_.col + 1;
            if (c_.row != currentRow_) inOrder_ = false;
            cell();
        }
    }

private:
    // A <col> element: the width and format of a run of columns.
    void column(const XmlAttributes& a) {
        newCellStyles_.clear();
        int first = xlsxNumberOf(a.get("min")), last = std::min(xlsxNumberOf(a.get("max")), 16384);
        std::string width(a.get("width"));
        const int style = xlsxNumberOf(a.get("style"), -1);
        // A format given to the rest of the sheet's columns is read for the first 256 of them.
        for (int col = std::max(first, 1); col <= std::min(last, first + 255); ++col) {
            // The file's width holds the cell's padding (5 pixels of a
            // 7-pixel character) besides the characters.
            if (!width.empty())
                sheet_.setColumnWidth(col, std::max(0.0, std::strtod(width.c_str(), nullptr) - 5.0 / 7));
            if (style >= 0 && static_cast<std::size_t>(style) < styles_.size())
                styles_[style].applyTo(sheet_.columnStyle(col));
        }
    }

    // The cell just read: into the row handed over next, or into the sheet.
    void cell() {
        XlsxCellInProgress& c = c_;
        if (c.row < 1 || c.col < 1 || c.row > 1048576 || c.col > 16384) return;
        Cell& cell = eachRow_ && inOrder_ && inRow_ ? row_.cell(c.col, newCellStyle(c.col)) : sheet_.cell(c.row, c.col);
        using Type = XlsxCellInProgress::Type;
        switch (c.type) {
            case Type::Shared: {
                int index = xlsxNumberOf(c.value, -1);
                setText(cell, index >= 0 && static_cast<std::size_t>(index) < strings_.size()
                                  ? strings_[static_cast<std::size_t>(index)]
                                  : std::string_view());
                break;
            }
            case Type::Inline: setText(cell, c.inlineText.current()); break;
            case Type::Boolean: setText(cell, c.value == "1" ? "TRUE" : "FALSE"); break;
            case Type::Text: setText(cell, c.value); break;
            case Type::Number: {
                if (c.value.empty()) break;  // a styled empty cell
                double number = 0;
                const char* end = c.value.data() + c.value.size();
                if (xlsxPlainDecimal(c.value, number) ||
                    [&] {
                        auto read = std::from_chars(c.value.data(), end, number);
                        return read.ec == std::errc() && read.ptr == end;
                    }()) {
                    // The written text stands where it is already the general form.
                    if (isGeneralNumberText(c.value)) cell.text.assign(c.value);
                    else cell.text = generalNumberText(number);
                    cell.number = number;
                    break;
                }
                // What the quick reading does not take (a sign or blanks before it): as the C library reads it.
                char* stop = nullptr;
                number = std::strtod(c.value.c_str(), &stop);
                if (stop && *stop == '\0') {
                    cell.text = generalNumberText(number);
                    cell.number = number;
                } else {
                    setText(cell, c.value);
                }
                break;
            }
        }
        if (c.style >= 0 && static_cast<std::size_t>(c.style) < styles_.size()) styles_[c.style].applyTo(cell.style);
    }

    static void setText(Cell& cell, std::string_view text) {
        cell.text.assign(text);
        cell.number.reset();
    }

    // The style a cell of the column is made with, as the sheet makes it;
    // kept for each column until a <col> element changes the columns'.
    const CellStyle& newCellStyle(int col) {
        const auto at = static_cast<std::size_t>(col);
        if (at < newCellStyles_.size() && newCellStyles_[at]) return *newCellStyles_[at];
        if (at >= newCellStyles_.size()) newCellStyles_.resize(at + 1);
        const CellStyle* own = sheet_.findColumnStyle(col);
        newCellStyles_[at] = own ? own : &sheet_.sheetStyle();
        return *newCellStyles_[at];
    }

    const XlsxSharedStrings& strings_;
    const std::vector<XlsxCellStyle>& styles_;
    Worksheet& sheet_;
    const RowReader* eachRow_;
    XlsxCellInProgress c_;
    XlsxRowBuffer row_;
    std::vector<const CellStyle*> newCellStyles_;  // by column; none where not yet looked up
    int currentRow_ = 0, nextCol_ = 1, lastHanded_ = 0;
    bool inCell_ = false, inOrder_ = true, inRow_ = false;
};

// The cells of the sheet part; false when its rows did not come in order
// (see XlsxSheetCells).
bool xlsxSheetCells(ZipArchive& zip, const std::string& part, const XlsxSharedStrings& strings,
                    const std::vector<XlsxCellStyle>& styles, Worksheet& sheet, const RowReader* eachRow = nullptr) {
    // Read as it is inflated: the sheet part of a long sheet is many times
    // the file's size, and is never held whole.
    if (!zip.openMember(part)) throw WorkbookError("the workbook has no sheet " + part);
    XlsxSheetCells cells(strings, styles, sheet, eachRow);
    XmlBuffers buffers;
    if (eachRow) {
        // Rows handed one by one: the sheet is inflated on a thread of its
        // own while they are scanned (a long sheet's inflating and checksum
        // are a fifth of its reading).
        ZipMemberReadAhead ahead(zip);
        parseXmlPieces([&](char* into, std::size_t room) { return ahead.readSome(into, room); }, part, cells,
                       buffers);
    } else {
        parseXmlPieces([&](char* into, std::size_t room) { return zip.readSome(into, room); }, part, cells, buffers);
    }
    zip.closeMember();
    return cells.inOrder();
}

}  // namespace

Workbook readXlsxFirstSheet(const std::filesystem::path& file) {
    std::optional<Workbook> book = readXlsxFirstSheetRows(file, nullptr);
    return std::move(*book);
}

std::optional<Workbook> readXlsxFirstSheetRows(const std::filesystem::path& file, const RowReader* eachRow) {
    ZipArchive zip(file);
    const std::string workbookPart = "xl/workbook.xml";
    auto workbookXml = zip.read(workbookPart);
    if (!workbookXml) throw WorkbookError(file.string() + " is not an .xlsx workbook (no xl/workbook.xml)");
    std::string sheetName, sheetRelation;
    XmlEvents events;
    events.onStart = [&](std::string_view name, const XmlAttributes& a) {
        if (name == "sheet" && sheetRelation.empty()) {
            sheetName = std::string(a.get("name"));
            sheetRelation = std::string(a.get("id"));
        }
    };
    events.parse(*workbookXml, workbookPart);
    if (sheetRelation.empty()) throw WorkbookError(file.string() + " holds no sheet");

    std::map<std::string, std::string> types;
    auto relations = xlsxRelations(zip, workbookPart, &types);
    std::string sheetPart = relations.count(sheetRelation) ? relations[sheetRelation] : "xl/worksheets/sheet1.xml";
    std::string stringsPart = "xl/sharedStrings.xml", stylesPart = "xl/styles.xml";
    for (const auto& [id, type] : types) {
        if (type.size() >= 13 && type.substr(type.size() - 13) == "sharedStrings") stringsPart = relations[id];
        if (type.size() >= 6 && type.substr(type.size() - 6) == "styles") stylesPart = relations[id];
    }

    Workbook book;
    Worksheet& sheet = book.addSheet(sheetName);
    if (!xlsxSheetCells(zip, sheetPart, xlsxSharedStrings(zip, stringsPart), xlsxCellStyles(zip, stylesPart), sheet,
                        eachRow) &&
        eachRow)
        return std::nullopt;
    std::map<std::string, std::string> sheetTypes;
    auto sheetRelations = xlsxRelations(zip, sheetPart, &sheetTypes);
    for (const auto& [id, type] : sheetTypes)
        if (type.size() >= 8 && type.substr(type.size() - 8) == "comments")
            xlsxComments(zip, sheetRelations[id], sheet);
    return book;
}

}  // namespace workbook
