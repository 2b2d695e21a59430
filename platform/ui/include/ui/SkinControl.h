#pragma once
// The skin control placed on every form. It only changes the look, so here
// it accepts any member with any arguments and does nothing (each form
// hands itself to it once when it loads).
#include "ui/Control.h"

namespace ui {

class SkinControl : public Control {
public:
    bool windowless() const override { return true; }
    SkinControl();
    automation::DispId idOfName(std::string_view name) const override;
    Variant invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) override;

    // Hands a form to the skin (no effect).
    void apply(Control& form) { ++applied_; }
    int timesApplied() const { return applied_; }

private:
    int applied_ = 0;
};

}  // namespace ui
