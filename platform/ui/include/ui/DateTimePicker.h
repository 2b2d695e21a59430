#pragma once
// The date picker: Value (a date; Null while its check box is cleared),
// MinDate/MaxDate (error 35775 outside them), Format (0 long date, 1 short
// date, 2 time, 3 custom) with CustomFormat ("yyyy-MM-dd", "MM-dd", "HH:mm"
// ...); Change when the value changes, DropDown and CloseUp around its
// calendar.
//
// A person changes it field by field, as a clerk expects of a date box:
//   - digits typed into the field under the cursor (year, month, day, hour,
//     minute, second); a full field moves on to the next, and a separator
//     typed after it is taken as read, so "2020-01-01 00:00:00" typed after
//     Ctrl+A (which selects the whole date) sets every field;
//   - Left/Right, Home/End move between the fields; Up/Down step the field
//     (months, days, hours and minutes wrap round within their range);
//   - F4 or Alt+Down drops a calendar down: arrows and PageUp/PageDown move
//     its day, Enter (or a click on a day) takes it, Esc closes it;
//   - the check box (CheckBox), Space in the box: ticked, the value is a
//     date; cleared, it is Null.
// A date outside MinDate/MaxDate is not taken (the box beeps).
#include <string>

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
    void setFormat(int v);
    const std::string& customFormat() const { return customFormat_; }
    void setCustomFormat(const std::string& v);
    bool checkBox() const { return checkBox_; }
    void setCheckBox(bool v) { checkBox_ = v; }
    // The value as shown, by Format and CustomFormat ("" while Null).
    std::string text() const;

    // What the box shows now: the date (the last one while the check box
    // is cleared) with the digits typed so far in the field being typed.
    std::string shownText() const;
    // The selection in shownText(), in characters: the field under the
    // cursor, or the whole text after Ctrl+A.
    int selStart() const;
    int selLength() const;
    // The check box is ticked (the value is a date).
    bool checked() const { return !value_.isNull(); }
    // The drop-down calendar: whether it is open, and the day it points at.
    bool droppedDown() const override { return droppedDown_; }
    automation::Date calendarDay() const { return calendarDay_; }

    bool canTakeFocus() const override { return true; }
    void userSetValue(const std::string& value) override;
    std::string valueText() const override { return text(); }
    // A click into the text at character `position`: the field there is
    // the one typed into.
    void userClickText(int position);
    // The calendar's button: opens the calendar, or closes a calendar that is open.
    void userDropDown();
    // A day clicked in the open calendar: the date (its time of day stays),
    // and the calendar closes.
    void userPickDay(int year, int month, int day);
    // The open calendar's page turned to another month (its arrows, its
    // month menu, its year): its day goes to the same day of that month (the
    // month's last where it is shorter), within MinDate and MaxDate.
    void userTurnCalendarPage(int year, int month);
    // The check box clicked.
    void userToggleCheck();
    // A date box a person enters a value into; the clipboard takes its
    // date as shown, and a date pasted (as its text reads) is its value,
    // as a date chosen is; a text that reads as no date is refused, told.
    bool isInputBox() const override { return true; }
    bool takesClipboard() const override { return true; }
    void userPaste(const std::string& text) override;
    // Its edit menu copies, pastes and selects the whole date; nothing of
    // it is cut or deleted.
    bool editCommandEnabled(EditCommand command) override;
    // Enter and Esc belong to the calendar while it is open.
    bool wantsKey(int keyCode, int shift) const override;
    // A field left half typed (a year of two digits) is taken as it stands.
    bool inputAccepted(bool tell) override;

    // Formats a date with the picker's pattern letters (yyyy yy MM M dd d
    // HH H hh h mm m ss s tt; text in single quotes is literal).
    static std::string formatDate(automation::Date d, const std::string& pattern);

protected:
    std::optional<std::string> textToCopy() override;
    int64_t windowProc(WindowMessage& m) override;
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;

private:
    std::string pattern() const;
    // Whether the date is within MinDate's and MaxDate's days.
    bool withinRange(automation::Date d) const;
    // A box of a time of day (Format 2, or a custom format of no date's
    // fields): what it refuses is told as a time, never as a date.
    bool showsTimeOnly() const;
    // The date the fields show: the value, or the last date while Null.
    automation::Date shownDate() const;
    int fieldCount() const;
    size_t partOfField(int field) const;
    char letterOfField(int field) const;
    // Sets one field of the shown date (other fields kept, the day kept
    // within its month); false when the date falls outside Min/MaxDate.
    bool setField(int field, int number);
    void typeDigit(int digit);
    void finishTyping();
    void stepField(int by);
    void moveToField(int field);
    void openCalendar();
    void closeCalendar();
    void calendarKey(int keyCode);

    Variant value_;
    automation::Date lastDate_{};
    automation::Date minDate_;
    automation::Date maxDate_;
    int format_ = 1;
    std::string customFormat_;
    bool checkBox_ = false;

    int field_ = 0;      // the field under the cursor
    std::string typed_;  // the digits typed into it so far
    bool allSelected_ = false;
    bool fieldJustFilled_ = false;  // a separator typed now is taken as read
    bool droppedDown_ = false;
    automation::Date calendarDay_{};
};

}  // namespace ui
