#pragma once
// A picture box: a container (the forms use it to group panels) holding a
// picture; Print and Cls keep the printed lines.
#include <vector>

#include "ui/Control.h"

namespace ui {

class PictureBox : public Control {
public:
    PictureBox();
    const automation::ClassInfo& classInfo() const override;

    const Variant& picture() const { return picture_; }
    void setPicture(const Variant& v) { picture_ = v; }
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool v) { autoRedraw_ = v; }
    int scaleWidth() const { return width() > 60 ? width() - 60 : 0; }
    int scaleHeight() const { return height() > 60 ? height() - 60 : 0; }
    void print(const std::string& text) { lines_.push_back(text); }
    void cls() { lines_.clear(); }
    const std::vector<std::string>& printedLines() const { return lines_; }

    bool isContainer() const override { return true; }
    bool canTakeFocus() const override { return tabStopWanted_; }
    void setTakesFocus(bool v) { tabStopWanted_ = v; }

private:
    Variant picture_;
    bool autoRedraw_ = false;
    bool tabStopWanted_ = false;
    std::vector<std::string> lines_;
};

}  // namespace ui
