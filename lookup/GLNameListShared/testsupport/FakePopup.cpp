/*
 * Implements an in-memory popup list and a subclasser under the program ids that the name lists
 * create. The list's Data keeps texts and pictures by row and raises DataRequest when a read finds
 * the key cell empty; showing the list reads its first rows and so triggers those requests.
 * SubClass hooks a control and turns its messages into EnterWindowProc and LeaveWindowProc events.
 * Popups made through the registry are also recorded, so a test can reach the one its code
 * created.
 */
#include "FakePopup.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/MessageHook.h"

namespace fakepopup {

using automation::Variant;

// Clears texts and pictures. A row gets cols_ + 1 cells because columns count from 1 and index 0
// is accepted too: 2 columns give 3 cells. Cols therefore comes before Rows; without columns no
// cells are made, although rows() reports v.
void Data::setRows(int32_t v) {
    rows_ = v;
    texts_.assign(v > 0 && cols_ > 0 ? static_cast<size_t>(v) : 0,
                  std::vector<std::string>(static_cast<size_t>(cols_ + 1)));
    pictures_.assign(texts_.size(), Variant::nothing());
}

void Data::setCols(int32_t v) {
    cols_ = v;
    // A new column count rebuilds the rows with empty cells, so texts written earlier are gone.
    if (rows_ > 0) texts_.assign(static_cast<size_t>(rows_), std::vector<std::string>(static_cast<size_t>(v + 1)));
}

// Rows count from 1 and are shifted, columns are used as they are: cell(1, 2) is texts_[0][2]. Row
// 0, a row past the end or a column outside 0 to cols_ raises an error.
std::string& Data::cell(int32_t row, int32_t col) {
    if (row < 1 || row > static_cast<int32_t>(texts_.size()) || col < 0 || col > cols_)
        automation::raise(automation::err::SubscriptOutOfRange, "Data", "Subscript out of range");
    return texts_[static_cast<size_t>(row - 1)][static_cast<size_t>(col)];
}

std::string Data::text(int32_t row, int32_t col) {
    // The key cell decides for the whole row: even a read of column 2 raises DataRequest when the
    // bound column is empty. The handler can fill the row through setText, and the cell is looked
    // up again afterwards, so the answer includes what it wrote. A key left empty is asked for
    // again on the next read.
    if (cell(row, boundCol).empty()) {
        Variant args[] = {Variant(row)};
        events().raise("DataRequest", args);
    }
    return cell(row, col);
}

void Data::setText(int32_t row, int32_t col, const std::string& v) { cell(row, col) = v; }

Variant Data::picture(int32_t row) const { return pictures_.at(static_cast<size_t>(row - 1)); }

void Data::setPicture(int32_t row, const Variant& v) {
    if (row < 1 || row > static_cast<int32_t>(pictures_.size()))
        automation::raise(automation::err::SubscriptOutOfRange, "Data", "Subscript out of range");
    pictures_[static_cast<size_t>(row - 1)] = v;
}

void Data::sort() {
    // An index list is sorted instead of the rows, so that texts and pictures can follow the same
    // order and stay matched.
    std::vector<size_t> order(texts_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Keys compare by the bound column with ASCII case ignored; the stable sort leaves rows with
    // equal keys in their former order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return automation::asciiLowerCopy(texts_[a][static_cast<size_t>(boundCol)]) <
               automation::asciiLowerCopy(texts_[b][static_cast<size_t>(boundCol)]);
    });
    // Copies are the source, since moving rows in place would overwrite some not yet moved. Keys
    // C, A, B give the order 1, 2, 0, so index 0 takes the old row at index 1.
    auto texts = texts_;
    auto pictures = pictures_;
    for (size_t i = 0; i < order.size(); ++i) {
        texts_[i] = texts[order[i]];
        pictures_[i] = pictures[order[i]];
    }
}

const automation::ClassInfo& Data::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Data>("Data", [](auto& c) {
        c.property("BoundCol", &Data::getBoundCol, &Data::setBoundCol);
        c.property("BoundCol2", &Data::getBoundCol2, &Data::setBoundCol2);
        c.method("Sort", &Data::sort);
        c.property("Cols", &Data::cols, &Data::setCols);
        // An object property, to match the Set with which PopupList::setPicture assigns it.
        c.objectProperty("Picture", &Data::picture, &Data::setPicture);
        c.property("Rows", &Data::rows, &Data::setRows);
        c.property("Text", &Data::text, &Data::setText);
    });
    return info;
}

std::string NameList::getSelLeftString(int32_t hWnd, const Variant&) {
    ui::Control* c = ui::app().windowFromHandle(hWnd);
    if (!c) return {};
    std::string text = c->windowText();
    // The first build returns the whole text. The second returns the trailing run of name
    // characters: "1+A1.02" stops at the plus sign and gives "A1.02", and a text ending in a space
    // gives an empty string.
    if (!secondBuild_) return text;
    // The word before the caret (at the end of the text here).
    size_t start = text.size();
    while (start > 0) {
        char ch = text[start - 1];
        // Bytes from 0x80 up count as name characters, so multibyte text such as Chinese is not
        // cut; the cast is needed because char may be signed.
        bool name = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' ||
                    ch == '.' || static_cast<unsigned char>(ch) >= 0x80;
        if (!name) break;
        --start;
    }
    return text.substr(start);
}

