#pragma once
// What a control says when a person asks it for what it cannot do: a list
// given an item it lacks, a grid's cell that is not there, a box that is
// locked or out of use, a day outside the calendar's range. The words are
// the person's, in the language of the screen (through uiText), and name the
// control by the field it holds as the window shows it (Control::fieldName),
// never by its name in the program. The error keeps the runtime's number, so
// that a component that checks the number sees the error it expects.
//
//   if (i < 0) ui::refuseAction(*this, 5, ui::uiText("{}中没有“{}”这一项。", {ui::fieldText(*this), value}));
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Control;

// The field a message names: 【卡号】 (in English "卡号" in quotes).
std::string fieldText(const Control& control);
// Items a list offers, as a message lists them: “a”、“b”、“c” (the first
// twelve, then how many more).
std::string offeredItems(const std::vector<std::string>& items);

// Raises the automation error `number` from the control's class with `text`.
[[noreturn]] void refuseAction(const Control& control, int number, const std::string& text);

}  // namespace ui
