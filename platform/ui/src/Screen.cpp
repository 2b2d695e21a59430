/*
 * Offers one shared Screen object to automation, with the mouse pointer, the screen size and
 * whichever form and control are active at the time of reading.
 */
#include "ui/Screen.h"

#include "automation/Error.h"
#include "ui/Application.h"

namespace ui {

void Screen::setMousePointer(int v) {
    // Accepts 0 to 15 and, outside that range, only vbCustom.
    if ((v < 0 || v > 15) && v != vbCustom)
        automation::raise(uierr::InvalidPropertyValue, "Screen", "Invalid property value");
    mousePointer_ = v;
}

void Screen::setPixels(int wide, int high) {
    // Both sizes are checked before either is stored, so a refused call leaves the old size whole.
    if (wide < 1 || high < 1) automation::raise(uierr::InvalidPropertyValue, "Screen", "Invalid property value");
    pixelsWide_ = wide;
    pixelsHigh_ = high;
}

const automation::ClassInfo& Screen::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Screen>("Screen", [](auto& c) {
        c.property("MousePointer", &Screen::mousePointer, &Screen::setMousePointer);
        // Width and Height are registered without a setter; setPixels is what changes the pixel
        // counts.
        c.property("Width", &Screen::width);
        c.property("Height", &Screen::height);
        c.raw("TwipsPerPixelX", 0, 0, [](Screen&, std::span<Variant>) { return Variant(TwipsPerPixel); });
        c.raw("TwipsPerPixelY", 0, 0, [](Screen&, std::span<Variant>) { return Variant(TwipsPerPixel); });
        c.raw("ActiveForm", 0, 0, [](Screen&, std::span<Variant>) {
            Form* f = app().activeForm();
            // Without an active form, reading the property raises an error instead of giving an
            // empty value. ActiveControl does the same when nothing has the focus.
            if (!f) automation::raise(automation::err::ObjectNotSet);
            return Variant(f->shared_from_this());
        });
        c.raw("ActiveControl", 0, 0, [](Screen&, std::span<Variant>) {
            Control* c = app().focusedControl();
            if (!c) automation::raise(automation::err::ObjectNotSet);
            return Variant(c->shared_from_this());
        });
    });
    return info;
}

std::shared_ptr<Screen> screen() {
    // Made on the first call and kept, so every caller shares the same pointer setting and size.
    static const auto theScreen = std::make_shared<Screen>();
    return theScreen;
}

}  // namespace ui
