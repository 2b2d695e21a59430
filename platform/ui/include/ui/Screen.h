#pragma once
// VB's Screen object: the mouse pointer of the whole application and the
// active form and control. Forms set a busy pointer while they work
// (Screen.MousePointer = vbHourglass) and put it back afterwards; headless,
// the pointer is only remembered, so tests and the terminal can see it.
//
//   MousePointer (Integer, get/let): 0 default, 11 hourglass, ... (0..15, 99)
//   ActiveForm, ActiveControl (objects; error 91 when there is none)
//   Width, Height (twips, read-only), TwipsPerPixelX, TwipsPerPixelY (15):
//   the screen a form is laid out on, 1024 x 768 pixels unless set
//   (setPixels, for a host or a test that lays out for another size)
#include <memory>

#include "automation/ClassInfo.h"
#include "ui/Types.h"

namespace ui {

class Screen : public automation::Object {
public:
    int mousePointer() const { return mousePointer_; }
    // Error 380 for a value that is no mouse pointer.
    void setMousePointer(int v);

    static constexpr int TwipsPerPixel = 15;
    int width() const { return pixelsWide_ * TwipsPerPixel; }
    int height() const { return pixelsHigh_ * TwipsPerPixel; }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    // Error 380 for a size below one pixel.
    void setPixels(int wide, int high);

    const automation::ClassInfo& classInfo() const override;

private:
    int mousePointer_ = vbDefault;
    int pixelsWide_ = 1024;
    int pixelsHigh_ = 768;
};

// The screen of the process (reset with the forms runtime).
std::shared_ptr<Screen> screen();

}  // namespace ui
