#pragma once
// Where windows are on the headless screen, in pixels: a form's outer
// rectangle is its Left/Top/Width/Height (twips); its client area starts
// inside a frame of FormFrame pixels and under a caption bar of FormCaption
// pixels; a control's rectangle is its own Left/Top/Width/Height inside its
// containers' client areas (an input box's, its edit field's, right of its
// caption). The screen size is ui::screen()'s.
#include "ui/Control.h"

namespace ui {

constexpr int FormFrame = 3;
constexpr int FormCaption = 20;

// GetWindowRect: the control's outer rectangle on the screen.
Rect windowRect(const Control& c);

// A length across (a Left or a Width) of a control on a form, in twips: the
// form's own scale across (Form::setScaleWidth) applied; unchanged for a
// form itself and for controls of a form without one.
int twipsAcross(const Control& c, int units);

}  // namespace ui
