#pragma once
// A caption on the form; takes no focus.
#include "ui/Control.h"

namespace ui {

class Label : public Control {
public:
    Label();
    const automation::ClassInfo& classInfo() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);
    int alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
    void setAlignment(int v) { alignment_ = v; }
    // AutoSize: the label takes the size of its caption (one line, in the
    // font the windows draw) whenever the caption is set.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) { wordWrap_ = v; }
    int backStyle() const { return backStyle_; }
    void setBackStyle(int v) { backStyle_ = v; }

    std::string captionText() const override { return caption_; }
    // Its access key gives the focus to the box it names, the next in tab order.
    Control* accessKeyTarget() const override { return nextTakingFocus(); }
    void setWindowText(const std::string& t) override { caption_ = t; }

private:
    int alignment_ = 0;
    void fitCaption();
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int backStyle_ = 1;
};

}  // namespace ui
