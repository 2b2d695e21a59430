/*
 * A control that takes no tab stop and starts in the button face colour; to automation it offers
 * the common control members and its caption, which is the default property.
 */
#include "ui/Frame.h"

#include "automation/ClassInfo.h"

namespace ui {

Frame::Frame() : Control("Frame") {
    setTabStop(false);
    setBackColor(vbButtonFace);
}

const automation::ClassInfo& Frame::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Frame");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<Frame> c(i);
        c.property("Caption", &Frame::caption, &Frame::setCaption).asDefault();
        return i;
    }();
    return info;
}

}  // namespace ui