void NameList::readRows() {
    // Reading the key column is enough to make Data ask for an unfilled row; rows after the ninth
    // are not read here.
    for (int32_t r = 1; r <= std::min(data_->rows(), 9); ++r) data_->text(r, data_->boundCol);
}

void NameList::show() {
    // With no rows nothing happens: lastCall, shows and visible keep their values.
    if (data_->rows() < 1) return;
    lastCall = "Show";
    ++shows;
    readRows();
    visible = true;
    // NotLocate holds for one Show: its value is kept for the test to inspect, then reset.
    shownWithoutLocate = notLocate;
    notLocate = false;
}

// Unlike show, this neither records nor resets notLocate.
void NameList::showLocation() {
    if (data_->rows() < 1) return;
    lastCall = "ShowLocation";
    ++shows;
    readRows();
    visible = true;
}

void NameList::hide() {
    lastCall = "Hide";
    visible = false;
}

const automation::ClassInfo& NameList::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<NameList>("NameList", [](auto& c) {
        c.objectProperty("Font", &NameList::font, &NameList::setFont);
        c.objectProperty("ObjectFont", &NameList::font, &NameList::setFont);
        c.property("ObjectWindow", &NameList::getObjectWindow, &NameList::setObjectWindow);
        c.property("NoKeyDownKeyUp", &NameList::getNoKeyDownKeyUp, &NameList::setNoKeyDownKeyUp);
        c.property("Data", &NameList::getData);
        c.method("EnterWindowProc", &NameList::enterWindowProc);
        c.method("GetSelLeftString", &NameList::getSelLeftString);
        c.method("Hide", &NameList::hide);
        c.method("LeaveWindowProc", &NameList::leaveWindowProc);
        c.method("OnKeyDown", &NameList::onKeyDown);
        c.method("OnKeyUp", &NameList::onKeyUp);
        c.method("Show", &NameList::show);
        c.method("ShowLocation", &NameList::showLocation);
        c.property("Visible", &NameList::getVisible);
        c.property("NotLocate", &NameList::getNotLocate, &NameList::setNotLocate);
        c.method("Detach1", &NameList::detach1);
    });
    return info;
}

// Weak references, so this record does not keep a popup alive once its owner has let it go.
std::vector<std::weak_ptr<NameList>>& made() {
    static std::vector<std::weak_ptr<NameList>> lists;
    return lists;
}

std::shared_ptr<NameList> newest() {
    // Runs from the back and skips popups that no longer exist.
    for (auto it = made().rbegin(); it != made().rend(); ++it)
        if (auto p = it->lock()) return p;
    return nullptr;
}

namespace {

// The subclasser: a message hook on the control of the window.
class SubClass : public automation::Object, public ui::MessageHook {
public:
    ~SubClass() override { unhookWindow(); }
    void hookWindow(int32_t hWnd) {
        // One window at a time: an earlier hook goes first, and an unknown handle leaves the
        // object unhooked.
        unhookWindow();
        if (ui::Control* c = ui::app().windowFromHandle(hWnd)) {
            hooked_ = hWnd;
            // The pointer aims at the MessageHook base but shares ownership of the whole object.
            // Held in self_, it keeps the object alive until unhookWindow drops it.
            self_ = std::shared_ptr<ui::MessageHook>(std::shared_ptr<automation::Object>(shared_from_this()), this);
            c->addMessageHook(self_);
        }
    }
    void unhookWindow() {
        if (hooked_) {
            // The control may be gone already; the handle and self_ are cleared either way.
            if (ui::Control* c = ui::app().windowFromHandle(hooked_)) c->removeMessageHook(self_);
        }
        hooked_ = 0;
        self_.reset();
    }
    void before(ui::WindowMessage& m, bool& run, int64_t& result) override {
        // The order is the one PopupList::forwardEnterWindowProc reads. The last two start as true
        // and 0, so without a handler the message runs on normally; a handler changes them in
        // place.
        Variant args[] = {Variant(m.hWnd),
                          Variant(static_cast<int32_t>(m.msg)),
                          Variant(static_cast<int32_t>(m.wParam)),
                          Variant(static_cast<int32_t>(m.lParam)),
                          Variant(true),
                          Variant(0)};
        events().raise("EnterWindowProc", args);
        run = args[4].toBool();
        result = args[5].toLong();
    }
    void after(const ui::WindowMessage& m) override {
        Variant args[] = {Variant(m.hWnd), Variant(static_cast<int32_t>(m.msg)),
                          Variant(static_cast<int32_t>(m.wParam)), Variant(static_cast<int32_t>(m.lParam))};
        events().raise("LeaveWindowProc", args);
    }
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info = automation::ClassInfo::build<SubClass>("SubClass", [](auto& c) {
            c.method("HookWindow", &SubClass::hookWindow);
            c.method("UnhookWindow", &SubClass::unhookWindow);
        });
        return info;
    }

private:
    int32_t hooked_ = 0;
    std::shared_ptr<ui::MessageHook> self_;
};

}  // namespace

void registerFakes() {
    auto& registry = automation::Registry::instance();
    registry.add("ZarNLLib2.NameList", [] {
        auto p = std::make_shared<NameList>(false);
        made().push_back(p);
        return p;
    });
    registry.add("ZarNLLib.NameList", [] {
        // True selects the build whose GetSelLeftString gives only the last word.
        auto p = std::make_shared<NameList>(true);
        made().push_back(p);
        return p;
    });
    registry.addClass<SubClass>("QelSubClassLib.SubClass");
}

}  // namespace fakepopup
