/*
 * A caption control that takes no tab stop and, while autoSize_ is set, keeps its size equal to
 * that of its text. Setting the caption or turning the option on leads to fitCaption.
 */
#include "ui/Label.h"

#include "automation/ClassInfo.h"
#include "ui/TextMetrics.h"

namespace ui {

Label::Label() : Control("Label") {
    setTabStop(false);
    setBackColor(vbButtonFace);  // drawn on the form's own ground, not as a box
}

void Label::setCaption(const std::string& v) {
    caption_ = v;
    if (autoSize_) fitCaption();
}

// Turning the option off keeps the size last fitted.
void Label::setAutoSize(bool v) {
    autoSize_ = v;
    if (autoSize_) fitCaption();
}

// Access key marks are removed before measuring, since they take no room when drawn. The extent is
// in pixels and the control's size in twips, hence the factor.
void Label::fitCaption() {
    const TextExtent e = drawingTextExtent(&font(), withoutAccessKeys(caption_));
    setWidth(e.width * TwipsPerPixel);
    setHeight(e.height * TwipsPerPixel);
}

const automation::ClassInfo& Label::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Label");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<Label> c(i);
        c.property("Caption", &Label::caption, &Label::setCaption).asDefault();
        c.property("Alignment", &Label::alignment, &Label::setAlignment);
        c.property("AutoSize", &Label::autoSize, &Label::setAutoSize);
        c.property("WordWrap", &Label::wordWrap, &Label::setWordWrap);
        c.property("BackStyle", &Label::backStyle, &Label::setBackStyle);
        return i;
    }();
    return info;
}

}  // namespace ui
