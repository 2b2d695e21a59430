/*
 * Answers automation calls on the parts of a ledger grid by name. A caller first has idOfName turn
 * a member name into an id. It then passes that id to invoke, which looks the name up again in
 * names_ and forwards the read or write to the LedgerGrid behind grid_. kind_ decides which names
 * are accepted and which branch runs, and row_ and col_ say which row, column or cell is meant.
 * Because names_ belongs to the part, an id is valid only on the object that gave it out.
 */
#include "ui/LedgerPart.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "ui/LedgerGrid.h"

namespace ui {

using automation::Variant;

namespace {
// Entries must be in lower case, because idOfName looks up a lowercased copy. PrintSet falls to
// the empty default, but idOfName skips this list for that kind.
const std::vector<std::string>& membersOf(LedgerPart::Kind k) {
    static const std::vector<std::string> face = {"rows", "fixedrows", "cols", "forcerefresh", "switch"};
    static const std::vector<std::string> cell = {"text", "value"};
    static const std::vector<std::string> sel = {"row", "rows"};
    static const std::vector<std::string> row = {"forecolor"};
    static const std::vector<std::string> col = {"align", "width", "switch"};
    static const std::vector<std::string> merge = {"unmergeall", "mergecell"};
    static const std::vector<std::string> none;
    switch (k) {
        case LedgerPart::Face: return face;
        case LedgerPart::Cell: return cell;
        case LedgerPart::Selection: return sel;
        case LedgerPart::Row: return row;
        case LedgerPart::Column: return col;
        case LedgerPart::Merge: return merge;
        default: return none;
    }
}
}  // namespace

std::string LedgerPart::className() const {
    // Indexed directly by kind_, so the order and length must follow the Kind enumeration.
    static const char* names[] = {"Face", "Cell", "Sel", "Row", "Col", "PrintSet", "Merge"};
    return names[kind_];
}

automation::DispId LedgerPart::idOfName(std::string_view name) const {
    std::string n = automation::asciiLowerCopy(name);
    if (kind_ == PrintSet) {
        // Print settings are whatever the caller names; PrintOut and Preview print.
    } else {
        const auto& allowed = membersOf(kind_);
        // A rejected name is reported through the return value and leaves names_ untouched, so it
        // uses up no id.
        if (std::find(allowed.begin(), allowed.end(), n) == allowed.end()) return automation::DispIdUnknown;
    }
    // Ids are positions in names_ plus one. On a fresh Face part "Rows" gets 1, "Cols" gets 2, and
    // "ROWS" gets 1 again. Entries must not be removed or reordered, or ids already given out
    // would point at other names.
    auto it = std::find(names_.begin(), names_.end(), n);
    if (it != names_.end()) return static_cast<automation::DispId>(it - names_.begin()) + 1;
    names_.push_back(n);
    return static_cast<automation::DispId>(names_.size());
}

Variant LedgerPart::invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) {
    std::string n;
    // The default member is the text of a cell and the current row of a selection. For the other
    // kinds n stays empty, which raises below just as an id outside names_ does.
    if (id == automation::DispIdValue) n = kind_ == Cell ? "text" : kind_ == Selection ? "row" : "";
    else if (id >= 1 && id <= static_cast<automation::DispId>(names_.size())) n = names_[static_cast<size_t>(id - 1)];
    if (n.empty()) automation::raise(automation::err::MemberNotSupported, className());
    bool put = type == automation::CallType::Let || type == automation::CallType::Set;
    // In an assignment the new value is the last argument, after any indexes, so a put must come
    // with at least one argument.
    const Variant v = put ? args.back() : Variant();
    // Reads an index argument, leaving out the assigned value and giving 0 for one that is
    // missing. For a put with arguments (2, True), arg(0) is 2 and arg(1) is 0.
    auto arg = [&](size_t i) { return i < args.size() - (put ? 1 : 0) ? args[i].toLong() : 0; };
    LedgerGrid& g = *grid_;
    switch (kind_) {
        case Face:
            if (n == "rows") {
                if (put) g.setRows(v.toLong());
                else return Variant(g.rows());
            } else if (n == "fixedrows") {
                if (put) g.setFixedRows(v.toLong());
                else return Variant(g.fixedRows());
            } else if (n == "cols") {
                if (put) g.setCols(v.toLong());
                else return Variant(g.cols());
            } else if (n == "forcerefresh") g.forceRefresh();
            else if (n == "switch") {
                if (put) g.setFaceSwitch(arg(0), v.toBool());
                else return Variant(g.faceSwitch(arg(0)));
            }
            return Variant();
        case Cell:
            if (put) automation::raise(383, className(), "The ledger grid's cells come from its owner");
            // "text" and "value" read the same string, so the name is not tested here.
            return Variant(g.cellText(row_, col_));
        case Selection:
            if (n == "row") {
                if (put) g.setCurrentRow(v.toLong());
                else return Variant(g.currentRow());
                return Variant();
            }
            {
                std::vector<Variant> rows;
                for (int r : g.selectedRows()) rows.emplace_back(r);
                return Variant(automation::SafeArray::of(rows));
            }
        case Row:
            // idOfName lets only "forecolor" through for a row, so no name test is needed.
            if (put) g.setRowForeColor(row_, v.toLong());
            else return Variant(g.rowForeColor(row_));
            return Variant();
        case Column:
            if (n == "align") {
                if (put) g.setColAlign(col_, v.toLong());
                else return Variant(g.colAlign(col_));
            } else if (n == "width") {
                if (put) g.setColWidth(col_, v.toLong());
                else return Variant(g.colWidth(col_));
            } else if (n == "switch") {
                if (put) g.setColSwitch(col_, arg(0), v.toBool());
                else return Variant(g.colSwitch(col_, arg(0)));
            }
            return Variant();
        case Merge:
            if (n == "unmergeall") {
                g.unmergeAll();
            } else {
                // Counted before use, because arg would silently turn a missing coordinate into 0
                // and merge the wrong cells.
                if (args.size() != 4) automation::raise(automation::err::WrongNumberOfArguments, className());
                g.merge(arg(0), arg(1), arg(2), arg(3));
            }
            return Variant();
        case PrintSet:
            // These print commands are tested before the settings, so their names cannot serve as
            // setting names.
            if (n == "printout" || n == "print") {
                g.print(false);
                return Variant();
            }
            if (n == "preview" || n == "printpreview") {
                g.print(true);
                return Variant();
            }
            {
                // Indexes become part of the setting's key: the name "width" with index 3 gives
                // "width(3)". Reads and writes build the key the same way, so a stored setting is
                // found again.
                std::string key = n;
                for (size_t i = 0; i < args.size() - (put ? 1 : 0); ++i) key += "(" + args[i].toString() + ")";
                if (put) g.setPrintSetting(key, v);
                else return g.printSetting(key);
            }
            return Variant();
    }
    return Variant();
}

}  // namespace ui
