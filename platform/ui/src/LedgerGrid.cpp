/*
 * A grid that keeps no cell text: whenever it needs a row, rowText raises GetRowText and the
 * handler answers with the row's cells, joined by bars, and its color. Keys and script verbs lead
 * to the user methods, which change current_, selected_ and anchor_ and then raise Click and a
 * SelChanged notice. Rows and columns count from 1, and a current_ of 0 means no row. The first
 * fixedRows_ rows are not data, so the row numbers used by scripts start after them.
 */
#include "ui/LedgerGrid.h"

#include <cstdlib>

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Application.h"
#include "ui/LedgerPart.h"
#include "ui/Printing.h"
#include "ui/Screen.h"
#include "ui/ScriptVerbs.h"
#include "ui/Texts.h"

namespace ui {

LedgerGrid::LedgerGrid() : Control("Ledger") {}

// Selected rows beyond the new end are dropped, and a current row beyond it goes back to 1, or to
// 0 when no rows are left. No event is raised.
void LedgerGrid::setRows(int v) {
    rows_ = v < 0 ? 0 : v;
    std::erase_if(selected_, [this](int r) { return r > rows_; });
    if (current_ > rows_) current_ = rows_ > 0 ? 1 : 0;
}

void LedgerGrid::setFaceSwitch(int flag, bool on) {
    if (on) faceFlags_.insert(flag);
    else faceFlags_.erase(flag);
}

// The handlers write their answer into args: the text at 1, the color at 2. A changed color is
// remembered for the row and offered as the starting value the next time.
std::string LedgerGrid::rowText(int row, int32_t* color) {
    Variant args[] = {Variant(row), Variant(std::string()), Variant(rowForeColor(row))};
    raise("GetRowText", args);
    int32_t c = args[2].toLong();
    if (c != rowForeColor(row)) rowColors_[row] = c;
    if (color) *color = c;
    return args[1].toString();
}

std::vector<std::string> LedgerGrid::rowCells(int row) {
    std::string t = rowText(row);
    std::vector<std::string> cells;
    size_t a = 0;
    // An empty cell between two bars is kept, so "a||b" gives three cells. A bar at the very end
    // adds none: "a|" gives one cell, and an empty text gives none.
    while (a < t.size()) {
        size_t b = t.find('|', a);
        if (b == std::string::npos) {
            cells.push_back(t.substr(a));
            break;
        }
        cells.push_back(t.substr(a, b - a));
        a = b + 1;
    }
    return cells;
}

// Asks the handler for the whole row to return one cell, so a loop over columns does better to
// call rowCells once. A position outside the grid, or beyond the row's cells, gives an empty
// string.
std::string LedgerGrid::cellText(int row, int col) {
    if (row < 1 || row > rows_ || col < 1) return {};
    auto cells = rowCells(row);
    return static_cast<size_t>(col) <= cells.size() ? cells[static_cast<size_t>(col - 1)] : std::string();
}

int32_t LedgerGrid::rowForeColor(int row) const {
    auto it = rowColors_.find(row);
    return it == rowColors_.end() ? 0 : it->second;
}

int LedgerGrid::colAlign(int col) const {
    auto it = colAlign_.find(col);
    return it == colAlign_.end() ? 0 : it->second;
}

// A column whose width was never set counts as 1000 twips wide.
int LedgerGrid::colWidth(int col) const {
    auto it = colWidth_.find(col);
    return it == colWidth_.end() ? 1000 : it->second;
}

bool LedgerGrid::colSwitch(int col, int flag) const {
    auto it = colFlags_.find(col);
    return it != colFlags_.end() && it->second.count(flag) > 0;
}

void LedgerGrid::setColSwitch(int col, int flag, bool on) {
    if (on) colFlags_[col].insert(flag);
    else colFlags_[col].erase(flag);
}

// Makes the row the whole selection and the start of the next range; 0 leaves nothing selected. It
// raises no events, which userPickRow does after calling it.
void LedgerGrid::setCurrentRow(int r) {
    if (r < 0 || r > rows_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    current_ = r;
    anchor_ = r;
    selected_.clear();
    if (r > 0) selected_.insert(r);
}

// With nothing marked, the current row counts as the selection, so callers get an empty vector
// only when there is no current row either.
std::vector<int> LedgerGrid::selectedRows() const {
    std::vector<int> r(selected_.begin(), selected_.end());
    if (r.empty() && current_ > 0) r.push_back(current_);
    return r;
}

Variant LedgerGrid::printSetting(const std::string& name) const {
    auto it = printSettings_.find(name);
    return it == printSettings_.end() ? Variant() : it->second;
}

void LedgerGrid::setPrintSetting(const std::string& name, const Variant& v) { printSettings_[name] = v; }

void LedgerGrid::merge(int row1, int col1, int row2, int col2) {
    if (row1 < 1 || col1 < 1 || row2 < 1 || col2 < 1)
        automation::raise(automation::err::InvalidCall, className(), "Invalid procedure call or argument");
    // The corners may come in any order: (3, 2, 1, 4) is stored as rows 1 to 3 and columns 2 to 4.
    merges_.push_back({std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)});
}

std::vector<std::vector<std::string>> LedgerGrid::table() {
    std::vector<std::vector<std::string>> out;
    for (int r = 1; r <= rows_; ++r) {
        auto cells = rowCells(r);
        std::vector<std::string> line;
        // A row with more cells than cols_ is not cut, so the lines of the result can differ in
        // length.
        int n = std::max(cols_, static_cast<int>(cells.size()));
        for (int c = 1; c <= n; ++c) {
            if (colHidden(c)) continue;
            std::string text = static_cast<size_t>(c) <= cells.size() ? cells[static_cast<size_t>(c - 1)] : "";
            for (const auto& m : merges_) {
                // The top left cell of a merged range keeps its text. In a range of two rows by
                // two columns, the first line holds the text and "<", the second "^" and "<".
                // Where ranges overlap, the one merged first decides.
                if (r < m.row1 || r > m.row2 || c < m.col1 || c > m.col2 || (r == m.row1 && c == m.col1)) continue;
                text = c > m.col1 ? "<" : "^";  // covered: the range's first cell speaks for it
                break;
            }
            line.push_back(text);
        }
        out.push_back(line);
    }
    return out;
}

void LedgerGrid::print(bool preview) {
    Printout p;
    p.source = displayName();
    p.title = form() ? form()->caption() : std::string();
    p.preview = preview;
    p.pages = renderTable(table(), fixedRows_);
    app().addPrintout(std::move(p));
}

int LedgerGrid::onGetRowText(automation::Callback<void(int, std::string&, int32_t&)> h) {
    // Wraps a typed handler around the event's Variant array. Text and color are copied out and
    // must be written back afterwards, because rowText reads the answer from that array.
    return on("GetRowText", [h = std::move(h)](std::span<Variant> a) {
        std::string text = a[1].toString();
        int32_t color = a[2].toLong();
        h(a[0].toLong(), text, color);
        a[1] = Variant(text);
        a[2] = Variant(color);
    });
}

int LedgerGrid::onNotify(automation::Callback<void(int, const std::string&, Variant&, Variant&, bool&)> h) {
    return on("Notify", [h = std::move(h)](std::span<Variant> a) {
        bool handled = a[4].toBool();
        h(a[0].toLong(), a[1].toString(), a[2], a[3], handled);
        a[4] = Variant(handled);
    });
}

// Returns the flag that handlers may set through the last argument; it stays false when no handler
// touches it.
bool LedgerGrid::notify(int kind, const std::string& name, const Variant& v1, const Variant& v2) {
    Variant args[] = {Variant(kind), Variant(name), v1, v2, Variant(false)};
    raise("Notify", args);
    return args[4].toBool();
}

namespace {

void refuseRow(const LedgerGrid& g, int row) {
    refuseAction(g, uierr::InvalidProcedureCall,
                 uiText("{}没有第 {} 行：它有 {} 行。", {fieldText(g), std::to_string(row), std::to_string(g.rows())}));
}

}  // namespace

// A plain pick selects this row alone. With add, in a grid that allows several rows, the pick
// switches the row in or out of the selection. Events come last, so handlers see the finished
// state.
void LedgerGrid::userPickRow(int row, bool add) {
    if (row < 1 || row > rows_) refuseRow(*this, row);
    if (!hasFocus() && !setFocus()) return;
    int old = current_;
    if (add && multiSelect()) {
        // The current row counts as selected even when the set is empty, so it is put in before
        // another row joins it.
        if (selected_.empty() && current_ > 0) selected_.insert(current_);
        // The last selected row cannot be switched off. With rows 2 and 5 selected and 5 current,
        // adding 5 again leaves 2 selected and current; once more on 2 changes nothing.
        if (selected_.count(row) && selected_.size() > 1) {
            // A row taken out of the selection is no longer the one the
            // window acts on: the current row stays, or becomes, one still
            // selected (the nearest), never the row just unselected.
            selected_.erase(row);
            if (!selected_.count(current_)) current_ = nearestSelected(row);
        } else {
            selected_.insert(row);
            current_ = row;
        }
    } else {
        setCurrentRow(row);
    }
    // The row picked starts the next range even if it has just been unselected.
    anchor_ = row;
    raise("Click");
    notify(1, "SelChanged", Variant(old), Variant(current_));
}

// On equal distance the row met first is kept; 0 comes back when nothing is selected.
int LedgerGrid::nearestSelected(int row) const {
    int nearest = 0;
    for (int selected : selected_)
        if (nearest == 0 || std::abs(selected - row) < std::abs(nearest - row)) nearest = selected;
    return nearest;
}

void LedgerGrid::userPickRowsTo(int row) {
    if (row < 1 || row > rows_) refuseRow(*this, row);
    if (!multiSelect()) return userPickRow(row);
    if (!hasFocus() && !setFocus()) return;
    const int old = current_;
    // The range starts at the last picked row if that is still a data row, otherwise at the target
    // itself. anchor_ is left alone, so after a pick of 3, a range to 6 selects 3 to 6 and a
    // following one to 1 turns back from 3.
    const int from = anchor_ > fixedRows_ && anchor_ <= rows_ ? anchor_ : row;
    selected_.clear();
    for (int r = std::min(from, row); r <= std::max(from, row); ++r)
        if (r > fixedRows_) selected_.insert(r);
    current_ = row;
    raise("Click");
    notify(1, "SelChanged", Variant(old), Variant(row));
}

void LedgerGrid::userRightClickRow(int row) {
    if (row < 1 || row > rows_) refuseRow(*this, row);
    // A right click on a row inside a selection of several keeps that selection, so that a menu
    // can act on all of it. Elsewhere it works as a plain pick.
    if (!(multiSelect() && selected_.size() > 1 && selected_.count(row))) return userPickRow(row);
    if (!hasFocus() && !setFocus()) return;
    const int old = current_;
    current_ = row;
    raise("Click");
    notify(1, "SelChanged", Variant(old), Variant(row));
}

void LedgerGrid::userDblClickRow(int row) {
    userPickRow(row);
    raise("DblClick");
}

// The grid does not reorder rows itself; it sends a notice with the column and direction. Each
// column remembers its own direction: the first click is ascending, and the next one on that
// column reverses it, even after others were sorted in between.
void LedgerGrid::userSort(int col) {
    if (col < 1 || col > cols())
        refuseAction(
            *this, uierr::InvalidProcedureCall,
            uiText("{}没有第 {} 列：它有 {} 列。", {fieldText(*this), std::to_string(col), std::to_string(cols())}));
    auto it = sortAscending_.find(col);
    bool ascending = it == sortAscending_.end() ? true : !it->second;
    sortAscending_[col] = ascending;
    notify(4, "Sort", Variant(col), Variant(ascending));
}

// Scripts count data rows from 1, so with 2 fixed rows the number 1 means grid row 3. The checks
// use the shown number, which keeps fixed rows out of reach.
int LedgerGrid::gridRowOfShown(const std::string& number) const {
    const int shown = verbNumber(number, "行号");
    if (shown < 1 || shown > rows_ - fixedRows_)
        throw ScriptFailure(uiText("{} 没有第 {} 行", {displayName(), number}));
    return shown + fixedRows_;
}

void LedgerGrid::userSetValue(const std::string& value) { userPickRow(gridRowOfShown(value)); }

int LedgerGrid::rowsInSight() const {
    // Rows of 18 pixels under a title line of about 24, as the windows draw them.
    return std::max(1, (height() / Screen::TwipsPerPixel - 24) / 18);
}

void LedgerGrid::moveTo(int row, bool extend) {
    // std::clamp needs its lower bound not above the upper one, so there must be at least one data
    // row; defaultKeyDown returns early when there is none.
    row = std::clamp(row, fixedRows_ + 1, rows_);
    // A key press at the end of the list raises no events. With Shift the call goes on, because
    // the range may still change while the current row does not.
    if (row < 1 || (row == current_ && !extend)) return;
    if (extend && multiSelect()) userPickRowsTo(row);
    else userPickRow(row);
}

void LedgerGrid::defaultKeyDown(int& keyCode, int shift) {
    if (rows_ <= fixedRows_) return;
    const bool extend = (shift & vbShiftMask) != 0;
    const int first = fixedRows_ + 1;
    // When no row or a fixed row is current, counting starts at the last fixed row, so Down lands
    // on the first data row.
    const int now = std::max(current_, fixedRows_);
    switch (keyCode) {
        case key::Down: moveTo(now + 1, extend); break;
        case key::Up: moveTo(current_ > first ? current_ - 1 : first, extend); break;
        case key::PageDown: moveTo(now + rowsInSight(), extend); break;
        case key::PageUp: moveTo(current_ - rowsInSight(), extend); break;
        case key::Home: moveTo(first, extend); break;
        case key::End: moveTo(rows_, extend); break;
        case 'A':
            if ((shift & vbCtrlMask) && multiSelect()) {
                // The range has to start at the first data row for everything to be selected. The
                // anchor is set again afterwards because handlers of the events in between can
                // move it through setCurrentRow.
                anchor_ = first;
                userPickRowsTo(rows_);
                anchor_ = first;
            }
            break;
        default: break;
    }
}

// Joins the cells with tabs and the rows with newlines. nullopt means that no data row was
// selected, which differs from a selected row with empty text.
std::optional<std::string> LedgerGrid::textToCopy() {
    std::optional<std::string> text;
    for (int row : selectedRows()) {
        if (row <= fixedRows_ || row > rows_) continue;
        const auto cells = rowCells(row);
        std::string line;
        bool first = true;
        for (int c = 1; c <= std::max(cols_, static_cast<int>(cells.size())); ++c) {
            // Not drawn: hidden, or narrower than the half pixel the windows round up to one.
            if (colHidden(c) || (colWidth(c) + 7) / Screen::TwipsPerPixel == 0) continue;
            if (!first) line += '\t';
            first = false;
            // A missing cell still gets its tab, so the columns of a short row stay lined up with
            // those of the others.
            if (static_cast<size_t>(c) <= cells.size()) line += cells[static_cast<size_t>(c - 1)];
        }
        text = text ? *text + "\n" + line : line;
    }
    return text;
}

bool LedgerGrid::editCommandEnabled(EditCommand command) {
    if (command == EditCommand::Copy) {
        const auto rows = selectedRows();
        return std::any_of(rows.begin(), rows.end(), [this](int r) { return r > fixedRows_ && r <= rows_; });
    }
    // Offered when there are at least two data rows and not all of them are selected yet.
    if (command == EditCommand::SelectAll)
        return multiSelect() && rows_ - fixedRows_ > 1 && static_cast<int>(selected_.size()) < rows_ - fixedRows_;
    return false;
}

std::string LedgerGrid::valueText() const {
    return std::to_string(rows_ - fixedRows_) + " data rows, current row " + std::to_string(current_);
}

const automation::ClassInfo& LedgerGrid::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Ledger");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<LedgerGrid> c(i);
        // shared_from_this requires the grid to be owned by a shared_ptr already, so a grid made
        // in any other way cannot hand out its parts.
        auto self = [](LedgerGrid& g) { return std::static_pointer_cast<LedgerGrid>(g.shared_from_this()); };
        c.raw("Face", 0, 0, [self](LedgerGrid& g, std::span<Variant>) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Face));
        });
        c.raw("Cell", 2, 2, [self](LedgerGrid& g, std::span<Variant> a) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Cell, a[0].toLong(), a[1].toLong()));
        });
        c.raw("Sel", 0, 0, [self](LedgerGrid& g, std::span<Variant>) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Selection));
        });
        c.raw("Row", 1, 1, [self](LedgerGrid& g, std::span<Variant> a) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Row, a[0].toLong()));
        });
        c.raw("Col", 1, 1, [self](LedgerGrid& g, std::span<Variant> a) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Column, 0, a[0].toLong()));
        });
        c.raw("PrintSet", 0, 0, [self](LedgerGrid& g, std::span<Variant>) {
            return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::PrintSet));
        });
        c.raw("Merge", 0, 4, [self](LedgerGrid& g, std::span<Variant> a) {
            // The newer object model's Merge part, or the older grid's Merge(row1, col1, row2, col2).
            if (a.empty() || std::all_of(a.begin(), a.end(), [](const Variant& v) { return v.isMissing(); }))
                return Variant(std::make_shared<LedgerPart>(self(g), LedgerPart::Merge));
            // With no arguments, or with all of them omitted, the Merge part was returned above.
            // From here on all four numbers are needed.
            if (a.size() != 4) automation::raise(automation::err::WrongNumberOfArguments, g.className());
            g.merge(a[0].toLong(), a[1].toLong(), a[2].toLong(), a[3].toLong());
            return Variant();
        });
        c.raw("UnmergeAll", 0, 0, [](LedgerGrid& g, std::span<Variant>) {
            g.unmergeAll();
            return Variant();
        });
        c.property("FixedRows", &LedgerGrid::fixedRows, &LedgerGrid::setFixedRows);
        c.raw("PrintOut", 0, 0, [](LedgerGrid& g, std::span<Variant>) {
            g.print(false);
            return Variant();
        });
        c.raw("PrintPreview", 0, 0, [](LedgerGrid& g, std::span<Variant>) {
            g.print(true);
            return Variant();
        });
        return i;
    }();
    return info;
}

