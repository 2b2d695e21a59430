#pragma once
// The captions of a message box's buttons in the language of the person at
// the screen (ui::Application::language: "chs", "cht" or "en"; any other
// gets the Simplified Chinese ones). A window draws them with their access
// keys; the terminal prints them without, and a script or a person may
// answer a box with the text shown as well as with the button's constant
// name ("Yes", "OK", as ui::messageBoxButtons names them).
//
//   ui::buttonCaption(ui::vbYes, "chs");  // "是(&Y)"
//   ui::buttonText(ui::vbYes, "chs");     // "是"
//   ui::buttonText(ui::vbYes, "en");      // "Yes"
#include <string>

namespace ui {

// With the access key marked by "&"; the answer code as a number for a code
// that is no button's.
std::string buttonCaption(int answerCode, const std::string& language);
// As a person reads it: without the access key and its mark.
std::string buttonText(int answerCode, const std::string& language);

}  // namespace ui
