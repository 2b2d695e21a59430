/*
 * Keeps a font's name, size and style flags as plain fields behind setters that neither check a
 * value nor announce a change, so whoever shares the object sees a new setting only on reading it
 * again.
 */
#pragma once
// The font object of a control (ctl.Font.Size = 8), shared by reference like
// VB's StdFont.
#include <string>

#include "automation/Object.h"

namespace ui {

class StdFont : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string name = "宋体";
    // A double, so fractional sizes survive: after setSize(8.25), getSize() gives 8.25.
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    const std::string& getName() const { return name; }
    void setName(const std::string& v) { name = v; }
    double getSize() const { return size; }
    void setSize(double v) { size = v; }
    bool getBold() const { return bold; }
    void setBold(bool v) { bold = v; }
    bool getItalic() const { return italic; }
    void setItalic(bool v) { italic = v; }
    bool getUnderline() const { return underline; }
    void setUnderline(bool v) { underline = v; }
    bool getStrikethrough() const { return strikethrough; }
    void setStrikethrough(bool v) { strikethrough = v; }
};

}  // namespace ui
