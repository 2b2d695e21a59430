#pragma once
// The list window of a NameList: a popup under the caret line of the edit
// window (and under the window itself) that shows up to eight rows of the row store, follows the typed
// text (prefix search by binary search on the key column, or the first row
// whose name contains the text), moves its selection with the keys and the
// mouse, and writes the accepted row into the edit window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZarNLLib2/Data.h"
#include "ZarNLLib2/Edition.h"
#include "ui/Types.h"

namespace ui {
class PopupWindow;
class StdFont;
}  // namespace ui
namespace QelSubClassLib {
class SubClass;
}

namespace ZARNLLIB_NAMESPACE {

class frmNameList {
public:
    frmNameList();
    ~frmNameList();

    // Settings handed over before ShowWindow.
    std::shared_ptr<Data> data;
    int32_t hWndEdit = 0;
    bool NoKeyDownKeyUp = false;
    std::shared_ptr<ui::StdFont> FontDisp;
    std::shared_ptr<ui::StdFont> FontObject;
    bool NotLocate = false;
    bool m_bLocate = false;
    bool SelChanged = false;
    // Raised when a row is accepted (ItemID, Number, Name).
    std::function<void(const std::string&, const std::string&, const std::string&)> onReturnName;

    void ShowWindow();
    int32_t EnterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc);
    void LeaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
    bool OnKeyDown(int16_t& keyCode, int16_t& shift);
    bool OnKeyUp(int16_t& keyCode, int16_t& shift);
    bool CheckText();
    void ReplaceText(int32_t selEnd, int32_t bCol);
    void ShowSel();
    void Draw();
    std::string GetLeftString(int32_t hWnd, bool includePoint);
    void CloseList();

    // State, for the owner and for tests.
    bool loaded() const { return window_ != nullptr; }
    int32_t hWnd() const;
    ui::PopupWindow* popup() const { return window_.get(); }
    int32_t topRow() const { return TopRow; }
    int32_t selRow() const { return SelRow; }
    int32_t scrollScale() const { return ScrollScale; }
    int32_t rowHeight() const { return RowHeight; }
    int32_t winWidth() const { return WinWidth; }
    int32_t winHeight() const { return WinHeight; }
    int32_t lookupStart() const { return LookupStart; }

private:
    void load();
    void InitLayout();
    void WindowSize();
    void GrowColumnWidths();
    void widenColumns(int32_t fromRow, int32_t toRow);
    void PlaceWindow();
    void LocateTypedText();
    void LocatePrefix(const std::string& text);
    int CompareKeyAt(const std::string& text, int32_t row);
    void LocateContaining(const std::string& text);
    void mouseStep(int button, int x, int y);
    void onMouseDown(int button, int x, int y);
    void onMouseUp();
    void onScroll(int value);
    void tick();
    void readEditPlace();
    std::string cellOrEmpty(int32_t row, int32_t col);

    std::shared_ptr<ui::PopupWindow> window_;
    std::shared_ptr<QelSubClassLib::SubClass> SubMe;
    int64_t timerWakeUp_ = 0;
    bool buttonHeld_ = false;

    int32_t TopRow = 1;
    int32_t SelRow = 0;
    int32_t RowHeight = 0;
    int32_t CharWidth = 0;
    std::vector<int32_t> ColWidths;  // index 1..Cols
    int32_t ListWidth = 0;
    int32_t WinWidth = 0;
    int32_t WinHeight = 0;
    bool scrollVisible_ = false;
    int32_t ScrollScale = 1;
    bool InDraw = false;
    bool LayoutDone = false;
    int32_t LookupStart = 0;
    std::string LastText;
    ui::Rect EditRect;
    ui::Point CaretPos;
    int32_t EditLineHeight = 0;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    int32_t selBefore_ = 0;
    int32_t selAfter_ = 0;
    int32_t selAtKeyDown_ = 0;
    int32_t selAtKeyUp_ = 0;
};

// Handles of the list windows loaded now (one set per user-interface thread).
bool isOpenList(int32_t hWnd);

}  // namespace ZARNLLIB_NAMESPACE
