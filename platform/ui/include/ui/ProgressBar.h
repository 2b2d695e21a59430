#pragma once
// A progress bar: Value between Min and Max (error 380 outside).
#include "ui/Control.h"

namespace ui {

class ProgressBar : public Control {
public:
    ProgressBar();
    const automation::ClassInfo& classInfo() const override;

    double min() const { return min_; }
    void setMin(double v);
    double max() const { return max_; }
    void setMax(double v);
    double value() const { return value_; }
    void setValue(double v);
    std::string valueText() const override;

private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace ui
