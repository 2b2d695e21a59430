/*
 * Holds a number kept to a set count of decimals and between two bounds, together with the text
 * being typed for it. While editing_ is true text() shows the edit buffer; value_ changes only
 * when commit() or a setter takes a number over. Gaining focus or typing opens an edit, and
 * Return, spinning or losing focus closes it. Typed text is tested by refuses(), rounded and
 * fitted to the bounds, and Change is raised only if the value differs.
 */
#include "ui/NumericBox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/InputRefusal.h"
#include "ui/TextUnits.h"
#include "ui/Texts.h"
#include "vb/ScaledDecimal.h"

namespace ui {

NumericBox::NumericBox(std::string typeName, int decimals) : Control(std::move(typeName)), decimals_(decimals) {}

std::string NumericBox::formatted(double v) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals_, v);
    std::string s = buf;
    // Drops the sign of a printed zero: with two decimals -0.001 prints as -0.00 and becomes 0.00,
    // while -0.25 keeps its minus.
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && std::stod(s) == 0)) s = s.substr(1);
    return s;
}

double NumericBox::rounded(double v) const {
    const double scale = std::pow(10.0, decimals_);
    // On the decimal digits the value shows, halves away from zero: 1.005 is
    // 1.01, although its double lies a little below 1.005.
    if (auto units = vb::scaledDecimal(v, decimals_)) return static_cast<double>(*units) / scale;
    return std::round(v * scale) / scale;
}

// Rounding comes before clamping, so the bounds hold in the end: with two decimals and a maximum
// of 1.255, 1.255 rounds to 1.26 and is brought back to 1.255. min_ must not exceed max_, or
// std::clamp is undefined.
double NumericBox::fit(double v) const { return std::clamp(rounded(v), min_, max_); }

std::optional<double> NumericBox::typedValue(const std::string& typed) const {
    const auto n = typedNumber(typed);
    if (!n) return std::nullopt;
    // Rounded from the digits as typed, beyond the 15 a double shows.
    if (auto units = vb::scaledDecimal(typed, decimals_))
        return static_cast<double>(*units) / std::pow(10.0, decimals_);
    return rounded(*n);
}

// The comparison uses the fitted value: with one decimal, setting 1.52 over 1.5 raises no Change,
// though it still drops text being typed.
void NumericBox::setValue(double v) {
    v = fit(v);
    editing_ = false;
    if (v == value_) return;
    value_ = v;
    raise("Change");
}

std::string NumericBox::text() const { return editing_ ? edit_.text() : formatted(value_); }

void NumericBox::setText(const std::string& v) {
    auto n = automation::parseNumber(v);
    setValue(n ? *n : 0);
}

void NumericBox::setMin(double v) {
    min_ = v;
    if (value_ < min_) setValue(min_);
}

void NumericBox::setMax(double v) {
    max_ = v;
    if (value_ > max_) setValue(max_);
}

void NumericBox::setDecimalPlaces(int v) {
    if (v < 0 || v > 10) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    decimals_ = v;
    value_ = fit(value_);
}

// commit() comes first, so the step starts from what was typed: a value of 5, 7 typed over it and
// an increment of 1 give 8.
void NumericBox::spinBy(int steps) {
    commit();
    setValue(value_ + steps * increment_);
}

// Clears editing_ before raising Change, so a handler that reads text() gets the formatted new
// value.
void NumericBox::commit() {
    if (!editing_) return;
    editing_ = false;
    // Left without the runtime asking first (the box was hidden): what it
    // would refuse leaves the value as it was.
    if (refuses(edit_.text(), false)) return;
    // Blank text passes refuses(). Where no number is read, 0 is taken and then fitted, so a
    // minimum of 1 makes it 1.
    auto n = typedValue(edit_.text());
    double v = fit(n ? *n : 0);
    if (v != value_) {
        value_ = v;
        raise("Change");
    }
}

std::optional<double> NumericBox::shownMin() const { return min_ == kNoMin ? std::nullopt : std::optional(min_); }
std::optional<double> NumericBox::shownMax() const { return max_ == kNoMax ? std::nullopt : std::optional(max_); }

