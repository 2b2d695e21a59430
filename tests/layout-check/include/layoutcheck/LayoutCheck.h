#pragma once
// What a test checks of an open form's layout, with or without windows (a
// library of the tests, CMake target LayoutCheck, namespace layoutcheck):
//   - the form has a layout (it stated its client area: ui/FormGeometry.h,
//     ui/FormLayout.h) and its window offers at least that area;
//   - every visible control that has a window has a size, lies inside its
//     container (the form's client area, a frame, a picture box, a tab
//     control) and overlaps no visible sibling (on the same page), save the
//     pairs placed over each other on purpose;
//   - no caption of a label, command button, check box, option button,
//     frame or input box is cut, measured with the font the windows draw
//     (ui::drawingTextExtent; the headless metrics without windows).
// The answer is one line per fault, empty when there is none.
//
//   EXPECT_EQ(layoutcheck::layoutFaults(*form), std::vector<std::string>{});
//   // At the designed size and, for a window a person can resize, a larger one:
//   EXPECT_EQ(layoutcheck::layoutFaultsAtTwoSizes(*form, {{"picBack", "lblTitle"}}), std::vector<std::string>{});
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Form;
}

namespace layoutcheck {

// Two controls (display names: "txtName", "cmdStatus(3)") that the form
// places over each other on purpose.
using Overlap = std::pair<std::string, std::string>;

std::vector<std::string> layoutFaults(const ui::Form& form, const std::vector<Overlap>& onPurpose = {});

// The faults at the designed client area and, for a sizable window, at one
// a third larger each way (the form's resize routine runs); the form is
// given its designed size back. Each fault names the size it was seen at.
std::vector<std::string> layoutFaultsAtTwoSizes(ui::Form& form, const std::vector<Overlap>& onPurpose = {});

}  // namespace layoutcheck
