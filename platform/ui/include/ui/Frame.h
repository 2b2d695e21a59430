#pragma once
// A frame: a captioned container. Controls placed in it share its
// visibility and enabled state.
#include "ui/Control.h"

namespace ui {

class Frame : public Control {
public:
    Frame();
    const automation::ClassInfo& classInfo() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    bool isContainer() const override { return true; }
    std::string captionText() const override { return caption_; }
    // Its access key gives the focus to the first control it holds, the next in tab order.
    Control* accessKeyTarget() const override { return nextTakingFocus(); }
};

}  // namespace ui
