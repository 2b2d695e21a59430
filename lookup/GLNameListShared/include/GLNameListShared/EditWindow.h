#pragma once
// The edit window a name list serves, by its handle.
#include <cstdint>
#include <string>

namespace glnamelist {

// The window's whole text without leading and trailing blanks ("" for a
// handle that names no window).
std::string trimmedWindowText(int32_t hWnd);

// False when the window is gone, disabled or read-only (a locked box).
bool isEditable(int32_t hWnd);

}  // namespace glnamelist
