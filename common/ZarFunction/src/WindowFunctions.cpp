// The members that work late-bound on a form, a toolbar or a ledger grid.
#include <cmath>

#include "ZarFunction/J8Funs.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "vb/Strings.h"

namespace ZarFunction {

using automation::Variant;

namespace {

// The screen the forms are laid out on ("VB.Screen", registered by the
// forms runtime).
automation::ObjectPtr screen() { return automation::CreateObject("VB.Screen"); }

// The pieces of the row data: each cell ended by the separator (the last
// character of the data).
std::vector<std::string> cellsOf(const std::string& data, std::string& separator) {
    std::vector<std::string> cells;
    if (data.empty()) return cells;
    // The last character is the separator, whatever it is, so one row may use "|" and another ",".
    // It also means that no text is left over after the loop. Empty data leaves the caller's
    // separator as it was.
    separator = vb::Right(data, 1);
    std::string rest = data;
    size_t at;
    while ((at = rest.find(separator)) != std::string::npos) {
        cells.push_back(rest.substr(0, at));
        rest.erase(0, at + separator.size());
    }
    return cells;
}

// The four grid operations mergeRow needs, so that one algorithm serves both grid object models.
// The merge arguments are first row, first column, last row, last column. The callers' functions
// refer to their local grid pointer, so a model must not outlive the call that made it.
struct GridModel {
    std::function<void()> unmergeAll;
    std::function<int32_t()> fixedRows;
    std::function<void(int32_t)> setFixedRows;
    std::function<void(int32_t, int32_t, int32_t, int32_t)> merge;
};

// Merges header cells by the marker that ends their text and returns the row data without the
// markers. "$" joins a cell with the one below it; "+" opens or continues a run that the next
// unmarked cell closes. With row 1, "Name$|Qty+|Price+|Sum|" merges column 1 over rows 1 and 2,
// then columns 2 to 4 of row 1.
std::string mergeRow(const GridModel& grid, int32_t row, const std::string& rowData) {
    // Earlier merges are dropped first, even when the row data is empty.
    grid.unmergeAll();
    std::string separator;
    std::string result;
    int32_t runStart = 0;
    auto cells = cellsOf(rowData, separator);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Columns count from 1, which leaves 0 free in runStart to mean that no run is open.
        const int32_t cell = static_cast<int32_t>(i) + 1;
        std::string text = cells[i];
        // An empty cell gets a character that is no marker, so it closes an open run like any
        // plain cell.
        const char marker = text.empty() ? '\0' : text.back();
        if (marker == '$') {
            text.pop_back();
            // The lower row of the pair must be a fixed row too. The count is only raised, never
            // lowered.
            if (grid.fixedRows() < row + 1) grid.setFixedRows(row + 1);
            grid.merge(row, cell, row + 1, cell);
        } else if (marker == '+') {
            text.pop_back();
            if (runStart == 0) runStart = cell;
        } else if (runStart != 0) {
            // The closing cell belongs to the run. A run still open after the last cell is never
            // merged, though its markers are removed.
            grid.merge(row, runStart, row, cell);
            runStart = 0;
        }
        result += text + separator;
    }
    return result;
}

}  // namespace

// Half the difference goes on each side: a screen 15360 wide and a form 6000 wide give Left 4680.
// A form larger than the screen gets a negative position.
void J8Funs::centerForm(const automation::ObjectPtr& form) {
    if (!form) automation::raise(automation::err::ObjectNotSet, "ZarFunction.J8Funs.CenterForm");
    auto s = screen();
    form->let("Left", Variant((s->get("Width").toLong() - form->get("Width").toLong()) / 2));
    form->let("Top", Variant((s->get("Height").toLong() - form->get("Height").toLong()) / 2));
}

