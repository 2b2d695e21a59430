/*
 * Holds a progress value between two bounds and offers all three as automation properties. The
 * setters keep min < max and min <= value <= max: a bad bound or value is refused before anything
 * is stored, while a valid new bound pulls the value along with it.
 */
#include "ui/ProgressBar.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"

namespace ui {

ProgressBar::ProgressBar() : Control("ProgressBar") { setTabStop(false); }

void ProgressBar::setMin(double v) {
    // The bounds may not meet even for a moment, so the order of calls matters: going from 0..100
    // to 200..300 needs Max set first.
    if (v >= max_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    min_ = v;
    if (value_ < min_) value_ = min_;
}

void ProgressBar::setMax(double v) {
    if (v <= min_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    max_ = v;
    // The value is adjusted, not refused: 80 becomes 50 when Max drops to 50.
    if (value_ > max_) value_ = max_;
}

void ProgressBar::setValue(double v) {
    if (v < min_ || v > max_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    value_ = v;
}

std::string ProgressBar::valueText() const {
    return automation::formatDouble(value_) + " of " + automation::formatDouble(min_) + ".." +
           automation::formatDouble(max_);
}

const automation::ClassInfo& ProgressBar::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ProgressBar");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ProgressBar> c(i);
        c.property("Value", &ProgressBar::value, &ProgressBar::setValue).asDefault();
        c.property("Min", &ProgressBar::min, &ProgressBar::setMin);
        c.property("Max", &ProgressBar::max, &ProgressBar::setMax);
        return i;
    }();
    return info;
}

}  // namespace ui
