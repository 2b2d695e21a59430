#pragma once
// WM_GETDLGCODE: before the form turns Enter or Esc into a click of its
// Default or Cancel button, it asks the focused control (through its hooks)
// whether it wants the key itself; a drop-down list open over a box answers
// WantAllKeys, so Enter accepts its row and Esc closes it, and the form's
// buttons stay untouched. wParam is the key code.
#include <cstdint>

namespace ui::wm {
constexpr uint32_t GetDlgCode = 0x0087;
}  // namespace ui::wm

namespace ui::dlgc {
constexpr int64_t WantAllKeys = 0x0004;
}  // namespace ui::dlgc
