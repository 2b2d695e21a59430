/*
 * Defines a line control by its two end points, border colour and border width, added to the
 * members common to controls. The constructor takes it out of the tab order, and the member table
 * is built once, on the first classInfo call.
 */
#include "ui/Line.h"

#include "automation/ClassInfo.h"

namespace ui {

Line::Line() : Control("Line") { setTabStop(false); }

const automation::ClassInfo& Line::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Line");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<Line> c(i);
        c.property("X1", &Line::getX1, &Line::setX1);
        c.property("Y1", &Line::getY1, &Line::setY1);
        c.property("X2", &Line::getX2, &Line::setX2);
        c.property("Y2", &Line::getY2, &Line::setY2);
        c.property("BorderColor", &Line::getBorderColor, &Line::setBorderColor);
        c.property("BorderWidth", &Line::getBorderWidth, &Line::setBorderWidth);
        return i;
    }();
    return info;
}

}  // namespace ui
