/*
 * Places a control in pixels by adding up the offsets of its containers and its form's frame.
 * Horizontal units are scaled to twips by the form first; vertical ones are not.
 */
#include "ui/WindowGeometry.h"

#include "ui/Form.h"

namespace ui {

namespace {

// A child window without a form of its own (a grid's cell editor) lies on
// the form of its container.
const Form* formOf(const Control& c) {
    const Form* f = c.form();
    for (const Control* k = c.container(); !f && k; k = k->container()) f = k->form();
    return f;
}

}  // namespace

int twipsAcross(const Control& c, int units) {
    const Form* f = formOf(c);
    if (!f || f == &c) return units;
    const double perUnit = f->twipsPerUnitAcross();
    // Halves round away from zero: 10 units at 1.25 give 13, -10 give -13.
    return perUnit == 1.0 ? units : static_cast<int>(units * perUnit + (units < 0 ? -0.5 : 0.5));
}

Rect windowRect(const Control& c) {
    int x = (twipsAcross(c, c.left()) + c.editFieldLeft()) / TwipsPerPixel, y = c.top() / TwipsPerPixel;
    const Form* f = formOf(c);
    if (f != &c) {
        for (const Control* k = c.container(); k && k != f; k = k->container()) {
            x += twipsAcross(*k, k->left()) / TwipsPerPixel;
            y += k->top() / TwipsPerPixel;
        }
        if (f) {
            x += f->left() / TwipsPerPixel + FormFrame;
            y += f->top() / TwipsPerPixel + FormFrame + (f->hasTitleBar() ? FormCaption : 0);
        }
    }
    // The left edge already moved in by editFieldLeft, so the width loses as much and the right
    // edge stays.
    return {x, y, x + (twipsAcross(c, c.width()) - c.editFieldLeft()) / TwipsPerPixel, y + c.height() / TwipsPerPixel};
}

}  // namespace ui
