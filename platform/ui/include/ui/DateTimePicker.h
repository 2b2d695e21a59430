#pragma once
// The date picker: Value (a date; Null while its check box is cleared),
// MinDate/MaxDate (error 35775 outside them), Format (0 long date, 1 short
// date, 2 time, 3 custom) with CustomFormat ("yyyy-MM-dd", "MM-dd", "HH:mm"
// ...); Change when the value changes.
#include "ui/Control.h"

namespace ui {

class DateTimePicker : public Control {
public:
    DateTimePicker();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    Variant value() const { return value_; }
    void setValue(const Variant& v);
    Variant minDate() const { return Variant(minDate_); }
    void setMinDate(const Variant& v) { minDate_ = v.toDate(); }
    Variant maxDate() const { return Variant(maxDate_); }
    void setMaxDate(const Variant& v) { maxDate_ = v.toDate(); }
    int format() const { return format_; }
    void setFormat(int v) { format_ = v; }
    const std::string& customFormat() const { return customFormat_; }
    void setCustomFormat(const std::string& v) { customFormat_ = v; }
    bool checkBox() const { return checkBox_; }
    void setCheckBox(bool v) { checkBox_ = v; }
    // The value as shown, by Format and CustomFormat.
    std::string text() const;

    bool canTakeFocus() const override { return true; }
    void userSetValue(const std::string& value) override;
    std::string valueText() const override { return text(); }

    // Formats a date with the picker's pattern letters (yyyy yy MM M dd d
    // HH H hh h mm m ss s tt; text in single quotes is literal).
    static std::string formatDate(automation::Date d, const std::string& pattern);

private:
    Variant value_;
    automation::Date minDate_;
    automation::Date maxDate_;
    int format_ = 1;
    std::string customFormat_;
    bool checkBox_ = false;
};

}  // namespace ui
