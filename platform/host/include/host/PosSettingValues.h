#pragma once
// What the point-of-sale settings (t_SystemProfile, category 'POS') hold,
// beyond the text their column takes: a shift's start or end is a time of
// day and the day it falls on, "HH:mm:ss" followed by 1 or 2 ("08:00:001",
// "02:00:002" the next day); a switch (shift_ctrl, shift_date) is 1 on or 0
// off. The shift window reads and writes the shifts by these rules, and the
// retail settings window refuses a value that breaks them, so that no window
// stores a value another cannot show.
//
//   host::isShiftTime("20:00:001")                                 // true
//   host::posSettingRefusal("pos_m_starttime", "abc", "早班开始时间")
//   // 【早班开始时间】“abc”不是有效的班次时间：要写成 时:分:秒 加上第几天（1 或 2），如 08:00:001。
//   host::posSettingRefusal("shift_ctrl", "2", "是否进行班次管理")
//   // 【是否进行班次管理】“2”不是有效的值：只能是1（是）或0（否）。
#include <optional>
#include <string>
#include <string_view>

namespace host {

// "HH:mm:ss" (hours 00 to 23, minutes and seconds 00 to 59) followed by the day 1 or 2.
bool isShiftTime(std::string_view value);

// Why a 'POS' setting cannot take the value, naming it by `field` (its
// description), in the user's language; nothing for a value it takes and
// for a key without a rule.
std::optional<std::string> posSettingRefusal(std::string_view key, std::string_view value, std::string_view field);

}  // namespace host
