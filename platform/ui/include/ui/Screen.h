#pragma once
// VB's Screen object: the mouse pointer of the whole application and the
// active form and control. Forms set a busy pointer while they work
// (Screen.MousePointer = vbHourglass) and put it back afterwards; headless,
// the pointer is only remembered, so tests and the terminal can see it.
//
//   MousePointer (Integer, get/let): 0 default, 11 hourglass, ... (0..15, 99)
//   ActiveForm, ActiveControl (objects; error 91 when there is none)
#include <memory>

#include "automation/ClassInfo.h"
#include "ui/Types.h"

namespace ui {

class Screen : public automation::Object {
public:
    int mousePointer() const { return mousePointer_; }
    // Error 380 for a value that is no mouse pointer.
    void setMousePointer(int v);

    const automation::ClassInfo& classInfo() const override;

private:
    int mousePointer_ = vbDefault;
};

// The screen of the process (reset with the forms runtime).
std::shared_ptr<Screen> screen();

}  // namespace ui
