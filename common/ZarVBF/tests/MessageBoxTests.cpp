/*
 * Runs the alert and confirm boxes against a queue of prepared answers and then inspects the
 * recorded requests. An answer has to be queued before the call, as the box is answered while the
 * call is running. The beep counter runs on through the process, so tests compare it with a value
 * taken beforehand.
 */
#include "Beep.h"
#include "Fixture.h"
#include "ZarVBF/XWF.h"

namespace zarvbf_test {

using ZarVBF::XWF;

using MessageBoxes = ZarVBFTest;

TEST_F(MessageBoxes, AlertBeepsAndShowsAnInformationBoxWithOK) {
    dialogs->thenButton(ui::vbOK);
    int beeps = ZarVBF::beepCount();
    XWF::global().alert("请输入会员卡号");

    ASSERT_EQ(dialogs->seen.size(), 1u);
    const auto& box = dialogs->seen[0];
    EXPECT_EQ(box.kind, ui::DialogKind::MessageBox);
    EXPECT_EQ(box.title, "信息提示");
    EXPECT_EQ(box.text, "请输入会员卡号");
    EXPECT_EQ(ui::messageBoxIcon(box.style), "Information");
    EXPECT_EQ(ui::messageBoxButtons(box.style).size(), 1u);
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(ZarVBF::beepCount(), beeps + 1);
}

// The style is a sum: 32 for the question icon and 4 for Yes and No make 36, and 256 moves the
// default to the second button, No.
TEST_F(MessageBoxes, ConfirmAsksYesNoWithNoAsDefaultUnlessDefaultYes) {
    struct Case {
        bool defaultYes;
        int answer;
        bool expected;
        int style;
    };
    const Case cases[] = {
        {false, ui::vbYes, true, 36 + 256},
        {false, ui::vbNo, false, 36 + 256},
        {true, ui::vbYes, true, 36},
        {true, ui::vbNo, false, 36},
    };
    int beeps = ZarVBF::beepCount();
    for (const auto& c : cases) {
        dialogs->thenButton(c.answer);
        EXPECT_EQ(XWF::global().confirm("是否删除?", c.defaultYes), c.expected);
        const auto& box = dialogs->seen.back();
        EXPECT_EQ(box.style, c.style);
        EXPECT_EQ(box.title, "信息提示");
        EXPECT_EQ(ui::messageBoxIcon(box.style), "Question");
        EXPECT_EQ(ui::messageBoxDefault(box.style), c.defaultYes ? ui::vbYes : ui::vbNo);
    }
    EXPECT_EQ(ZarVBF::beepCount(), beeps) << "Confirm does not beep";
}

// Leaving the argument out must give the cautious form, with No as default.
TEST_F(MessageBoxes, LateBoundConfirmLeavesDefaultYesOutAndTitlesInEnglish) {
    useLanguage("en");
    auto xwf = automation::CreateObject("ZarVBF.XWF");
    dialogs->thenButton(ui::vbNo).thenButton(ui::vbOK);
    EXPECT_FALSE(xwf->call("Confirm", "Delete?").toBool());
    EXPECT_EQ(dialogs->seen[0].style, 36 + 256);
    EXPECT_EQ(dialogs->seen[0].title, "Information");
    xwf->call("Alert", "Saved");
    EXPECT_EQ(dialogs->seen[1].title, "Information");
}

// No answer is queued, so an unplanned box ends in an exception instead of waiting for a user.
TEST_F(MessageBoxes, AnUnexpectedMessageFailsTheScript) {
    EXPECT_THROW(XWF::global().alert("没有人回答"), ui::ScriptFailure);
}

}  // namespace zarvbf_test