// Blank text is never refused. The range test uses the rounded number: with no decimals and a
// maximum of 10, "10.4" passes as 10 and "10.5" fails as 11. tell only decides whether a message
// is shown.
bool NumericBox::refuses(const std::string& typed, bool tell) const {
    if (typed.find_first_not_of(' ') == std::string::npos) return false;
    const auto n = typedValue(typed);
    if (n && *n >= min_ && *n <= max_) return false;
    if (tell) {
        // The bound passed is named even where it is the box's default.
        auto least = shownMin(), most = shownMax();
        if (!n) {
            tellRefusal(notAPlainNumberText(fieldName(), typed, least ? least : std::optional(min_),
                                            most ? most : std::optional(max_)));
            return true;
        }
        if (*n < min_ && !least) least = min_;
        if (*n > max_ && !most) most = max_;
        refuseOutOfRange(*this, least, most);
    }
    return true;
}

// After a refusal the old value is put back, selected. The result is false only if the user was
// told, so a silent check reports true with the text restored.
bool NumericBox::inputAccepted(bool tell) {
    if (!editing_ || !refuses(edit_.text(), tell)) return true;
    edit_.setText(formatted(value_));
    edit_.selectAll();
    return !tell;
}

void NumericBox::userSetValue(const std::string& value) {
    if (locked_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}只能看，不能改。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    // Entered as if typed: what the box refuses leaves the value as it was.
    if (refuses(value, true)) {
        editing_ = true;
        edit_.setText(formatted(value_));
        edit_.selectAll();
        return;
    }
    auto n = typedValue(value);
    setValue(n ? *n : 0);
}

std::optional<std::string> NumericBox::textToCopy() {
    if (!editing_) return text();
    return Control::textToCopy();
}

// The order of the tests matters, since refuses() shows a message: only a negative number in a box
// whose minimum is 0 or more gets that far.
bool NumericBox::refusesPastedNumber(const std::string& number) {
    const auto n = typedNumber(number);
    return n && *n < 0 && min_ >= 0 && refuses(number, true);
}

int64_t NumericBox::windowProc(WindowMessage& m) {
    // Commits before the base class handles the loss of focus.
    if (m.msg == wm::KillFocus) commit();
    if (m.msg == wm::SetFocus && !locked_) {
        editing_ = true;
        edit_.setText(formatted(value_));
        edit_.selectAll();
    }
    return Control::windowProc(m);
}

void NumericBox::defaultKeyDown(int& keyCode, int shift) {
    if (spin_ && !locked_ && (keyCode == key::Up || keyCode == key::Down)) {
        spinBy(keyCode == key::Up ? 1 : -1);
        return;
    }
    if (keyCode == key::Return) {
        if (inputAccepted(true)) commit();
        return;
    }
    if (!editing_ || locked_) return;
    edit_.keyDown(keyCode, shift);
}

void NumericBox::defaultKeyPress(int& ascii) {
    if (locked_) return;
    if (!editing_) {
        editing_ = true;
        edit_.setText(formatted(value_));
        // Selected whole, so the first typed character replaces the old value.
        edit_.selectAll();
    }
    // A point or a minus is judged by the text it makes: typed over a
    // selection, it replaces what is selected (the point among it).
    const std::string before = charSubstr(edit_.text(), 0, static_cast<size_t>(edit_.selStart()));
    const std::string after = charSubstr(edit_.text(), static_cast<size_t>(edit_.selStart() + edit_.selLength()));
    // A minus is taken only at the very start and where the minimum is negative; with the caret
    // before "-5" a second one is dropped.
    bool ok = ascii == key::Back || std::isdigit(ascii) ||
              (ascii == '.' && decimals_ > 0 && (before + after).find('.') == std::string::npos) ||
              (ascii == '-' && min_ < 0 && before.empty() && after.rfind('-', 0) != 0);
    if (ok) edit_.typeChar(ascii);
}

const automation::ClassInfo& NumericBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("NumericBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<NumericBox> c(i);
        c.property("Value", &NumericBox::value, &NumericBox::setValue).asDefault();
        c.property("Text", &NumericBox::text, &NumericBox::setText);
        c.property("Min", &NumericBox::min, &NumericBox::setMin);
        c.property("Max", &NumericBox::max, &NumericBox::setMax);
        // MinValue and MaxValue are second names for Min and Max.
        c.property("MinValue", &NumericBox::min, &NumericBox::setMin);
        c.property("MaxValue", &NumericBox::max, &NumericBox::setMax);
        c.property("DecimalPlaces", &NumericBox::decimalPlaces, &NumericBox::setDecimalPlaces);
        c.property("Spin", &NumericBox::spin, &NumericBox::setSpin);
        c.property("Increment", &NumericBox::increment, &NumericBox::setIncrement);
        c.property("Locked", &NumericBox::locked, &NumericBox::setLocked);
        return i;
    }();
    return info;
}

const ScriptVerbs& NumericBox::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<NumericBox>("set", "<number>", "输入数字", [](NumericBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
