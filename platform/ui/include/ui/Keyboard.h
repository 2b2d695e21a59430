#pragma once
// Key strokes and the SendKeys notation ("{TAB}", "{HOME}+{END}", "^{TAB}",
// "{F7}", "abc", "{BS 3}", "~" for Enter; + Shift, ^ Ctrl, % Alt; a group in
// parentheses takes the shift of its prefix).
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct KeyStroke {
    int keyCode = 0;    // the KeyDown code
    int shift = 0;      // 1 Shift, 2 Ctrl, 4 Alt
    int character = 0;  // the KeyPress character (0: the key makes none)
    std::string text;   // a character outside ASCII, typed as is (no key events)
};

// Error 5 with a description for notation it cannot read.
std::vector<KeyStroke> parseSendKeys(std::string_view keys);
// Strokes that type a text: letters and digits with their key codes,
// characters outside ASCII as `text` strokes.
std::vector<KeyStroke> strokesForText(std::string_view text);
// The key's name in the notation ("{F7}", "^{TAB}", "a").
std::string describeStroke(const KeyStroke& k);

// SendKeys: queues the strokes for the focused control; with `wait` they are
// processed before the call returns, otherwise when the current event is done
// (or at the next DoEvents).
void SendKeys(std::string_view keys, bool wait = false);

}  // namespace ui
