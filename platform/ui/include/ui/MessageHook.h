#pragma once
// Window messages of the headless controls, for code that watches an edit
// window the way a subclassing library does (popup name lists). Every key
// and focus change of a text box, input box or grid editor is dispatched as
// a message: hooks see it before the control's own procedure (and may skip
// that procedure) and again after it. Text typed through an input method
// arrives as character messages too (wParam the character's code point).
//
// Edit windows count positions and lengths in one unit, bytes of the ANSI
// code page (GBK: a Chinese character counts 2), as the byte-length text
// tools do: EM_GETSEL, EM_SETSEL, WM_GETTEXTLENGTH. EM_REPLACESEL takes its
// text as a `const std::string*` (UTF-8) in lParam.
#include <cstdint>

namespace ui {

namespace wm {
constexpr uint32_t SetFocus = 0x0007;
constexpr uint32_t KillFocus = 0x0008;
constexpr uint32_t SetText = 0x000C;
constexpr uint32_t GetText = 0x000D;
constexpr uint32_t GetTextLength = 0x000E;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t EmGetSel = 0x00B0;      // result: start | end << 16
constexpr uint32_t EmSetSel = 0x00B1;      // wParam start, lParam end
constexpr uint32_t EmReplaceSel = 0x00C2;  // lParam: const std::string*
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t CancelMode = 0x001F;     // a popup: the mouse was pressed outside it
constexpr uint32_t MouseActivate = 0x0021;  // result 3: do not activate
constexpr uint32_t MouseMove = 0x0200;      // wParam buttons (1 left, 2 right), lParam x | y << 16
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr int64_t MaNoActivate = 3;
// lParam of a mouse message from client coordinates (each 16 bits, signed).
constexpr int64_t mousePoint(int x, int y) { return (x & 0xFFFF) | (static_cast<int64_t>(y & 0xFFFF) << 16); }
constexpr int mouseX(int64_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
constexpr int mouseY(int64_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }
}  // namespace wm

struct WindowMessage {
    int32_t hWnd = 0;
    uint32_t msg = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;  // for key messages: the shift state (1 Shift, 2 Ctrl, 4 Alt)
};

class MessageHook {
public:
    virtual ~MessageHook() = default;
    // Before the control's own procedure; clearing `runOwnProcedure` skips it
    // and makes `result` the message's result.
    virtual void before(WindowMessage& message, bool& runOwnProcedure, int64_t& result) {}
    // After the control's own procedure (also when it was skipped).
    virtual void after(const WindowMessage& message) {}
};

}  // namespace ui
