/*
 * Sets up a picture control and publishes its picture, scale size and drawing calls to automation.
 */
#include "ui/PictureBox.h"

#include "automation/ClassInfo.h"

namespace ui {

// Left out of the tab order, so Tab passes over it unless the property is turned on later.
PictureBox::PictureBox() : Control("PictureBox") { setTabStop(false); }

const automation::ClassInfo& PictureBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("PictureBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<PictureBox> c(i);
        c.objectProperty("Picture", &PictureBox::picture, &PictureBox::setPicture).asDefault();
        c.property("AutoRedraw", &PictureBox::autoRedraw, &PictureBox::setAutoRedraw);
        c.property("ScaleWidth", &PictureBox::scaleWidth);
        c.property("ScaleHeight", &PictureBox::scaleHeight);
        c.method("Cls", &PictureBox::cls);
        c.raw("Print", 0, 1, [](PictureBox& p, std::span<Variant> a) {
            // Print without an argument prints an empty text; a.empty() must be tested before a[0]
            // is read.
            p.print(a.empty() || a[0].isMissing() ? std::string() : a[0].toString());
            return Variant();
        });
        return i;
    }();
    return info;
}

}  // namespace ui