const ScriptVerbs& LedgerGrid::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<LedgerGrid>("pick", "<row>...", "按序号选一行（多行: 依次加入所选）",
                                [](LedgerGrid& c, VerbArgs a) {
                                    // The first row replaces the old selection and the later ones
                                    // are added to it. In a grid without multiple selection each
                                    // pick replaces the one before, so the last row remains.
                                    for (size_t i = 0; i < a.size(); ++i) c.userPickRow(c.gridRowOfShown(a[i]), i > 0);
                                }),
            verbFor<LedgerGrid>("set", "<row>", "同 pick", [](LedgerGrid& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<LedgerGrid>("pickto", "<row>", "按住 Shift 单击一行：从上次单击的行选到这一行",
                                [](LedgerGrid& c, VerbArgs a) { c.userPickRowsTo(c.gridRowOfShown(a[0])); }),
            verbFor<LedgerGrid>("rightclick", "<row>", "用右键单击一行（它成为当前行，再显示菜单）",
                                [](LedgerGrid& c, VerbArgs a) { c.userRightClickRow(c.gridRowOfShown(a[0])); }),
            verbFor<LedgerGrid>("dblclick", "<row>", "双击一行（通常打开它）",
                                [](LedgerGrid& c, VerbArgs a) { c.userDblClickRow(c.gridRowOfShown(a[0])); }),
            verbFor<LedgerGrid>("sort", "<column>", "单击列标题（按它排序，再单击反向）",
                                [](LedgerGrid& c, VerbArgs a) { c.userSort(verbNumber(a[0], "列号")); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
