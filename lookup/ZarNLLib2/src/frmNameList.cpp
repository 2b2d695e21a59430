/*
 * Shows a popup list under an edit window, follows what is typed there and writes the chosen row
 * back into it. ShowWindow creates, measures and places the popup, then searches for the typed
 * text. After that EnterWindowProc sees each message before the edit window does and may swallow
 * it, and LeaveWindowProc sees it afterwards and compares text and selection. Changes of row end
 * in ShowSel and Draw, while a choice or a lost context ends in CloseList. LookupStart, a byte
 * offset in the edit text, marks where the typed name begins for searching, checking and
 * replacing.
 */
#include "frmNameList.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "FUNS.h"
#include "QelSubClassLib/SubClass.h"
#include "sqldb/Text.h"
#include "ui/Application.h"
#include "ui/DialogCodes.h"
#include "ui/MessageHook.h"
#include "ui/PopupWindow.h"
#include "ui/Screen.h"
#include "ui/TextMetrics.h"
#include "ui/TextUnits.h"
#include "ui/WindowGeometry.h"
#include "vb/Clock.h"

namespace ZARNLLIB_NAMESPACE {

using automation::Variant;
using namespace FUNS;

namespace {

// The literals 7, 8 and 9 in the layout, drawing and paging code below follow from this value, so
// a change here has to be matched there.
constexpr int32_t PageRows = 8;
constexpr int32_t PictureColumn = 18;  // the pixels left of the texts hold the row pictures
constexpr double TimerSeconds = 0.1;

// Handles of the popups now open on this thread; a list opened on another thread is not found
// here.
std::unordered_set<int32_t>& openLists() {
    thread_local std::unordered_set<int32_t> lists;
    return lists;
}

bool isKeyMessage(int32_t msg) { return msg >= 256 && msg <= 264; }
bool isButtonDown(int32_t msg) {
    return msg == static_cast<int32_t>(ui::wm::LButtonDown) || msg == static_cast<int32_t>(ui::wm::RButtonDown);
}

std::string trimSpaces(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// The typed name: the text up to its first character that ends a name.
std::string cutAtNameEnd(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos + ui::byteOffsetOfChar(std::string_view(text).substr(pos), 1);
        unsigned char c = static_cast<unsigned char>(text[pos]);
        // A character of several bytes gets the code 256, which IsNameChar accepts, so only ASCII
        // characters can end the name.
        int32_t code = c < 0x80 ? c : 256;
        if (!IsNameChar(code, false)) return text.substr(0, pos);
        pos = next;
    }
    return text;
}

// Only ASCII letters are folded. An empty needle is found everywhere, so the caller rules it out
// first.
bool containsText(const std::string& haystack, const std::string& needle) {
    return sqldb::toLowerAscii(haystack).find(sqldb::toLowerAscii(needle)) != std::string::npos;
}

// Under the default rounding mode ties go to the even number: 12.5 becomes 12 and 13.5 becomes 14.
int32_t roundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

bool isOpenList(int32_t hWnd) { return hWnd != 0 && openLists().count(hWnd) > 0; }

frmNameList::frmNameList() = default;

frmNameList::~frmNameList() { CloseList(); }

int32_t frmNameList::hWnd() const { return window_ ? window_->hWnd() : 0; }

void frmNameList::load() {
    if (window_) return;
    window_ = std::make_shared<ui::PopupWindow>();
    window_->setBackColor(ui::vbWindowBackground);
    openLists().insert(window_->hWnd());
    // Clicks on the list never take the focus from the edit window; a
    // press outside it closes it.
    SubMe = std::make_shared<QelSubClassLib::SubClass>();
    SubMe->events().connect("EnterWindowProc", [this](std::span<Variant> a) {
        // a[4] = false keeps the popup's own handling from running, and a[5] is the answer given
        // in its place.
        if (a[1].toLong() == static_cast<int32_t>(ui::wm::MouseActivate)) {
            a[5] = Variant(static_cast<int32_t>(ui::wm::MaNoActivate));
            a[4] = Variant(false);
        }
        if (a[1].toLong() == static_cast<int32_t>(ui::wm::CancelMode)) CloseList();
    });
    SubMe->hookWindow(window_->hWnd());
    window_->on("MouseDown", [this](std::span<Variant> a) {
        onMouseDown(a[0].toLong(), static_cast<int>(std::lround(a[2].toDouble())),
                    static_cast<int>(std::lround(a[3].toDouble())));
    });
    window_->on("MouseMove", [this](std::span<Variant> a) {
        mouseStep(a[0].toLong(), static_cast<int>(std::lround(a[2].toDouble())),
                  static_cast<int>(std::lround(a[3].toDouble())));
    });
    window_->on("MouseUp", [this](std::span<Variant>) { onMouseUp(); });
    window_->on("DblClick", [this](std::span<Variant>) {
        // No row is selected, so there is nothing to insert and the list stays open.
        if (SelRow == 0) return;
        if constexpr (kEdition == Edition::Older) ReplaceText(-1, 1);
        else ReplaceText(-1, -1);
    });
    window_->on("Scroll", [this](std::span<Variant> a) { onScroll(a[0].toLong()); });
    if constexpr (kEdition == Edition::Older) window_->setBackColor(ui::vbWhite);
}

// Can be called at any time, as a closed list returns at once. The timer is stopped and the hook
// removed before the window goes, because their callbacks hold a bare pointer to this form.
// Clearing LayoutDone makes the next ShowWindow measure again.
void frmNameList::CloseList() {
    if (!window_) return;
    auto keep = window_;
    onMouseUp();
    if (SubMe) SubMe->unhookWindow();
    SubMe.reset();
    openLists().erase(keep->hWnd());
    keep->hide();
    window_.reset();
    LayoutDone = false;
}

void frmNameList::ShowWindow() {
    load();
    if (!FontObject) FontObject = FontDisp;
    if (FontObject) window_->setFontObject(FontObject);
    // Measured with the edit window's font, because PlaceWindow uses this height to get below the
    // line being typed. The list's own font must be set after this and before InitLayout, which
    // measures the rows.
    EditLineHeight = ui::drawingTextExtent(&window_->font(), "X").height + 2;
    if (FontDisp) window_->setFontObject(FontDisp);
    InitLayout();
    readEditPlace();
    PlaceWindow();
    // One edition takes the name to start at the caret, the other at the beginning of the text.
    if constexpr (kEdition == Edition::Older) LookupStart = GetSelStart(hWndEdit);
    else LookupStart = 0;
    TopRow = 1;
    LocateTypedText();
}

// Without an edit window the last known place is kept.
void frmNameList::readEditPlace() {
    ui::Control* edit = ui::app().windowFromHandle(hWndEdit);
    if (!edit) return;
    EditRect = ui::windowRect(*edit);
    CaretPos = edit->caretPosition();
}

void frmNameList::InitLayout() {
    if (LayoutDone) return;
    LayoutDone = true;
    const int32_t cols = std::max(data->cols(), 0);
    ColWidths.assign(static_cast<size_t>(cols + 1), 0);
    // Each column starts from an equal share of 100 pixels, 33 for each of 3 columns, and grows
    // from there. Index 0 stays 0 because column 0 is not drawn. With no columns the loop does not
    // run, so there is no division by zero.
    for (int32_t c = 1; c <= cols; ++c) ColWidths[static_cast<size_t>(c)] = roundHalfEven(100.0 / cols);
    // Measured with the font the list is drawn with, so that its rows fit their texts.
    ui::TextExtent x = ui::drawingTextExtent(&window_->font(), "X");
    CharWidth = x.width;
    RowHeight = x.height + 2;
    widenColumns(1, PageRows);
    WindowSize();
    if (data->rows() < 9) TopRow = 1;
    if (SelRow > data->rows()) SelRow = 0;
    // Brings the selected row into the eight shown: row 12 with TopRow 1 gives TopRow 5. SelRow 0
    // sets TopRow to 0 here, which the last line turns into 1.
    if (SelRow < TopRow) TopRow = SelRow;
    else if (SelRow > TopRow + 7) TopRow = SelRow - 7;
    if (TopRow == 0) TopRow = 1;
}

// Widths only grow, so the list does not shrink while it is scrolled. Reading the texts can raise
// DataRequest, which is why the callers pass just the rows about to be shown instead of the whole
// data. The row and column counts are read again on each pass, as a handler may change them.
void frmNameList::widenColumns(int32_t fromRow, int32_t toRow) {
    const int32_t cols = static_cast<int32_t>(ColWidths.size()) - 1;
    for (int32_t r = fromRow; r <= toRow && r <= data->rows(); ++r) {
        for (int32_t c = 1; c <= cols && c <= data->cols(); ++c) {
            std::string t = data->text(r, c);
            // One character of margin is added: 4 bytes at a CharWidth of 8 give 40 pixels.
            int32_t w = (ByteLen(t) + 1) * CharWidth;
            // Takes off one pixel per double-byte character: three of them are 6 bytes, so 56
            // pixels become 53.
            if constexpr (kEdition == Edition::Older) w += static_cast<int32_t>(ui::charCount(t)) - ByteLen(t);
            auto& width = ColWidths[static_cast<size_t>(c)];
            if (width < w) width = w;
        }
    }
}

void frmNameList::WindowSize() {
    int32_t sum = 0;
    for (size_t c = 1; c < ColWidths.size(); ++c) sum += ColWidths[c];
    // Eight rows fit without scrolling; the bar appears from the ninth on and widens the window.
    scrollVisible_ = data->rows() >= 9;
    WinWidth =
        sum + ui::PopupWindow::BorderWidth + PictureColumn + (scrollVisible_ ? ui::PopupWindow::ScrollBarWidth : 0);
    ListWidth = sum + PictureColumn;
    WinHeight = std::min(data->rows(), PageRows) * RowHeight + ui::PopupWindow::BorderHeight;
}

void frmNameList::GrowColumnWidths() {
    // The upper bound is inclusive, so nine rows are measured, one more than is drawn.
    widenColumns(TopRow, TopRow + PageRows);
    WindowSize();
}

void frmNameList::PlaceWindow() {
    if (!window_) return;
    const int32_t screenW = ui::screen()->pixelsWide(), screenH = ui::screen()->pixelsHigh();
    int32_t x = EditRect.left;
    if constexpr (kEdition == Edition::Older) x += CaretPos.x;
    // Shifts the list left to end at the screen edge: x = 900 with a width of 200 on 1024 pixels
    // becomes 824.
    if (x + WinWidth > screenW) x = screenW - WinWidth;
    // Under the caret's line, and never over the box's own text: a box
    // drawn taller than its line (its text in the middle) has the list
    // under its bottom edge.
    int32_t y = std::max(EditRect.top + CaretPos.y + EditLineHeight, EditRect.bottom);
    // With no room below, the list goes above the caret's line, its bottom edge on the line's top.
    if (y + WinHeight > screenH) y = EditRect.top + CaretPos.y - WinHeight;
    window_->place(x, y, WinWidth, WinHeight);
}

// Searches for the text now in the edit window and redraws. Searching for contained text uses the
// whole trimmed text; otherwise only the name from LookupStart on counts. If nothing follows
// LookupStart, the selection is left as it was.
void frmNameList::LocateTypedText() {
    std::string text = trimSpaces(ReadEditText(hWndEdit));
    LastText = text;
    if (m_bLocate) {
        LookupStart = 0;
        LocateContaining(text);
    } else if (LookupStart < ByteLen(text)) {
        // ByteMid counts from 1 and LookupStart from 0, hence the + 1.
        std::string name = cutAtNameEnd(ByteMid(text, LookupStart + 1));
        if constexpr (kEdition == Edition::Older) name = ByteLeft(text, LookupStart) + name;
        LocatePrefix(name);
    }
    ShowSel();
}

// Binary search for the first key not below the text; it relies on the rows being sorted by the
// bound column in compareText order. The row is taken only if its key begins with the text;
// otherwise row 1 stays selected, or none with NotLocate. Keys AB, AD, B1, B2 and the text A: row
// 2 is tried first, but AB before it is not below A, so row 1 follows and matches.
void frmNameList::LocatePrefix(const std::string& text) {
    SelRow = (data->rows() > 0 && !NotLocate) ? 1 : 0;
    if (text.empty()) return;
    // lo and hi lie just outside the rows still in question, so the search ends when the midpoint
    // meets either of them.
    int32_t lo = 0, hi = data->rows() + 1, mid = hi / 2;
    const size_t textChars = ui::charCount(text);
    while (true) {
        int r = CompareKeyAt(text, mid);
        if (r == 0) {
            std::string key = data->text(mid, data->boundCol());
            if (ui::charCount(key) >= textChars && sqldb::compareText(ui::charSubstr(key, 0, textChars), text) == 0)
                TopRow = SelRow = mid;
            return;
        }
        if (r == 1) lo = mid;
        else hi = mid;
        int32_t next = (lo + hi) / 2;
        if (next == lo || next == hi) return;
        mid = next;
    }
}

// Returns 1 when the text sorts after this row's key, -1 when it sorts at or before the previous
// key, and 0 when it falls between them or equals this key. Row 1 has an empty text as its
// predecessor. Among equal keys the search may stop at any one of them.
int frmNameList::CompareKeyAt(const std::string& text, int32_t row) {
    std::string key = data->text(row, data->boundCol());
    int c = sqldb::compareText(text, key);
    if (c == 0) return 0;
    if (c > 0) return 1;
    std::string prev = row == 1 ? std::string() : data->text(row - 1, data->boundCol());
    return sqldb::compareText(text, prev) <= 0 ? -1 : 0;
}

void frmNameList::LocateContaining(const std::string& text) {
    // Searches column 2, or the last column when there are fewer.
    const int32_t col = data->cols() <= 1 ? data->cols() : 2;
    if (!text.empty()) {
        // A plain scan from the top, since a match inside a text does not follow the sort order.
        for (int32_t r = 1; r <= data->rows(); ++r) {
            if (containsText(data->text(r, col), text)) {
                TopRow = SelRow = r;
                return;
            }
        }
    }
    TopRow = 1;
    SelRow = 0;
}

void frmNameList::ShowSel() {
    if (SelRow >= 1 && SelRow <= data->rows()) {
        if (SelRow < TopRow) TopRow = SelRow;
        // Scrolls just far enough: row 9 with TopRow 1 gives TopRow 2, so rows 2 to 9 show.
        if (SelRow >= TopRow + PageRows) TopRow = SelRow - 7;
    }
    if (TopRow == 0) TopRow = 1;
    Draw();
}

void frmNameList::Draw() {
    if (!window_) return;
    // While set, onScroll ignores events, so placing the scroll bar cannot start another Draw. The
    // guard object clears the flag on every way out, also when reading the data throws.
    InDraw = true;
    struct DrawDone {
        bool& flag;
        ~DrawDone() { flag = false; }
    } done{InDraw};
    const int32_t rows = data->rows();
    // Keeps the last page full: TopRow 18 of 20 rows becomes 13. With fewer than eight rows this
    // falls below 1 and the next line corrects it. Done before the columns are measured, which
    // starts at TopRow.
    if (TopRow + 7 > rows) TopRow = rows - 7;
    if (TopRow < 1) TopRow = 1;
    GrowColumnWidths();
    PlaceWindow();
    ui::PopupWindow::View view;
    view.firstRow = TopRow;
    view.totalRows = rows;
    view.rowHeight = RowHeight;
    view.scroll.visible = scrollVisible_;
    if (scrollVisible_) {
        view.scroll.min = 0;
        if (rows < 32768) {
            ScrollScale = 1;
            view.scroll.max = rows - 8;
            view.scroll.largeChange = 8;
            view.scroll.value = TopRow - 1;
        } else {
            // Scales the rows down so that the bar's values fit 16 bits. 100000 rows give a scale
            // of 100000 / 32767 + 1 = 4, a maximum of 24999 and a page step of 2.
            ScrollScale = rows / 32767 + 1;
            view.scroll.max = (rows - 8) / ScrollScale + 1;
            view.scroll.largeChange = std::max(8 / ScrollScale, 1);
            view.scroll.value = (TopRow - 1) / ScrollScale;
        }
    }
    for (int32_t i = TopRow; i <= TopRow + 7 && i <= rows; ++i) {
        std::vector<std::string> cells;
        for (int32_t c = 1; c <= data->cols(); ++c) cells.push_back(data->text(i, c));
        // The view counts its rows from 0, so the index is taken before the row is added.
        if (i == SelRow) view.selected = static_cast<int>(view.rows.size());
        view.rows.push_back(std::move(cells));
    }
    // Tested again because reading the texts can raise DataRequest, and its handler may have
    // closed the list.
    if (window_) {
        if constexpr (kEdition == Edition::Newer) window_->setBackColor(data->backColor());
        window_->setView(std::move(view));
    }
}

void frmNameList::onScroll(int value) {
    if (InDraw) return;
    // Undoes the scaling done in Draw: with a scale of 1, value 10 puts row 11 on top.
    TopRow = std::clamp((value + 1) * ScrollScale, 1, std::max(data->rows(), 1));
    Draw();
}

int32_t frmNameList::EnterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc) {
    if (hWnd != hWndEdit) return 0;
    // Taken before the edit window handles the message, so that LeaveWindowProc can tell whether
    // the caret moved.
    if (WindowExists(hWndEdit) && ((isKeyMessage(msg) && !NoKeyDownKeyUp) || isButtonDown(msg)))
        selBefore_ = GetSelStart(hWndEdit);
    execProc = true;
    switch (msg) {
        case 2:
        case 8:
        case 16:
        case 18: CloseList(); break;
        case static_cast<int32_t>(ui::wm::GetDlgCode):
            // While shown, Enter and Esc are the list's, not the form's buttons'.
            execProc = false;
            return static_cast<int32_t>(ui::dlgc::WantAllKeys);
        case 256:
            if (!NoKeyDownKeyUp) {
                int16_t keyCode = static_cast<int16_t>(wParam & 0xFFFF);
                int16_t shift = KeyShiftState(lParam);
                // A key the list used is kept from the edit window; Down would otherwise move the
                // caret as well.
                execProc = !OnKeyDown(keyCode, shift);
            }
            break;
        case 258: {
            int32_t c = wParam & 0xFFFF;
            // Esc closes the list without choosing and goes no further. A character that ends a
            // name takes the selected row, and as execProc stays true it is then typed behind the
            // inserted text.
            if (c == 27) {
                CloseList();
                execProc = false;
            } else if (!IsNameChar(c, false)) {
                ReplaceText(-1, data->boundCol2() < 0 ? -1 : data->boundCol2());
            }
            break;
        }
        default: break;
    }
    return 0;
}

void frmNameList::LeaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    SelChanged = false;
    if (hWnd != hWndEdit) return;
    const bool watched = (isKeyMessage(msg) && !NoKeyDownKeyUp) || isButtonDown(msg);
    // True means that CheckText has closed the list, so there is nothing left to place or compare.
    if (watched && CheckText()) return;
    if (!WindowExists(hWndEdit)) {
        CloseList();
        return;
    }
    // The edit window may have moved while handling the message, so the list follows it.
    if (ui::Control* edit = ui::app().windowFromHandle(hWndEdit)) EditRect = ui::windowRect(*edit);
    PlaceWindow();
    if (watched) {
        selAfter_ = GetSelStart(hWndEdit);
        SelChanged = selAfter_ != selBefore_;
    }
}

