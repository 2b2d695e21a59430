#pragma once
// Window messages of the headless controls, for code that watches an edit
// window the way a subclassing library does (popup name lists). Every key
// and focus change of a text box, input box or grid editor is dispatched as
// a message: hooks see it before the control's own procedure (and may skip
// that procedure) and again after it.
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
constexpr uint32_t EmGetSel = 0x00B0;  // result: start | end << 16
constexpr uint32_t EmSetSel = 0x00B1;  // wParam start, lParam end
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
