#pragma once
// The edit menu that a box, a grid and a list offer on a right-click (and
// on the menu key), as desktop programs do: 剪切, 复制, 粘贴, 删除, 全选,
// each greyed where the control cannot do it now (Control::editMenu). An
// item does what its key does: Ctrl+X, Ctrl+C, Ctrl+V, Delete over the
// selection, Ctrl+A (Control::userEditCommand). A script chooses an item by
// the text shown in the user's language, or by its English name.
//
//   for (const ui::EditMenuItem& item : box.editMenu()) ...   // item.caption "复制(&C)", item.enabled
//   box.userEditCommand(ui::EditCommand::Copy);
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class EditCommand { Cut, Copy, Paste, Delete, SelectAll, CopyCell };

struct EditMenuItem {
    EditCommand command;
    std::string caption;  // with its access key marked by "&"
    bool enabled;
};

// Every command of a box's menu, in the menu's order; a list's menu has
// 复制单元格 after them, which copies the one cell the menu was opened on
// (Control::cellToCopy).
inline constexpr EditCommand kEditCommands[] = {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste,
                                                EditCommand::Delete, EditCommand::SelectAll};

// The caption in `language` ("chs", "cht" or "en"), access key marked;
// editCommandText without the mark ("复制").
std::string editCommandCaption(EditCommand command, const std::string& language);
std::string editCommandText(EditCommand command, const std::string& language);
// The command a text names: its text in any of the languages, with or
// without the access key, or its English name in any case ("copy").
std::optional<EditCommand> editCommandNamed(std::string_view text);

}  // namespace ui