// Decides whether the list still fits what is being typed; returns true if it closed it. The caret
// must not lie before LookupStart, and every byte from there to the caret must belong to a name. A
// text that differs by more than case starts a new search.
bool frmNameList::CheckText() {
    int32_t s = GetSelStart(hWndEdit);
    if (s >= LookupStart) {
        std::string remembered = LastText;
        LastText = ReadEditText(hWndEdit);
        bool allName = true;
        for (int32_t i = LookupStart + 1; i <= s; ++i) {
            if (!IsNameChar(ByteCodeAt(LastText, i), false)) {
                allName = false;
                break;
            }
        }
        if (allName) {
            if (!sqldb::equalsIgnoreCase(LastText, remembered)) LocateTypedText();
            return false;
        }
    }
    CloseList();
    return true;
}

bool frmNameList::OnKeyDown(int16_t& keyCode, int16_t& shift) {
    // Any key held with Shift, Ctrl or Alt is left to the edit window.
    if (shift != 0) return false;
    const int32_t rows = data->rows();
    bool used = false;
    switch (keyCode) {
        case 38:  // Up
            if (SelRow == 0 || SelRow > rows) SelRow = std::min(TopRow + 8, rows);
            else if (SelRow > 1) --SelRow;
            used = true;
            break;
        case 40:  // Down
            if (SelRow == 0 || SelRow > rows) SelRow = TopRow;
            else if (SelRow < rows) ++SelRow;
            used = true;
            break;
        case 33:
            // May fall below 1; the check after the switch then selects row 1.
            SelRow -= 8;
            used = true;
            break;  // Page Up
        case 34:
            SelRow = std::min(SelRow + 8, rows);
            used = true;
            break;  // Page Down
        // Enter takes the row but leaves used false, so the key still goes on to the edit window.
        case 13:    // Enter
            if constexpr (kEdition == Edition::Older) {
                LookupStart = 0;
                ReplaceText(-1, 1);
            } else {
                ReplaceText(-1, data->boundCol2() < 0 ? -1 : data->boundCol2());
            }
            break;
        default: break;
    }
    if (used) {
        if (SelRow > rows || SelRow < 1) SelRow = 1;
        ShowSel();
        // Tells a host that passed its own key code by reference that the key is spent.
        keyCode = 0;
    }
    // Kept for keys the list did not use too, as OnKeyUp compares against it.
    selAtKeyDown_ = GetSelStart(hWndEdit);
    return used;
}

