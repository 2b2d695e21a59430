#pragma once
// The clipboard of the person at the screen: what Ctrl+C, Ctrl+X (and
// Ctrl+Insert, Shift+Delete) put there and Ctrl+V (Shift+Insert) pastes
// into a box (Control::userCopy, userCut, userPaste). Headless it is a text
// held by the process; a front end on a window system puts its own in its
// place (the X server's clipboard), so that text goes to and comes from the
// person's other programs.
//
//   ui::clipboard().setText("8800000001");   // as another program copies
//   std::string t = ui::clipboard().text();
//
// Only text: what another program offers in no text form reads as empty.
#include <functional>
#include <string>

namespace ui {

class Clipboard {
public:
    static Clipboard& instance();

    std::string text() const;
    void setText(const std::string& text);

    // The window system's clipboard in place of the process's own (both
    // empty: the process's own again).
    void setBackend(std::function<std::string()> read, std::function<void(const std::string&)> write);
    // The process's own text is forgotten (the runtime's reset); a window
    // system's clipboard is the person's and stays as it is.
    void forgetOwnText() { own_.clear(); }

private:
    std::string own_;
    std::function<std::string()> read_;
    std::function<void(const std::string&)> write_;
};

inline Clipboard& clipboard() { return Clipboard::instance(); }

}  // namespace ui
