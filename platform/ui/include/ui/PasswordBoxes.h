#pragma once
// The password boxes of the program's forms, known by name before any of
// them opens: what a script line or a person's line types after a password
// box's name is a secret whether its form is open, not yet open, or closed
// already (ui/Script.h, LineSecrets). Each component declares the password
// boxes of its forms where it registers its classes, and a test of the
// program opens every form to see that each password box is declared.
//
//     ui::declarePasswordBoxes("dlgPWD", {"txtPWD"});   // every box of the array txtPWD
//     ui::namesPasswordBox("frmMemCardManage.txtPWD(1).Text");   // true, whatever form is open
//     ui::isDeclaredPasswordBox("dlgPWD", "txtPWD");             // true
//
// Names compare without regard to case, as the script driver finds controls.
#include <initializer_list>
#include <string_view>

namespace ui {

void declarePasswordBoxes(std::string_view formClass, std::initializer_list<std::string_view> controls);
// Whether the form class declares a password box of that name.
bool isDeclaredPasswordBox(std::string_view formClass, std::string_view control);
// Whether a control reference of a script ("ctl", "ctl(3)", "frm.ctl(3).Prop")
// names a password box some form declares.
bool namesPasswordBox(std::string_view reference);

}  // namespace ui