bool frmNameList::OnKeyUp(int16_t& keyCode, int16_t& shift) {
    SelChanged = false;
    if (shift != 0) return false;
    CheckText();
    selAtKeyUp_ = GetSelStart(hWndEdit);
    SelChanged = selAtKeyUp_ != selAtKeyDown_;
    // Releasing a key is not consumed, whatever CheckText did.
    return false;
}

std::string frmNameList::cellOrEmpty(int32_t row, int32_t col) {
    // A narrow list reports its missing columns as empty texts.
    if (col < 0 || col > data->cols()) return {};
    return data->text(row, col);
}

// Writes a cell of the selected row over the typed name, reports the row through onReturnName and
// closes the list. A selEnd below 0 means to find the name's end here, and a bCol of -1 stands for
// the bound column. Without a valid selection it only closes the list.
void frmNameList::ReplaceText(int32_t selEnd, int32_t bCol) {
    if constexpr (kEdition == Edition::Older) LookupStart = 0;
    const int32_t col = m_bLocate ? 1 : (bCol == -1 ? data->boundCol() : bCol);
    if (SelRow > 0 && SelRow <= data->rows()) {
        LastText = ReadEditText(hWndEdit);
        if (selEnd < 0) {
            const int32_t length = ByteLen(LastText);
            selEnd = length;
            for (int32_t i = LookupStart + 1; i <= length; ++i) {
                if (!IsNameChar(ByteCodeAt(LastText, i), false)) {
                    // Positions count from 1, so i - 1 is the number of bytes before the ending
                    // character: with a comma that ends the name, "ab,cd" gives 2 and ",cd" stays.
                    selEnd = i - 1;
                    break;
                }
            }
        }
        // The cells are read before the edit window gets its messages, so nothing those set off
        // can change what is inserted or reported.
        std::string inserted = cellOrEmpty(SelRow, col);
        std::string id, number, name;
        if constexpr (kEdition == Edition::Older) {
            id = cellOrEmpty(SelRow, col - 1);
            number = cellOrEmpty(SelRow, col);
            name = cellOrEmpty(SelRow, col + 1);
        } else {
            id = cellOrEmpty(SelRow, 0);
            number = cellOrEmpty(SelRow, 1);
            name = cellOrEmpty(SelRow, 2);
        }
        if (ui::Control* edit = ui::app().windowFromHandle(hWndEdit)) {
            auto keepEdit = edit->shared_from_this();
            int32_t currentEnd = 0;
            GetSelStart(hWndEdit, &currentEnd);
            // A selection reaching beyond the name is replaced along with it.
            edit->dispatchMessage({hWndEdit, ui::wm::EmSetSel, LookupStart, std::max(selEnd, currentEnd)});
            // The text travels as a pointer, so inserted has to live until the message returns.
            edit->dispatchMessage({hWndEdit, ui::wm::EmReplaceSel, 0, reinterpret_cast<int64_t>(&inserted)});
            // Counted in bytes of the ANSI code page, as the selection is: two double-byte
            // characters move the caret by 4.
            int64_t caret = LookupStart + ByteLen(inserted);
            edit->dispatchMessage({hWndEdit, ui::wm::EmSetSel, caret, caret});
        }
        if (onReturnName) onReturnName(id, number, name);
    }
    CloseList();
}

