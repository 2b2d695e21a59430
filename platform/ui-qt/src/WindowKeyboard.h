#pragma once
// The keyboard of a form's or a dialog's window, as the window system gives
// it: whether the window has it, and the request that it gets it, made for
// the window itself. (Qt takes a modal window whose owner has the keyboard
// for active already, and does not ask; and on an X server without a window
// manager its own request, made at the time of the last event it saw, went
// unanswered where another of the program's windows had just been given
// the keyboard: the window asks the server directly, at the server's time.)
class QWidget;

namespace uiqt {

bool hasKeyboard(const QWidget& window);
void takeKeyboard(QWidget& window);

}  // namespace uiqt
