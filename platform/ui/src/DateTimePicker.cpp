/*
 * Holds a date, or null when the check box is cleared, and lets the user edit it one field at a
 * time. defaultKeyDown() handles movement, stepping and the calendar, while defaultKeyPress()
 * feeds digits to typeDigit(). Edits of a field go through setField() to setValue(), which checks
 * the range and raises Change. field_ counts fields and not pattern parts, and typed_ holds the
 * digits of that field alone, so typed_ must be finished or dropped before field_ moves.
 * calendarDay_ is just the calendar's highlight until a day is picked.
 */
#include "ui/DateTimePicker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "DatePattern.h"
#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/InputRefusal.h"
#include "ui/TextUnits.h"
#include "ui/Texts.h"
#include "vb/Clock.h"

namespace ui {

namespace {

// A day as a message names it: 2026-02-28.
std::string dayText(automation::Date date) {
    const automation::DateParts d = automation::splitDate(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The range a field's number may take in `d`'s month.
std::pair<int, int> rangeOfField(char letter, const automation::DateParts& d) {
    switch (letter) {
        case 'y': return {1, 9999};
        case 'M': return {1, 12};
        // The limit follows the month shown: 28 or 29 in February, 30 in April.
        case 'd': return {1, automation::daysInMonth(d.year, d.month)};
        case 'H': return {0, 23};
        case 'h': return {1, 12};
        case 'm':
        case 's': return {0, 59};
        // Reached by the AM/PM field, where 0 is AM and 1 is PM.
        default: return {0, 1};
    }
}

// How many digits a field takes before the cursor moves on.
size_t digitsOfField(char letter, int count) { return letter == 'y' ? (count >= 3 ? 4 : 2) : 2; }

// A year typed with two digits, as people mean it.
int fullYear(int typed, size_t digits) {
    // The count of digits decides, not the value: "0049" stays 49, while "49" gives 2049 and "50"
    // gives 1950.
    if (digits > 2) return typed;
    return typed < 50 ? 2000 + typed : 1900 + typed;
}

}  // namespace

DateTimePicker::DateTimePicker()
    : Control("DTPicker"), minDate_(automation::makeDate(1601, 1, 1)), maxDate_(automation::makeDate(9999, 12, 31)) {
    // datePart() drops the time, so a new picker holds today at midnight. lastDate_ is set too, as
    // it stands in for the value whenever that is null.
    lastDate_ = automation::Date{static_cast<double>(automation::datePart(vb::Clock::instance().now()))};
    value_ = Variant(lastDate_);
    calendarDay_ = lastDate_;
}

bool DateTimePicker::withinRange(automation::Date d) const {
    // MinDate and MaxDate are days: the last day counts whole, to 23:59:59.
    const int64_t day = automation::datePart(d);
    return day >= automation::datePart(minDate_) && day <= automation::datePart(maxDate_);
}

bool DateTimePicker::showsTimeOnly() const {
    if (format_ == 2) return true;
    if (format_ != 3) return false;
    const std::string p = pattern();
    // The search minds case: M is the month, but m is minutes and leaves the pattern time-only.
    return p.find_first_of("yMd") == std::string::npos;
}

void DateTimePicker::setValue(const Variant& v) {
    Variant nv;
    if (v.isEmptyOrNull()) {
        // Null means a cleared check box, so a picker without one cannot take it.
        if (!checkBox_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
        nv = Variant::null();
    } else {
        automation::Date d = v.toDate();
        if (!withinRange(d))
            refuseAction(
                *this, 35775,
                uiText("{}的日期必须在{}至{}之间。", {fieldText(*this), dayText(minDate_), dayText(maxDate_)}));
        nv = Variant(d);
        // Clearing the box leaves lastDate_ alone, which is how userToggleCheck() can bring the
        // old date back.
        lastDate_ = d;
    }
    // An equal value raises no Change. Typing relies on this: finishTyping() may set a date that
    // typeDigit() has already set.
    if (nv.sameAs(value_)) return;
    value_ = nv;
    raise("Change");
}

void DateTimePicker::setFormat(int v) {
    format_ = v;
    // The cursor and the typed digits refer to fields of the old pattern, so neither can outlive a
    // change of format.
    field_ = 0;
    typed_.clear();
}

void DateTimePicker::setCustomFormat(const std::string& v) {
    customFormat_ = v;
    field_ = 0;
    typed_.clear();
}

std::string DateTimePicker::formatDate(automation::Date d, const std::string& p) {
    return DatePattern(p).format(automation::splitDate(d));
}

std::string DateTimePicker::pattern() const {
    switch (format_) {
        case 0: return "yyyy'年'M'月'd'日'";
        case 2: return "HH:mm:ss";
        case 3: return customFormat_.empty() ? "yyyy-MM-dd" : customFormat_;
        default: return "yyyy-MM-dd";
    }
}

std::string DateTimePicker::text() const {
    if (value_.isNull()) return "";
    return formatDate(value_.toDate(), pattern());
}

// With a null value the last date stands in, so the code that edits or draws fields has a date to
// work from.
automation::Date DateTimePicker::shownDate() const { return value_.isNull() ? lastDate_ : value_.toDate(); }

std::string DateTimePicker::shownText() const {
    // Unlike text(), this shows the half-typed digits in place of the current field, and shows
    // lastDate_ when the box is cleared.
    return DatePattern(pattern()).format(automation::splitDate(shownDate()), partOfField(field_), typed_);
}

int DateTimePicker::selStart() const {
    if (allSelected_) return 0;
    std::vector<DatePattern::Span> spans;
    DatePattern(pattern()).format(automation::splitDate(shownDate()), partOfField(field_), typed_, &spans);
    // A pattern made of literals alone has no spans, so start and length are both 0.
    return field_ < static_cast<int>(spans.size()) ? spans[static_cast<size_t>(field_)].start : 0;
}

int DateTimePicker::selLength() const {
    std::vector<DatePattern::Span> spans;
    const std::string shown =
        DatePattern(pattern()).format(automation::splitDate(shownDate()), partOfField(field_), typed_, &spans);
    if (allSelected_) return static_cast<int>(charCount(shown));
    return field_ < static_cast<int>(spans.size()) ? spans[static_cast<size_t>(field_)].length : 0;
}

int DateTimePicker::fieldCount() const {
    const DatePattern p(pattern());
    int n = 0;
    for (const auto& part : p.parts()) n += part.letter != 0;
    return n;
}

// Turns a field number into an index in parts(). The parts of "yyyy-MM-dd" are year, dash, month,
// dash, day, so field 1 is part 2 and field 2 is part 4. n grows at fields alone, since the letter
// test comes first. A field that does not exist gives npos.
size_t DateTimePicker::partOfField(int field) const {
    const DatePattern p(pattern());
    const auto& parts = p.parts();
    int n = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].letter != 0 && n++ == field) return i;
    return std::string::npos;
}

char DateTimePicker::letterOfField(int field) const {
    const DatePattern p(pattern());
    const size_t part = partOfField(field);
    // npos fails this bound test too, so a missing field reads as 0 and callers need no separate
    // check.
    return part < p.parts().size() ? p.parts()[part].letter : 0;
}

// Replaces one field of the shown date and keeps the others. Returns false, with the value
// untouched, when there is no such field or the result is out of range.
bool DateTimePicker::setField(int field, int number) {
    automation::DateParts d = automation::splitDate(shownDate());
    switch (letterOfField(field)) {
        case 'y': d.year = number; break;
        case 'M': d.month = number; break;
        case 'd': d.day = number; break;
        case 'H': d.hour = number; break;
        // The half of the day is kept: 3 typed at 14:00 gives 15, and 12 gives 0 in the morning
        // but 12 in the afternoon.
        case 'h': d.hour = (number % 12) + (d.hour >= 12 ? 12 : 0); break;
        case 'm': d.minute = number; break;
        case 's': d.second = number; break;
        case 't': d.hour = number ? d.hour % 12 + 12 : d.hour % 12; break;
        default: return false;
    }
    // Changing the month or year can leave a day that does not exist: 31 January with month 2
    // becomes 28 or 29 February.
    d.day = std::min(d.day, automation::daysInMonth(d.year, d.month));
    const automation::Date date = automation::makeDate(d.year, d.month, d.day, d.hour, d.minute, d.second);
    if (!withinRange(date)) return false;
    setValue(Variant(date));
    return true;
}

void DateTimePicker::moveToField(int field) {
    typed_.clear();
    allSelected_ = false;
    // The inner max keeps the upper bound at 0 when the pattern has no fields; std::clamp needs an
    // upper bound no lower than the lower one. Typed digits are dropped here, so a caller that
    // wants them used calls finishTyping() first.
    field_ = std::clamp(field, 0, std::max(0, fieldCount() - 1));
}

// Digits go into the field under the cursor. The value follows each digit
// that makes a date (a month of "1" before its "2"); a field is full when
// it has its digits or no further digit could stay in its range, and the
// cursor moves on. A second digit that leaves the range starts the field
// again ("13" in a month is 3).
void DateTimePicker::typeDigit(int digit) {
    // With everything selected, typing starts over at the first field.
    if (allSelected_) moveToField(0);
    const char letter = letterOfField(field_);
    if (letter == 0 || letter == 't') return;
    const DatePattern p(pattern());
    const size_t digits = digitsOfField(letter, p.parts()[partOfField(field_)].count);
    const auto [low, high] = rangeOfField(letter, automation::splitDate(shownDate()));
    typed_ += static_cast<char>('0' + digit);
    int number = std::stoi(typed_);
    // Month "1" then "3" makes 13, which is over 12, so the field restarts as "3".
    if (letter != 'y' && typed_.size() > 1 && number > high) {
        typed_ = std::string(1, static_cast<char>('0' + digit));
        number = digit;
    }
    // In a month, "1" waits because 10 could still fit, while "4" is full at once because 40 could
    // not. "0" waits as well: it is below the range and not taken, but "05" is full by length and
    // gives 5.
    const bool full = typed_.size() >= digits || (letter != 'y' && number * 10 > high);
    const int meant = letter == 'y' && full ? fullYear(number, typed_.size()) : number;
    // A year is taken whole: its first digits make no year anybody means.
    const bool taken = (letter != 'y' || full) && number >= low && setField(field_, meant);
    // typed_ is kept here so that the next digit joins it.
    if (!full) return;
    if (!taken) {
        // A whole field that makes no date in range: the field as it was.
        typed_.clear();
        app().beep();
        return;
    }
    // On the last field the clamp keeps the cursor where it is; typed_ is cleared, so the next
    // digit starts that field again.
    moveToField(field_ + 1);
    // Tells defaultKeyPress() to swallow a separator typed right after the field filled itself.
    fieldJustFilled_ = true;
}

// The digits of a field left half typed: a year of two digits is this
// century's or the last; a field that makes no date is dropped.
void DateTimePicker::finishTyping() {
    if (typed_.empty()) return;
    const char letter = letterOfField(field_);
    const int number = std::stoi(typed_);
    // Year "26" becomes 2026, but "202" stays the year 202 and is then subject to the date range.
    const int meant = letter == 'y' ? fullYear(number, typed_.size()) : number;
    const auto [low, high] = rangeOfField(letter, automation::splitDate(shownDate()));
    // Cleared before setField() raises Change, so a handler that reads the shown text gets the
    // field's value and not the old digits.
    typed_.clear();
    // The check must come before setField(), which passes the month straight to daysInMonth(). A
    // year is left to the range check there.
    const bool inRange = letter == 'y' || (number >= low && number <= high);
    if (!inRange || !setField(field_, meant)) app().beep();
}

void DateTimePicker::stepField(int by) {
    // Half-typed digits count first, so stepping starts from the number on screen.
    finishTyping();
    allSelected_ = false;
    const char letter = letterOfField(field_);
    const automation::DateParts d = automation::splitDate(shownDate());
    int now = 0;
    switch (letter) {
        case 'y': now = d.year; break;
        case 'M': now = d.month; break;
        case 'd': now = d.day; break;
        case 'H': now = d.hour; break;
        case 'h': now = d.hour % 12 == 0 ? 12 : d.hour % 12; break;
        case 'm': now = d.minute; break;
        case 's': now = d.second; break;
        case 't': now = d.hour >= 12 ? 1 : 0; break;
        default: return;
    }
    const auto [low, high] = rangeOfField(letter, d);
    int next = now + by;
    // Fields wrap round without carrying into their neighbours: month 12 plus 1 gives 1 in the
    // same year. Adding the span before the second % handles steps below the range, where % alone
    // would be negative: month 1 minus 1 gives -1, then 11, then 12. Years do not wrap; the date
    // range stops them.
    if (letter != 'y') next = low + ((next - low) % (high - low + 1) + (high - low + 1)) % (high - low + 1);
    if (!setField(field_, next)) app().beep();
}

void DateTimePicker::openCalendar() {
    if (droppedDown_) return;
    finishTyping();
    // Taken after finishTyping(), so it includes the last digits. The time is cut off because
    // calendarKey() moves by whole days.
    calendarDay_ = automation::Date{static_cast<double>(automation::datePart(shownDate()))};
    droppedDown_ = true;
    raise("DropDown");
}

void DateTimePicker::closeCalendar() {
    // Callers close without asking whether the calendar is open; this test keeps CloseUp from
    // being raised when it is not.
    if (!droppedDown_) return;
    droppedDown_ = false;
    raise("CloseUp");
}

void DateTimePicker::calendarKey(int keyCode) {
    const automation::DateParts d = automation::splitDate(calendarDay_);
    auto moveDays = [this](int days) {
        const automation::Date next{calendarDay_.serial + days};
        // A move outside the range is ignored, leaving the highlight where it was. The lower bound
        // is floored because MinDate may carry a time, while the highlight is a midnight.
        if (next.serial >= std::floor(minDate_.serial) && next.serial <= maxDate_.serial) calendarDay_ = next;
    };
    auto moveMonths = [&](int months) {
        const int month = d.month + months;
        const int year = d.year + (month < 1 ? -1 : month > 12 ? 1 : 0);
        // December plus 1 gives 13, so January of the next year; January minus 1 gives 0, so
        // December of the year before. The year changes by at most one, which suits the
        // single-month steps used below.
        const int m = (month + 11) % 12 + 1;
        const automation::Date next = automation::makeDate(year, m, std::min(d.day, automation::daysInMonth(year, m)));
        // The target is turned into a number of days so that moveDays() applies its range check:
        // 31 January to 28 February is 28 days.
        moveDays(static_cast<int>(std::lround(next.serial - calendarDay_.serial)));
    };
    switch (keyCode) {
        case key::Left: moveDays(-1); break;
        case key::Right: moveDays(1); break;
        case key::Up: moveDays(-7); break;
        case key::Down: moveDays(7); break;
        case key::PageUp: moveMonths(-1); break;
        case key::PageDown: moveMonths(1); break;
        case key::Return: userPickDay(d.year, d.month, d.day); break;
        case key::Escape:
        case key::F4: closeCalendar(); break;
        default: break;
    }
}

void DateTimePicker::userSetValue(const std::string& value) {
    if (!hasFocus() && !setFocus()) return;
    typed_.clear();
    // An empty text clears the value when there is a check box; without one it goes on to the
    // parser.
    if (value.empty() && checkBox_) return setValue(Variant::null());
    auto d = automation::parseDate(value);
    // The code below dereferences d, so it depends on refuseAction() not returning.
    if (!d)
        refuseAction(*this, uierr::InvalidProcedureCall,
                     showsTimeOnly() ? uiText("{}“{}”不是有效的时间。", {fieldText(*this), value})
                                     : notADateText(fieldName(), value));
    // A date without a time changes the day and keeps the time of day the
    // box holds (the end of a period keeps its 23:59:59), as typing the
    // date's fields does.
    if (value.find(':') == std::string::npos && !value_.isNull())
        d = automation::combine(automation::datePart(*d), automation::timePart(shownDate()));
    setValue(Variant(*d));
}

void DateTimePicker::userClickText(int position) {
    if (!hasFocus() && !setFocus()) return;
    finishTyping();
    std::vector<DatePattern::Span> spans;
    // The spans are measured without typed digits, which finishTyping() has just settled.
    DatePattern(pattern()).format(automation::splitDate(shownDate()), std::string::npos, {}, &spans);
    // The field the click is in, or the last one that starts before it.
    int field = 0;
    // Fields of "yyyy-MM-dd" start at 0, 5 and 8, so a click at 6 picks the month and one on the
    // dash at 4 picks the year.
    for (size_t i = 0; i < spans.size(); ++i)
        if (spans[i].start <= position) field = static_cast<int>(i);
    moveToField(field);
}

void DateTimePicker::userDropDown() {
    if (!hasFocus() && !setFocus()) return;
    if (droppedDown_) closeCalendar();
    else openCalendar();
}

void DateTimePicker::userPickDay(int year, int month, int day) {
    if (!hasFocus() && !setFocus()) return;
    const automation::DateParts d = automation::splitDate(shownDate());
    // The calendar chooses the day alone; the time of day stays as it was.
    const automation::Date date = automation::makeDate(year, month, day, d.hour, d.minute, d.second);
    if (!withinRange(date)) app().beep();
    else setValue(Variant(date));
    // The calendar closes even when the day was out of range and refused with a beep.
    closeCalendar();
}

void DateTimePicker::userTurnCalendarPage(int year, int month) {
    if (!droppedDown_ || month < 1 || month > 12) return;
    const automation::DateParts d = automation::splitDate(calendarDay_);
    if (d.year == year && d.month == month) return;
    // Only the highlight moves; the value stays until a day is picked. The day is cut to the new
    // month's length.
    automation::Date next = automation::makeDate(year, month, std::min(d.day, automation::daysInMonth(year, month)));
    // The range can pull the highlight out of the month asked for: with MinDate 15 March 2026,
    // turning to February 2026 lands on 15 March.
    if (next.serial < std::floor(minDate_.serial)) next = automation::Date{std::floor(minDate_.serial)};
    if (next.serial > maxDate_.serial) next = automation::Date{std::floor(maxDate_.serial)};
    calendarDay_ = next;
}

std::optional<std::string> DateTimePicker::textToCopy() {
    if (value_.isNull()) return std::nullopt;
    return text();
}

bool DateTimePicker::editCommandEnabled(EditCommand command) {
    switch (command) {
        case EditCommand::Copy: return textToCopy().has_value();
        case EditCommand::Paste: return !clipboard().text().empty();
        case EditCommand::SelectAll: return !value_.isNull() && !allSelected_;
        default: return false;
    }
}

void DateTimePicker::userPaste(const std::string& text) {
    if (!hasFocus() && !setFocus()) return;
    // Just the first line counts; without a line break, npos makes substr() take the whole text.
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = line.find_first_not_of(" \t");
    // A blank first line is ignored without a message.
    if (first == std::string::npos) return;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    auto d = automation::parseDate(line);
    if (!d) {
        if (showsTimeOnly()) tellRefusal(uiText("{}“{}”不是有效的时间。", {fieldText(*this), line}));
        else refuseNotADate(*this, line);
        return;
    }
    // A text without a colon has no time, so the present one is kept; a cleared box lends the time
    // of lastDate_.
    if (line.find(':') == std::string::npos)
        d = automation::combine(automation::datePart(*d), automation::timePart(shownDate()));
    typed_.clear();
    closeCalendar();
    // Checked here so that a date out of range beeps, instead of meeting the refusal in
    // setValue().
    if (!withinRange(*d)) {
        app().beep();
        return;
    }
    setValue(Variant(*d));
}

void DateTimePicker::userToggleCheck() {
    if (!checkBox_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}没有勾选框。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    typed_.clear();
    // Ticking the box again restores the last date held, including its time.
    setValue(value_.isNull() ? Variant(lastDate_) : Variant::null());
}

bool DateTimePicker::wantsKey(int keyCode, int shift) const {
    if (isPageKey(keyCode)) return true;
    // Return and Escape are claimed just while the calendar is open, to pick a day or close it.
    return droppedDown_ && shift == 0 && (keyCode == key::Return || keyCode == key::Escape);
}

bool DateTimePicker::inputAccepted(bool) {
    finishTyping();
    return true;
}

int64_t DateTimePicker::windowProc(WindowMessage& m) {
    // Moving to the same field drops leftover digits and the full selection, and brings field_
    // back within the pattern's fields.
    if (m.msg == wm::SetFocus) moveToField(field_);
    if (m.msg == wm::KillFocus) {
        // Typed digits are settled before Control handles the loss of focus.
        finishTyping();
        closeCalendar();
    }
    return Control::windowProc(m);
}

void DateTimePicker::defaultKeyDown(int& keyCode, int shift) {
    const bool alt = (shift & vbAltMask) != 0, ctrl = (shift & vbCtrlMask) != 0;
    // The keys that open and close the calendar are tested first, as calendarKey() takes every
    // other key while it is open.
    if ((keyCode == key::F4 && shift == 0) || (alt && keyCode == key::Down)) return userDropDown();
    if (alt && keyCode == key::Up) return closeCalendar();
    if (droppedDown_) return calendarKey(keyCode);
    // Stands before the null test below, because Space is also the key that ticks a cleared box.
    if (keyCode == key::Space) {
        // Between typed fields a blank is a separator, not the check box.
        if (checkBox_ && typed_.empty() && !fieldJustFilled_) userToggleCheck();
        return;
    }
    if (value_.isNull()) return;  // a cleared box takes no date
    if (ctrl && keyCode == 'A') {
        finishTyping();
        allSelected_ = true;
        field_ = 0;
        return;
    }
    auto moveBy = [this](int field) {
        finishTyping();
        moveToField(field);
    };
    switch (keyCode) {
        case key::Left: moveBy(field_ - 1); break;
        case key::Right: moveBy(field_ + 1); break;
        case key::Home: moveBy(0); break;
        case key::End: moveBy(fieldCount() - 1); break;
        case key::Up: stepField(1); break;
        case key::Down: stepField(-1); break;
        // Takes back a typed digit, not the value it has already set: after month "1" and Back,
        // the month is still 1.
        case key::Back:
            if (!typed_.empty()) typed_.pop_back();
            break;
        default: return;  // typed characters come as key presses
    }
    // Keys that fall to the default case skip this line. A separator's key-down must leave the
    // flag set, since its key press reads it next.
    fieldJustFilled_ = false;
}

void DateTimePicker::defaultKeyPress(int& ascii) {
    // Keeps std::isdigit and std::tolower to printable ASCII, and ignores typing while the
    // calendar is open or the box is cleared.
    if (droppedDown_ || value_.isNull() || ascii < 32 || ascii > 126) return;
    if (std::isdigit(ascii)) {
        // Cleared before typeDigit(), which sets it again when this digit fills the field.
        fieldJustFilled_ = false;
        typeDigit(ascii - '0');
        return;
    }
    const int lower = std::tolower(ascii);
    if (letterOfField(field_) == 't' && (lower == 'a' || lower == 'p')) {
        if (!setField(field_, lower == 'p' ? 1 : 0)) app().beep();
        return;
    }
    // A separator: after a field that just filled up it is taken as read;
    // otherwise it ends the field (a month of one digit) and moves on.
    if (fieldJustFilled_) {
        // Typing "12-31" over month and day, the 2 already moved the cursor on, so the dash is
        // just swallowed. In "1-5" the dash itself ends the month.
        fieldJustFilled_ = false;
        return;
    }
    // A blank at the start of a field belongs to the check box and was handled on key-down.
    if (allSelected_ || (ascii == ' ' && checkBox_ && typed_.empty())) return;
    finishTyping();
    moveToField(field_ + 1);
}

const automation::ClassInfo& DateTimePicker::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("DTPicker");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<DateTimePicker> c(i);
        c.property("Value", &DateTimePicker::value, &DateTimePicker::setValue).asDefault();
        c.property("MinDate", &DateTimePicker::minDate, &DateTimePicker::setMinDate);
        c.property("MaxDate", &DateTimePicker::maxDate, &DateTimePicker::setMaxDate);
        c.property("Format", &DateTimePicker::format, &DateTimePicker::setFormat);
        c.property("CustomFormat", &DateTimePicker::customFormat, &DateTimePicker::setCustomFormat);
        c.property("CheckBox", &DateTimePicker::checkBox, &DateTimePicker::setCheckBox);
        c.property("Text", &DateTimePicker::text);
        return i;
    }();
    return info;
}

const ScriptVerbs& DateTimePicker::scriptVerbs() const {
    // A time given as a second argument is joined to the date with a blank, so both forms reach
    // userSetValue() as one text.
    static const ScriptVerbs verbs(
        {
            verbFor<DateTimePicker>(
                "set", "<date> [<time>]",
                "输入日期（2024-01-31，时间不变），或日期和时间（2024-01-31 23:59:59，也可写成 2024-01-31T23:59:59）",
                [](DateTimePicker& c, VerbArgs a) { c.userSetValue(a.size() > 1 ? a[0] + " " + a[1] : a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