// Position and size come in twips, and each one left out has its own default.
void J8Funs::setWindowOnTop(const automation::ObjectPtr& form, bool onTop, std::optional<int32_t> x,
                            std::optional<int32_t> y, std::optional<int32_t> cx, std::optional<int32_t> cy) {
    if (!form) automation::raise(automation::err::ObjectNotSet, "ZarFunction.J8Funs.SetWindowOnTop");
    auto s = screen();
    const int32_t perX = s->get("TwipsPerPixelX").toLong();
    const int32_t perY = s->get("TwipsPerPixelY").toLong();
    // Rounds to the nearest pixel: at 15 twips per pixel, 157 twips become 10 pixels, which the
    // caller multiplies back to 150, while 158 become 11 and so 165.
    auto pixels = [](int32_t twips, int32_t per) { return static_cast<int32_t>(std::lround(double(twips) / per)); };
    // The window is placed on whole pixels; the form keeps its size in twips.
    form->let("Left", Variant(pixels(x.value_or(150), perX) * perX));
    form->let("Top", Variant(pixels(y.value_or(1500), perY) * perY));
    form->let("Width", Variant(pixels(cx.value_or(3000), perX) * perX));
    form->let("Height", Variant(pixels(cy.value_or(6000), perY) * perY));
    // onTop has an effect only on a form that has a TopMost member.
    if (form->hasMember("TopMost")) form->let("TopMost", Variant(onTop));
    form->call("Show");
}

void J8Funs::setToolBarLable(const automation::ObjectPtr& toolbar, bool showLabel) {
    try {
        if (!toolbar) return;
        Variant visible = toolbar->get("Visible");
        // The state is read before the toolbar is hidden, since the last step of the block puts it
        // back.
        toolbar->let("Visible", Variant(false));
        automation::ObjectPtr buttons = toolbar->get("Buttons").toObject();
        const int32_t count = buttons->get("Count").toLong();
        for (int32_t i = 1; i <= count; ++i) {
            automation::ObjectPtr button = buttons->get("Item", i).toObject();
            // Description is only read, so captions that were blanked can be filled from it again
            // by a later call.
            button->let("Caption", showLabel ? button->get("Description") : Variant(std::string()));
        }
        toolbar->let("Visible", visible);
    } catch (const automation::AutomationError&) {
        // The buttons keep the captions they had.
        automation::DropError(automation::Dropped::Look);
    }
}

// For the grid model whose merge methods and FixedRows sit on the grid itself. Errors the grid
// raises pass to the caller.
std::string J8Funs::mergeRowData(const automation::ObjectPtr& grid, int32_t row, const std::string& rowData) {
    if (!grid) automation::raise(automation::err::ObjectNotSet, "ZarFunction.J8Funs.MergeRowData");
    GridModel model{[&] { grid->call("UnmergeAll"); }, [&] { return grid->get("FixedRows").toLong(); },
                    [&](int32_t n) { grid->let("FixedRows", Variant(n)); },
                    [&](int32_t r1, int32_t c1, int32_t r2, int32_t c2) { grid->call("Merge", r1, c1, r2, c2); }};
    return mergeRow(model, row, rowData);
}

// For the grid model that splits the same work between two sub-objects, Merge for the merging and
// Face for the fixed rows. Both are fetched anew at each use.
std::string J8Funs::mergeRowDataV5(const automation::ObjectPtr& grid, int32_t row, const std::string& rowData) {
    if (!grid) automation::raise(automation::err::ObjectNotSet, "ZarFunction.J8Funs.MergeRowDataV5");
    GridModel model{[&] { grid->get("Merge").toObject()->call("UnmergeAll"); },
                    [&] { return grid->get("Face").toObject()->get("FixedRows").toLong(); },
                    [&](int32_t n) { grid->get("Face").toObject()->let("FixedRows", Variant(n)); },
                    [&](int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
                        grid->get("Merge").toObject()->call("MergeCell", r1, c1, r2, c2);
                    }};
    return mergeRow(model, row, rowData);
}

}  // namespace ZarFunction
