/*
 * Looks up the control behind a window handle to read its text without outer spaces or to tell
 * whether it can be edited; an unknown handle gives an empty text or false.
 */
#include "GLNameListShared/EditWindow.h"

#include "ui/Application.h"
#include "ui/Control.h"

namespace glnamelist {

std::string trimmedWindowText(int32_t hWnd) {
    ui::Control* window = ui::app().windowFromHandle(hWnd);
    if (!window) return {};
    std::string text = window->windowText();
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

bool isEditable(int32_t hWnd) {
    ui::Control* window = ui::app().windowFromHandle(hWnd);
    if (!window || !window->enabled()) return false;
    // A control without a Locked member is editable as soon as it is enabled.
    return !(window->hasMember("Locked") && window->get("Locked").toBool());
}

}  // namespace glnamelist
