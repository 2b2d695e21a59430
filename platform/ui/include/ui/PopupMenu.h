#pragma once
// A pop-up menu (a menu that is no part of the menu bar, shown where the
// user clicked): its items are offered as a picker titled with the menu's
// caption, access-key marks ("&") dropped and separators ("-") left out. A
// script answers with the item's text or its number among those offered.
//
//     int chosen = ui::PopupMenu("popMenu", {"所有商品(&A)", "-", "已设置零售资料商品(&B)"});
//     // 2 for the third item; -1 when the menu was closed without a choice
#include <string>
#include <vector>

namespace ui {

// The index into `items` of the chosen item, -1 when none was chosen.
int PopupMenu(const std::string& caption, const std::vector<std::string>& items);

}  // namespace ui