void frmNameList::mouseStep(int button, int x, int y) {
    // Remembered even with no button down, because tick repeats the step from the last position.
    MouseX = x;
    MouseY = y;
    if (button == 0 || !window_) return;
    int32_t row = RowHeight > 0 ? y / RowHeight : 0;  // truncates toward zero
    // Row 8 is the one just below the visible page and row -1 the one just above it, so a far
    // pointer still scrolls by one row a step. At a RowHeight of 16, y = 200 gives 12, cut to 8.
    if (row > PageRows) row = PageRows;
    if (row < 0) row = -1;
    if (TopRow + row >= 1 && TopRow + row <= data->rows()) {
        SelRow = TopRow + row;
        ShowSel();
    }
}

void frmNameList::onMouseDown(int button, int x, int y) {
    mouseStep(button, x, y);
    // A second button pressed while one is held must not start a second timer.
    if (buttonHeld_ || !window_) return;
    buttonHeld_ = true;
    timerWakeUp_ = vb::Clock::instance().scheduleAfter(TimerSeconds, [this] { tick(); });
}

void frmNameList::onMouseUp() {
    buttonHeld_ = false;
    if (timerWakeUp_) vb::Clock::instance().cancel(timerWakeUp_);
    timerWakeUp_ = 0;
}

void frmNameList::tick() {
    // This wake-up is used up, so its number is cleared before anything could cancel it.
    timerWakeUp_ = 0;
    if (!buttonHeld_ || !window_) return;
    // Scheduled before the step, so that a CloseList during the step cancels it too.
    timerWakeUp_ = vb::Clock::instance().scheduleAfter(TimerSeconds, [this] { tick(); });
    // Holding the button outside the list scrolls it on, about ten rows a second, with no mouse
    // movement needed.
    if (MouseY < 0 || MouseY > WinHeight) {
        ui::app().userAction([&] { mouseStep(ui::vbLeftButton, MouseX, MouseY); });
    }
}

// Gives the name characters that end at the caret: in the edition where a space ends a name, "foo
// bar" with the caret at 7 gives "bar".
std::string frmNameList::GetLeftString(int32_t hWnd, bool includePoint) {
    std::string text = ByteLeft(ReadWindowText(hWnd), GetSelStart(hWnd));
    size_t pos = text.size();
    // Back over the name characters before the caret.
    while (pos > 0) {
        size_t start = pos - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        unsigned char c = static_cast<unsigned char>(text[start]);
        if (!IsNameChar(c < 0x80 ? c : 256, false)) break;
        pos = start;
    }
    return text.substr(pos);
}

}  // namespace ZARNLLIB_NAMESPACE
