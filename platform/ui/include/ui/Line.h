/*
 * Keeps two end points and a border look in public fields; the getters and setters work on those
 * same fields, so a value written either way is seen by both.
 */
#pragma once
// A line drawn on the form; only its coordinates and look are kept.
#include "ui/Control.h"

namespace ui {

class Line : public Control {
public:
    Line();
    const automation::ClassInfo& classInfo() const override;

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t borderColor = 0;
    int borderWidth = 1;
    // Has no accessor pair here, unlike the fields above it.
    int borderStyle = 1;

    int getX1() const { return x1; }
    void setX1(int v) { x1 = v; }
    int getY1() const { return y1; }
    void setY1(int v) { y1 = v; }
    int getX2() const { return x2; }
    void setX2(int v) { x2 = v; }
    int getY2() const { return y2; }
    void setY2(int v) { y2 = v; }
    int32_t getBorderColor() const { return borderColor; }
    void setBorderColor(int32_t v) { borderColor = v; }
    int getBorderWidth() const { return borderWidth; }
    void setBorderWidth(int v) { borderWidth = v; }
};

}  // namespace ui
