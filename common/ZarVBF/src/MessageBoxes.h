#pragma once
// XWF's message boxes, titled "信息提示" in the user's language and shown
// through the dialog host.
#include <string_view>

namespace ZarVBF {

// Beeps, then shows the text with the information icon and OK.
void alert(std::string_view msg);
// The text with the question icon, Yes and No; No is the default button
// unless `defaultYes`. True when the user answers Yes.
bool confirm(std::string_view msg, bool defaultYes = false);

}  // namespace ZarVBF
