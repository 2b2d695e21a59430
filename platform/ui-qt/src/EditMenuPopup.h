#pragma once
// The edit menu of a box, a grid or a list, as a desktop's right-click menu
// (剪切, 复制, 粘贴, 删除, 全选): built from the control's own menu
// (ui::Control::editMenu), its greyed items greyed, and an item chosen goes
// into the forms as the script's `menu` does (userEditCommand), so the
// screen's menu and the driver's are one. It does not wait for the choice:
// the runtime's loop goes on while it is open, and it goes when it closes.
#include <QPoint>

class QWidget;

namespace ui {
class Control;
}

namespace uiqt {

// Shows the menu of `control` at `at` (the screen's pixels) over `widget`'s
// window; nothing where the control offers no menu.
void showEditMenu(ui::Control& control, QWidget& widget, QPoint at);

// Where a menu asked for by the keys opens over `widget`: under the current
// row of a list or grid, else under the top left of the widget.
QPoint keyboardMenuPlace(QWidget& widget);

}  // namespace uiqt
