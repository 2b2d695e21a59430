// The date picker by hand: a date typed field by field (or whole, after
// Ctrl+A), the field under the cursor stepped with Up and Down, Home and
// End, the drop-down calendar with its keys, the check box, and Change as
// each field changes the value; a date outside MinDate/MaxDate is not taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/Convert.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Keyboard.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

class PeriodForm : public ui::Form {
public:
    PeriodForm() : Form("PeriodForm") {
        dtp.setFormat(3);
        dtp.setCustomFormat("yyyy-MM-dd HH:mm:ss");
        dtp.setValue(automation::Variant(automation::makeDate(2024, 1, 31, 9, 30, 0)));
        dtp.onChange([this] { ++changes; });
        dtp.on("DropDown", [this](std::span<automation::Variant>) { events.push_back("DropDown"); });
        dtp.on("CloseUp", [this](std::span<automation::Variant>) { events.push_back("CloseUp"); });
        cmdOK.onClick([this] { events.push_back("OK"); });
        setDefaultButton(&cmdOK);
    }
    ui::DateTimePicker& dtp = add<ui::DateTimePicker>("dtp");
    ui::TextBox& txtNext = add<ui::TextBox>("txtNext");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    int changes = 0;
    std::vector<std::string> events;
};

}  // namespace

TEST(DateTimePicker, TakesADateTypedFieldByFieldSteppedAndMovedThroughByKeys) {
    struct Case {
        const char* script;  // after "focus dtp"
        const char* value;
    };
    const Case cases[] = {
        {"key ^a\ntype \"2020-01-01 00:00:00\"", "2020-01-01 00:00:00"},
        {"key ^a\ntype 20200101000000", "2020-01-01 00:00:00"},
        {"key {RIGHT}{UP}", "2024-02-29 09:30:00"},  // the day kept within its month
        {"key {RIGHT}{RIGHT}{DOWN}", "2024-01-30 09:30:00"},
        {"key {RIGHT}{RIGHT}{UP}", "2024-01-01 09:30:00"},  // a day wraps round in its month
        {"key {END}{UP}", "2024-01-31 09:30:01"},
        {"key {END}{HOME}{UP}", "2025-01-31 09:30:00"},    // Home: the year again
        {"key {RIGHT}\ntype 13", "2024-03-31 09:30:00"},   // a month of 13: the 3 starts it again
        {"key {RIGHT}\ntype 1-5", "2024-01-05 09:30:00"},  // a separator ends a month of one digit
        {"key {RIGHT}{RIGHT}{RIGHT}\ntype 7", "2024-01-31 07:30:00"},
        {"type 99\nfocus txtNext", "1999-01-31 09:30:00"},  // a year of two digits, left half typed
        {"type 1899\nkey {RIGHT}", "2024-01-31 09:30:00"},  // before MinDate: not taken
        {"key {F4}{RIGHT}{DOWN}{ENTER}", "2024-02-08 09:30:00"},
        {"key %{DOWN}{PGDN}{ENTER}", "2024-02-29 09:30:00"},
        {"set dtp \"2024-11-15 09:30:00\"\nkey {F4}{PGDN}{ENTER}", "2024-12-15 09:30:00"},  // within the year
        {"set dtp \"2024-12-15 09:30:00\"\nkey {F4}{PGDN}{ENTER}", "2025-01-15 09:30:00"},
        {"key {F4}{LEFT}{ESC}", "2024-01-31 09:30:00"},
    };
    for (const auto& c : cases) {
        ui::Session s;
        auto f = std::make_shared<PeriodForm>();
        f->dtp.setMinDate(automation::Variant(automation::makeDate(1900, 1, 1)));
        f->show();
        s.run(std::string("focus dtp\n") + c.script);
        EXPECT_EQ(f->dtp.text(), c.value) << c.script;
        EXPECT_FALSE(f->dtp.droppedDown()) << c.script;
    }
}

TEST(DateTimePicker, ShowsTheFieldUnderTheCursorAndTheDigitsTypedIntoIt) {
    ui::Session s;
    auto f = std::make_shared<PeriodForm>();
    f->show();
    s.run("focus dtp\nkey {RIGHT}{RIGHT}");
    EXPECT_EQ(f->dtp.selStart(), 8);
    EXPECT_EQ(f->dtp.selLength(), 2);
    s.run("key {HOME}\ntype 20");
    EXPECT_EQ(f->dtp.shownText(), "20-01-31 09:30:00");  // the year being typed
    EXPECT_EQ(f->dtp.text(), "2024-01-31 09:30:00");
    EXPECT_EQ(f->changes, 0);
    s.run("type 21");
    EXPECT_EQ(f->dtp.text(), "2021-01-31 09:30:00");
    EXPECT_EQ(f->changes, 1);
    EXPECT_EQ(f->dtp.selStart(), 5);  // on to the month
    s.run("key ^a");
    EXPECT_EQ(f->dtp.selStart(), 0);
    EXPECT_EQ(f->dtp.selLength(), 19);
    f->dtp.userClickText(12);  // into the hours
    EXPECT_EQ(f->dtp.selStart(), 11);
    s.run("key {UP}");
    EXPECT_EQ(f->dtp.text(), "2021-01-31 10:30:00");
    EXPECT_EQ(f->changes, 2);
}

