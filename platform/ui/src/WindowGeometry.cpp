#include "ui/WindowGeometry.h"

#include "ui/Form.h"

namespace ui {

Rect windowRect(const Control& c) {
    int x = c.left() / TwipsPerPixel, y = c.top() / TwipsPerPixel;
    // A child window without a form of its own (a grid's cell editor) lies
    // on the form of its container.
    const Form* f = c.form();
    for (const Control* k = c.container(); !f && k; k = k->container()) f = k->form();
    if (f != &c) {
        for (const Control* k = c.container(); k && k != f; k = k->container()) {
            x += k->left() / TwipsPerPixel;
            y += k->top() / TwipsPerPixel;
        }
        if (f) {
            x += f->left() / TwipsPerPixel + FormFrame;
            y += f->top() / TwipsPerPixel + FormFrame + FormCaption;
        }
    }
    return {x, y, x + c.width() / TwipsPerPixel, y + c.height() / TwipsPerPixel};
}

}  // namespace ui
