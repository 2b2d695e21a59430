// What a box takes as a person enters it through the terminal or a script:
// a date box refuses what is no date, naming its field; a list box shows its
// entries and takes them by the text a person sees, not by their codes; a
// date picker takes a date with its time, and a date alone keeps the time
// it holds; an input box answered with its OK button's caption keeps its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automation/Convert.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Dialogs.h"
#include "ui/InputTool.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

class EntryForm : public Form {
public:
    EntryForm() : Form("EntryForm") {
        birthday.setCaption("出生日期");
        birthday.setInputKind(InputTool::DateKind);
        status.setCaption("卡 状 态");
        status.setInputKind(InputTool::ListKind);
        status.addItem("正常                               |0");
        status.addItem("未使用                             |9");
        status.setListIndex(0);
        end.setFormat(3);
        end.setCustomFormat("yyyy-MM-dd HH:mm:ss");
        end.setValue(automation::Variant(automation::makeDate(2026, 11, 1, 23, 59, 59)));
        for (const char* kind : {"条码卡", "磁卡"}) kinds.addItem(kind);
        kinds.setListIndex(0);
    }
    InputTool& birthday = add<InputTool>("birthday");
    InputTool& status = add<InputTool>("status");
    DateTimePicker& end = add<DateTimePicker>("end");
    TextBox& txtNext = add<TextBox>("txtNext");
    ComboBox& kinds = add<ComboBox>("kinds");
};

std::string shown(DateTimePicker& dtp) {
    return DateTimePicker::formatDate(dtp.value().toDate(), "yyyy-MM-dd HH:mm:ss");
}

}  // namespace

TEST(TypedValue, ADateBoxRefusesWhatIsNoDateNamingItsField) {
    for (const char* typed : {"2026-02-29", "2099-02-30", "2026-13-01", "abc"}) {
        Session s("set birthday 1990-05-01\nfocus txtNext\nset birthday " + std::string(typed) +
                  "\nfocus txtNext\nexpect dialog 【出生日期】“" + typed + "”不是有效的日期。\nanswer OK");
        auto form = std::make_shared<EntryForm>();
        form->show();
        s.run();
        EXPECT_TRUE(s.finished()) << s.transcript();
        EXPECT_EQ(form->birthday.text(), "1990-05-01") << typed;
    }
}

TEST(TypedValue, AListIsShownAndPickedByTheTextAPersonSees) {
    Session s("expect status 正常\npick status 未使用\nexpect status 未使用");
    auto form = std::make_shared<EntryForm>();
    form->show();
    s.run();
    EXPECT_TRUE(s.finished()) << s.transcript();
    EXPECT_EQ(form->status.listIndex(), 1);
}

// A combo box that takes typing chooses the item its text now is, or none:
// what code reads of the choice is what the box shows.
TEST(TypedValue, TextTypedOverACombosChoiceChoosesTheItemItIsOrNone) {
    const struct {
        const char* keys;
        int chosen;
    } cases[] = {
        {"type 磁卡", 1}, {"type 磁", -1}, {"type 条码卡", 0}, {"key {END}{BACKSPACE}", -1}, {"set kinds IC卡", -1}};
    for (const auto& c : cases) {
        Session s(std::string("focus kinds\nkey {END}{BACKSPACE}{BACKSPACE}{BACKSPACE}\n") + c.keys);
        auto form = std::make_shared<EntryForm>();
        int clicks = 0;
        form->kinds.on("Click", [&](std::span<automation::Variant>) { ++clicks; });
        form->show();
        s.run();
        EXPECT_TRUE(s.finished()) << s.transcript();
        EXPECT_EQ(form->kinds.listIndex(), c.chosen) << c.keys << ": the box shows " << form->kinds.text();
        EXPECT_GT(clicks, 0) << c.keys;
    }
}

TEST(TypedValue, ADatePickerTakesADateWithItsTimeOrKeepsItsTime) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"set end 2026-11-30", "2026-11-30 23:59:59"},
        {"set end 2020-01-01 00:00:00", "2020-01-01 00:00:00"},
        {"set end 2026-12-09T08:15:00", "2026-12-09 08:15:00"},
        {"focus end\nkey ^a\ntype 2026-12-09 23:59:58", "2026-12-09 23:59:58"},
        {"focus end\nkey ^a\ntype \"2026-12-09 23:59:58\"", "2026-12-09 23:59:58"},
        {"focus end\nkey ^a\ntype 2026-12-09 22:58:57", "2026-12-09 22:58:57"},
    };
    for (const auto& c : cases) {
        Session s(c.line);
        auto form = std::make_shared<EntryForm>();
        form->show();
        s.run();
        EXPECT_TRUE(s.finished()) << s.transcript();
        EXPECT_EQ(shown(form->end), c.value) << c.line;
    }
}

TEST(TypedValue, AnInputBoxAnsweredWithItsOKCaptionKeepsItsText) {
    Session s("answer 确定\nanswer 取消");
    EXPECT_EQ(InputBox("导出到文件", "导出", "/tmp/报表.csv"), "/tmp/报表.csv");
    EXPECT_EQ(InputBox("导出到文件", "导出", "/tmp/报表.csv"), "");
}
