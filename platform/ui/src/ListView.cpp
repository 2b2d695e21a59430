/*
 * Keeps a list's rows and columns, and turns program calls and user input into selection, check
 * marks, order and events. Rows are shared objects that point back to the list through owner_, so
 * code that takes a row out clears that pointer. User actions on a row find it with resolve(),
 * take the focus, change the row's state and then raise the event. Picks and movement keys meet in
 * clickItem(). Automation reaches the same methods through classInfo() and two collection objects
 * that call back into the list.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Screen.h"
#include "ui/Texts.h"

namespace ui {

ListView::ListView() : Control("ListView") {}

ColumnHeader& ListView::addColumn(const std::string& text, int width, int alignment, const std::string& key,
                                  int index) {
    auto c = std::make_shared<ColumnHeader>();
    c->text = text;
    c->width = width;
    c->alignment = alignment;
    c->keyName = key;
    columns_.insert(c, index);
    renumberColumns();
    return *c;
}

void ListView::renumberColumns() {
    int i = 1;
    for (auto& c : columns_.all()) c->index = i++;
}

// In a sorted list index decides only among rows with equal sort cells, because the stable sort
// that follows moves the row to its place.
ListItem& ListView::addItem(const std::string& text, const std::string& key, int index) {
    auto item = std::make_shared<ListItem>();
    item->key_ = key;
    item->text_ = text;
    item->owner_ = this;
    items_.insert(item, index);
    if (sorted_) sort();
    return *item;
}

// A caller may still hold the row after its removal, so owner_ is cleared to keep it from pointing
// to a list it has left.
void ListView::removeItem(const Variant& k) {
    auto item = items_.item(k);
    item->owner_ = nullptr;
    items_.remove(k);
}

void ListView::clearItems() {
    for (auto& i : items_.all()) i->owner_ = nullptr;
    items_.clear();
}

ListItem* ListView::findItem(const std::string& text) const {
    for (const auto& i : items_.all())
        if (i->text() == text) return i.get();
    return nullptr;
}

// With several rows selected this gives the first in list order, not the latest clicked.
ListItem* ListView::selectedItem() const {
    for (const auto& i : items_.all())
        if (i->selected_) return i.get();
    return nullptr;
}

// Leaves at most this one row selected, even with multiSelect_ on, and raises no event; null
// clears the selection.
void ListView::setSelectedItem(ListItem* item) {
    for (auto& i : items_.all()) i->selected_ = false;
    if (item) item->selected_ = true;
}

// In a single-select list the other rows are cleared before this one is set. With multiSelect_ a
// new row joins those already selected. Deselecting touches the one row in either mode.
void ListView::itemSelectionChanged(ListItem& item, bool selected) {
    if (selected && !multiSelect_)
        for (auto& i : items_.all()) i->selected_ = false;
    item.selected_ = selected;
}

// Switching off keeps the order the last sort left; the former order isn't stored.
void ListView::setSorted(bool v) {
    sorted_ = v;
    if (v) sort();
}

void ListView::setSortKey(int v) {
    sortKey_ = v;
    if (sorted_) sort();
}

void ListView::setSortOrder(int v) {
    sortOrder_ = v;
    if (sorted_) sort();
}

// Compares the cells as text with ASCII letters lowered, so "10" comes before "9". sortKey_ counts
// from 0 and cell() from 1: key 0 sorts by cell(1). Being stable, the sort keeps equal rows in
// their present order.
void ListView::sort() {
    int column = sortKey_ + 1;
    bool descending = sortOrder_ == 1;
    std::stable_sort(items_.all().begin(), items_.all().end(),
                     [column, descending](const std::shared_ptr<ListItem>& a, const std::shared_ptr<ListItem>& b) {
                         std::string x = automation::asciiLowerCopy(a->cell(column));
                         std::string y = automation::asciiLowerCopy(b->cell(column));
                         // Swaps the operands instead of negating the test: a negated test would
                         // be true for equal cells, which breaks the strict ordering
                         // std::stable_sort requires.
                         return descending ? y < x : x < y;
                     });
}

int ListView::onItemClick(automation::Callback<void(ListItem&)> h) {
    return on("ItemClick", [h = std::move(h)](std::span<Variant> a) {
        if (auto i = std::dynamic_pointer_cast<ListItem>(a[0].toObject())) h(*i);
    });
}

int ListView::onColumnClick(automation::Callback<void(ColumnHeader&)> h) {
    return on("ColumnClick", [h = std::move(h)](std::span<Variant> a) {
        if (auto c = std::dynamic_pointer_cast<ColumnHeader>(a[0].toObject())) h(*c);
    });
}

int ListView::onItemCheck(automation::Callback<void(ListItem&)> h) {
    return on("ItemCheck", [h = std::move(h)](std::span<Variant> a) {
        if (auto i = std::dynamic_pointer_cast<ListItem>(a[0].toObject())) h(*i);
    });
}

// Tries key, then text, then row number, so "3" finds the row keyed "3", failing that one whose
// text is "3", and only then the third row. Numbers outside 1 to itemCount() are refused. No
// return follows refuseAction(), so it must not come back.
ListItem& ListView::resolve(const std::string& which) const {
    if (auto k = items_.findKey(which)) return *k;
    if (ListItem* t = findItem(which)) return *t;
    auto n = automation::parseNumber(which);
    if (n && *n >= 1 && *n <= itemCount()) return *items_.all()[static_cast<size_t>(*n) - 1];
    refuseAction(*this, uierr::ElementNotFound, uiText("{}中没有“{}”这一行。", {fieldText(*this), which}));
}

// keep holds the row through the handler, which may remove it from the list. Selection is set
// first, so an ItemClick handler already sees the row as selected.
void ListView::clickItem(ListItem& item) {
    auto keep = item.shared_from_this();
    itemSelectionChanged(item, true);
    Variant args[] = {Variant(keep)};
    raise("ItemClick", args);
}

// resolve() runs before the focus moves, so an unknown row is refused with the focus untouched. If
// the list can't take the focus, the pick stops there. Otherwise ItemClick comes first, then
// Click.
void ListView::userPick(const std::string& which) {
    ListItem& item = resolve(which);
    if (!hasFocus() && !setFocus()) return;
    clickItem(item);
    raise("Click");
}

void ListView::userDblClickItem(const std::string& which) {
    userPick(which);
    raise("DblClick");
}

// Forgets the earlier cell before the pick raises its events, so that CopyCell stays off for a
// click on a whole row.
void ListView::userRightClickItem(const std::string& which) {
    menuItem_.reset();
    menuColumn_ = 0;
    userPick(which);
}

void ListView::userRightClickCell(const std::string& which, int column) {
    userRightClickItem(which);
    // Looked up again because handlers run by the pick may have changed the list. The cell is
    // remembered only if this row is the selected one, which it may not be when the focus was
    // refused.
    ListItem& item = resolve(which);
    if (selectedItem() != &item || column < 1 || column > std::max(1, columnCount())) return;
    menuItem_ = std::static_pointer_cast<ListItem>(item.shared_from_this());
    menuColumn_ = column;
}

// menuItem_ doesn't keep the row alive, so lock() fails once the row is gone. A row removed but
// still held elsewhere does lock, which is why the loop also looks for it among the present rows.
std::optional<std::string> ListView::cellToCopy() {
    auto item = menuItem_.lock();
    if (!item || menuColumn_ < 1 || !columnShown(menuColumn_)) return std::nullopt;
    for (const auto& i : items_.all())
        if (i == item) return item->cell(menuColumn_);
    return std::nullopt;
}

void ListView::userCheck(const std::string& which) {
    if (!checkboxes_)
        refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}的行没有勾选框。", {fieldText(*this)}));
    ListItem& item = resolve(which);
    if (!hasFocus() && !setFocus()) return;
    // Flipped before the event, so the handler reads the new state. The selection isn't touched.
    item.checked_ = !item.checked_;
    Variant args[] = {Variant(item.shared_from_this())};
    raise("ItemCheck", args);
}

// Only raises ColumnClick. The rows move if a handler changes the sort properties, not by this
// call.
void ListView::userClickColumn(int column) {
    auto c = columns_.item(Variant(column));
    Variant args[] = {Variant(c)};
    raise("ColumnClick", args);
}

void ListView::defaultKeyDown(int& keyCode, int shift) {
    if (items_.empty() || (shift & (vbCtrlMask | vbAltMask))) return;
    ListItem* s = selectedItem();
    // 0 stands for no selection: Down then gives row 1, while Up gives -1 and is clamped to row 1.
    const int i = s ? indexOf(s) : 0;
    if (keyCode == key::Space) {
        if (checkboxes_ && s) {
            s->checked_ = !s->checked_;
            Variant args[] = {Variant(s->shared_from_this())};
            raise("ItemCheck", args);
        }
        return;
    }
    // Rows of about 18 pixels under a title line of about 24, as the windows draw them.
    const int page = std::max(1, (height() / Screen::TwipsPerPixel - 24) / 18);
    int next = i;
    switch (keyCode) {
        case key::Down: next = i + 1; break;
        case key::Up: next = i - 1; break;
        case key::PageDown: next = i + page; break;
        case key::PageUp: next = i - page; break;
        case key::Home: next = 1; break;
        case key::End: next = itemCount(); break;
        default: return;
    }
    // Keeps the move inside the list: from row 8 of 12 with a page of 10, PageDown gives 18 and
    // lands on 12.
    next = std::clamp(next, 1, itemCount());
    // At either end the row stays the same, so holding the key raises no repeated ItemClick.
    if (next != i) clickItem(*items_.all()[static_cast<size_t>(next - 1)]);
}

// Columns count from 1, and a number outside the list counts as not shown. If a pixel is 15 twips,
// width 8 gives 15 / 15 = 1 and is shown, while width 7 gives 14 / 15 = 0 and isn't.
bool ListView::columnShown(int column) const {
    // The windows round a width to whole pixels: under half a pixel is none.
    return column >= 1 && column <= columnCount() &&
           (columns_.all()[static_cast<size_t>(column - 1)]->width + 7) / Screen::TwipsPerPixel > 0;
}

// Joins selected rows by line breaks and shown cells by tabs. No selected row gives nullopt.
// Without columns each row gives just its first cell.
std::optional<std::string> ListView::textToCopy() {
    std::optional<std::string> text;
    for (const auto& item : items_.all()) {
        if (!item->selected_) continue;
        std::string line;
        bool first = true;
        for (int c = 1; c <= std::max(1, columnCount()); ++c) {
            if (columnCount() > 0 && !columnShown(c)) continue;
            // A flag rather than a test for an empty line: an empty first cell must still be
            // followed by its tab, or later cells would slip one column left.
            if (!first) line += '\t';
            first = false;
            line += item->cell(c);
        }
        text = text ? *text + "\n" + line : line;
    }
    return text;
}

bool ListView::editCommandEnabled(EditCommand command) {
    if (command == EditCommand::CopyCell) return cellToCopy().has_value();
    return command == EditCommand::Copy && selectedItem();
}

// The first row holds the column titles and is empty when there are no columns; each item still
// gives one cell then.
std::vector<std::vector<std::string>> ListView::table() const {
    std::vector<std::vector<std::string>> rows;
    int cols = std::max(1, columnCount());
    std::vector<std::string> header;
    for (int c = 1; c <= columnCount(); ++c) header.push_back(columns_.all()[static_cast<size_t>(c - 1)]->text);
    rows.push_back(header);
    for (const auto& i : items_.all()) {
        std::vector<std::string> r;
        for (int c = 1; c <= cols; ++c) r.push_back(i->cell(c));
        rows.push_back(r);
    }
    return rows;
}

std::string ListView::valueText() const {
    ListItem* s = selectedItem();
    return std::to_string(itemCount()) + " rows" +
           (s ? ", selected " + std::to_string(indexOf(s)) + " \"" + s->text() + "\"" : "");
}

// The operations capture a bare this and are valid only as long as the list lives;
// weak_from_this() goes along without prolonging that life.
std::shared_ptr<CollectionObject> ListView::listItemsObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return itemCount(); };
    ops.item = [this](const Variant& k) { return Variant(items_.item(k)); };
    // Reads a[0] to a[4] without testing the size, so the span must hold five entries, with
    // omitted ones marked missing. Going through addItem() sets the owner and keeps a sorted list
    // in order.
    ops.add = [this](std::span<Variant> a) {
        // Add([Index], [Key], [Text], [Icon], [SmallIcon])
        int index = a[0].isMissing() ? 0 : a[0].toLong();
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        std::string text = a[2].isMissing() ? std::string() : a[2].toString();
        ListItem& i = addItem(text, key, index);
        if (!a[3].isMissing()) i.setIcon(a[3]);
        if (!a[4].isMissing()) i.setSmallIcon(a[4]);
        return Variant(i.shared_from_this());
    };
    ops.remove = [this](const Variant& k) { removeItem(k); };
    ops.clear = [this] { clearItems(); };
    return std::make_shared<CollectionObject>("ListItems", weak_from_this(), std::move(ops));
}

std::shared_ptr<CollectionObject> ListView::columnHeadersObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return columnCount(); };
    ops.item = [this](const Variant& k) { return Variant(columns_.item(k)); };
    ops.add = [this](std::span<Variant> a) {
        // Add([Index], [Key], [Text], [Width], [Alignment])
        int index = a[0].isMissing() ? 0 : a[0].toLong();
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        std::string text = a[2].isMissing() ? std::string() : a[2].toString();
        int width = a[3].isMissing() ? 1440 : a[3].toLong();
        int align = a[4].isMissing() ? 0 : a[4].toLong();
        return Variant(addColumn(text, width, align, key, index).shared_from_this());
    };
    ops.remove = [this](const Variant& k) {
        columns_.remove(k);
        renumberColumns();
    };
    ops.clear = [this] { clearColumns(); };
    return std::make_shared<CollectionObject>("ColumnHeaders", weak_from_this(), std::move(ops));
}

const automation::ClassInfo& ListView::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ListView");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ListView> c(i);
        c.raw("ListItems", 0, 0, [](ListView& s, std::span<Variant>) { return Variant(s.listItemsObject()); });
        c.raw("ColumnHeaders", 0, 0, [](ListView& s, std::span<Variant>) { return Variant(s.columnHeadersObject()); });
        c.raw("SelectedItem", 0, 0, [](ListView& s, std::span<Variant>) {
            ListItem* sel = s.selectedItem();
            return sel ? Variant(sel->shared_from_this()) : Variant::nothing();
        });
        // raw() was given a getter only, so the setter is put into the member just registered;
        // this must come after the call that adds it.
        auto& m = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("SelectedItem")));
        m.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
            // A null object, or one that isn't a ListItem, casts to null and clears the selection.
            static_cast<ListView&>(o).setSelectedItem(dynamic_cast<ListItem*>(v.toObject().get()));
        };
        c.property("Sorted", &ListView::sorted, &ListView::setSorted);
        c.objectProperty("SmallIcons", &ListView::smallIcons, &ListView::setSmallIcons);
        c.objectProperty("Icons", &ListView::icons, &ListView::setIcons);
        c.property("SortKey", &ListView::sortKey, &ListView::setSortKey);
        c.property("SortOrder", &ListView::sortOrder, &ListView::setSortOrder);
        c.property("View", &ListView::view, &ListView::setView);
        c.property("Checkboxes", &ListView::checkboxes, &ListView::setCheckboxes);
        c.property("MultiSelect", &ListView::multiSelect, &ListView::setMultiSelect);
        c.property("FullRowSelect", &ListView::fullRowSelect, &ListView::setFullRowSelect);
        c.property("GridLines", &ListView::gridLines, &ListView::setGridLines);
        c.property("LabelEdit", &ListView::labelEdit, &ListView::setLabelEdit);
        c.property("HideSelection", &ListView::hideSelection, &ListView::setHideSelection);
        // Up to four arguments are accepted, but only the first is used.
        c.raw("FindItem", 1, 4, [](ListView& s, std::span<Variant> a) {
            ListItem* f = s.findItem(a[0].toString());
            return f ? Variant(f->shared_from_this()) : Variant::nothing();
        });
        return i;
    }();
    return info;
}

// Each verb goes through a user method of the list, so the checks, refusals and events of those
// methods apply to scripts too.
const ScriptVerbs& ListView::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<ListView>("pick", "<row>", "按关键字、序号或文字选一行",
                              [](ListView& c, VerbArgs a) { c.userPick(a[0]); }),
            verbFor<ListView>("set", "<row>", "同 pick", [](ListView& c, VerbArgs a) { c.userPick(a[0]); }),
            verbFor<ListView>("rightclick", "<row> [<col>]",
                              "用右键单击一行（它成为选中的行，再显示菜单）；给了列号: 单击那个单元格",
                              [](ListView& c, VerbArgs a) {
                                  if (a.size() > 1) c.userRightClickCell(a[0], verbNumber(a[1], "列号"));
                                  else c.userRightClickItem(a[0]);
                              }),
            verbFor<ListView>("dblclick", "<row>", "双击一行（通常打开它）",
                              [](ListView& c, VerbArgs a) { c.userDblClickItem(a[0]); }),
            verbFor<ListView>("check", "<row>", "勾选或取消勾选一行",
                              [](ListView& c, VerbArgs a) { c.userCheck(a[0]); }),
            verbFor<ListView>("sort", "<column>", "单击列标题（按它排序）",
                              [](ListView& c, VerbArgs a) { c.userClickColumn(verbNumber(a[0], "列号")); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
