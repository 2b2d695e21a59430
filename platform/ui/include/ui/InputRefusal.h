#pragma once
// What a box says when it refuses what was typed into it: a number box
// given no number or a number outside its range, a text box given more than
// its column holds or a character its column cannot hold. The message names
// the field (Control::fieldName) and is written in the language of the
// person at the screen (Application::language); it is shown in a message
// box, and the box keeps the value it had before.
//
//   if (auto n = ui::typedNumber(text)) use(*n);
//   else ui::refuseNotANumber(box, text);
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class Control;
class EditBuffer;

// A number as a person types one into a box: blanks around it, a sign,
// digit grouping with ",", one decimal point. Nothing for anything else
// (words, exponents, &H prefixes, numbers too large for a double).
std::optional<double> typedNumber(std::string_view text);

// The texts of the refusals, in the language of the screen (the wording the
// writes share: columnrules/Refusal.h).
std::string notANumberText(const std::string& field, std::string_view typed);
std::string notWholeText(const std::string& field, std::string_view typed);
std::string outOfRangeText(const std::string& field, std::optional<double> min, std::optional<double> max);
std::string tooLongText(const std::string& field, int limit, bool inBytes);
// Without the character: the field holds one it cannot save, unnamed.
std::string notHeldText(const std::string& field, std::optional<char32_t> character);
std::string notADateText(const std::string& field, std::string_view typed);
// The refusal of a typed text that typedNumber does not take: a number
// written with an exponent ("1e20") is refused by the bound it passes, or,
// within the bounds, as needing to be written out; anything else is no number.
std::string notAPlainNumberText(const std::string& field, std::string_view typed, std::optional<double> min,
                                std::optional<double> max);

// Shows the refusal about the box and returns when it was answered.
void refuseNotANumber(const Control& box, std::string_view typed);
void refuseNotWhole(const Control& box, std::string_view typed);
void refuseOutOfRange(const Control& box, std::optional<double> min, std::optional<double> max);
void refuseNotADate(const Control& box, std::string_view typed);
// The same for a field that is not a control of its own (a grid's column).
void tellRefusal(const std::string& text);
// Whether `insert`, in place of the field's selection, is refused by the
// field's limit: a character its column cannot hold, or more than it holds.
// A refusal is told, naming `field` (a `secret` field's character unnamed);
// the field is not changed here.
bool refusedByLimit(const EditBuffer& field, std::string_view insert, const std::string& name, bool secret = false);

}  // namespace ui