TEST(DateTimePicker, TheCalendarDropsDownTakesItsKeysAndAClickedDay) {
    ui::Session s;
    auto f = std::make_shared<PeriodForm>();
    f->show();
    s.run("focus dtp\nkey {F4}");
    ASSERT_TRUE(f->dtp.droppedDown());
    EXPECT_EQ(automation::formatGeneralDate(f->dtp.calendarDay()), "2024-01-31");
    s.run("key {UP}{PGUP}");
    EXPECT_EQ(automation::formatGeneralDate(f->dtp.calendarDay()), "2023-12-24");
    // Enter belongs to the open calendar, not to the form's default button.
    s.run("key {ENTER}");
    EXPECT_EQ(f->dtp.text(), "2023-12-24 09:30:00");
    EXPECT_EQ(f->events, (std::vector<std::string>{"DropDown", "CloseUp"}));
    s.run("key {ENTER}");
    EXPECT_EQ(f->events.back(), "OK");

    // The calendar's page turned by its arrows or its month menu: its day
    // goes with it, kept within the month, and Enter takes that day.
    s.run("key {F4}");
    f->dtp.userTurnCalendarPage(2024, 2);
    EXPECT_EQ(automation::formatGeneralDate(f->dtp.calendarDay()), "2024-02-24");
    f->dtp.userTurnCalendarPage(2023, 11);
    f->dtp.userTurnCalendarPage(2024, 3);
    EXPECT_EQ(automation::formatGeneralDate(f->dtp.calendarDay()), "2024-03-24");
    s.run("key {ENTER}");
    EXPECT_EQ(f->dtp.text(), "2024-03-24 09:30:00");
    s.run("key {F4}");
    f->dtp.userPickDay(2024, 1, 31);
    s.run("key {F4}");
    f->dtp.userTurnCalendarPage(2024, 2);
    EXPECT_EQ(automation::formatGeneralDate(f->dtp.calendarDay()), "2024-02-29");
    s.run("key {ESC}");

    f->dtp.userDropDown();
    f->dtp.userPickDay(2020, 1, 1);
    EXPECT_EQ(f->dtp.text(), "2020-01-01 09:30:00");
    EXPECT_FALSE(f->dtp.droppedDown());
    // Leaving the box closes its calendar.
    s.run("key {F4}\nfocus txtNext");
    EXPECT_FALSE(f->dtp.droppedDown());
}

// A form that sends Enter on as Tab (KeyPreview), as the report filters
// do, leaves the keys of an open calendar to it: Enter takes the day there.
TEST(DateTimePicker, AnOpenCalendarsKeysAreItsOwnNotTheFormsKeyPreview) {
    ui::Session s;
    auto f = std::make_shared<PeriodForm>();
    f->setDefaultButton(nullptr);
    f->setKeyPreview(true);
    std::vector<int> seen;
    f->onKeyDown([&](int& keyCode, int) {
        seen.push_back(keyCode);
        if (keyCode != ui::key::Return) return;
        keyCode = 0;
        ui::SendKeys("{TAB}");
    });
    f->show();
    s.run("focus dtp\nkey {F4}{UP}{ENTER}");
    EXPECT_EQ(f->dtp.text(), "2024-01-24 09:30:00");
    EXPECT_FALSE(f->dtp.droppedDown());
    EXPECT_TRUE(f->dtp.hasFocus());
    EXPECT_EQ(seen, std::vector<int>{ui::key::F4});
    // Closed, Enter is the form's again.
    s.run("key {ENTER}");
    EXPECT_TRUE(f->txtNext.hasFocus());
}

TEST(DateTimePicker, ItsCheckBoxClearsTheValueAndBringsTheDateBack) {
    ui::Session s;
    auto f = std::make_shared<PeriodForm>();
    f->dtp.setCheckBox(true);
    f->show();
    s.run("focus dtp\nkey \" \"");
    EXPECT_TRUE(f->dtp.value().isNull());
    EXPECT_EQ(f->dtp.text(), "");
    EXPECT_EQ(f->dtp.shownText(), "2024-01-31 09:30:00");  // shown as not in use
    s.run("key {UP}\ntype 1");
    EXPECT_TRUE(f->dtp.value().isNull());
    f->dtp.userToggleCheck();
    EXPECT_EQ(f->dtp.text(), "2024-01-31 09:30:00");
    // Between typed fields a blank is a separator, not the check box.
    s.run("key ^a\ntype \"2020-01-01 08:00:00\"");
    EXPECT_EQ(f->dtp.text(), "2020-01-01 08:00:00");
    EXPECT_TRUE(f->dtp.checked());
}
