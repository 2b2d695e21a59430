#pragma once
// The base of the numeric input boxes Float3D and IntText3D: Value between
// Min and Max with a number of decimals, Text shown with those decimals, a
// spin (Up/Down keys or the spin buttons) by Increment. Typing accepts
// digits, one point and a leading minus; leaving the box (or Enter) reads
// the text and raises Change when the value changed. What is no number, or
// a number outside Min and Max, is refused with a message naming the field
// (ui/InputRefusal.h), and the box keeps the value it had.
#include <optional>

#include "ui/Control.h"
#include "ui/EditBuffer.h"

namespace ui {

class NumericBox : public Control {
public:
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    double value() const { return value_; }
    void setValue(double v);  // kept within Min..Max; Change when it changes
    std::string text() const;
    void setText(const std::string& v);
    double min() const { return min_; }
    void setMin(double v);
    double max() const { return max_; }
    void setMax(double v);
    int decimalPlaces() const { return decimals_; }
    void setDecimalPlaces(int v);
    bool spin() const { return spin_; }
    void setSpin(bool v) { spin_ = v; }
    double increment() const { return increment_; }
    void setIncrement(double v) { increment_ = v; }
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    // One step of the spin buttons (+1 up, -1 down).
    void spinBy(int steps);

    bool canTakeFocus() const override { return true; }
    bool takesText() const override { return true; }
    NumberPaste numberPaste() const override { return decimals_ > 0 ? NumberPaste::Fraction : NumberPaste::Whole; }
    // The typed text while the box has the focus (none while it is locked).
    EditBuffer* editedText() override { return editing_ ? &edit_ : nullptr; }
    void userSetValue(const std::string& value) override;
    bool inputAccepted(bool tell) override;
    std::string valueText() const override { return text(); }
    std::string windowText() const override { return text(); }

protected:
    NumericBox(std::string typeName, int decimals);
    // A locked box, which edits nothing, gives its whole text.
    std::optional<std::string> textToCopy() override;
    // A negative number where the box takes none (its key drops the sign).
    bool refusesPastedNumber(const std::string& number) override;
    bool textLocked() const override { return locked_; }
    int64_t windowProc(WindowMessage& m) override;
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;

private:
    std::string formatted(double v) const;
    // The value with the box's decimals, halves away from zero.
    double rounded(double v) const;
    double fit(double v) const;
    // The value a typed text gives, rounded from its digits; nothing for no number.
    std::optional<double> typedValue(const std::string& typed) const;
    // The bounds a message names: none where they are the defaults.
    std::optional<double> shownMin() const;
    std::optional<double> shownMax() const;
    // Why a typed text cannot be the value; nothing when it can.
    bool refuses(const std::string& typed, bool tell) const;
    void commit();
    double value_ = 0;
    static constexpr double kNoMin = -1e15, kNoMax = 1e15;
    double min_ = kNoMin, max_ = kNoMax;
    int decimals_;
    bool spin_ = false;
    double increment_ = 1;
    bool locked_ = false;
    bool editing_ = false;
    EditBuffer edit_;
};

}  // namespace ui
