// The reading of a message in the clerk's words (ClerkWords.h) finds what a
// clerk must not read on a message's first line, however it is written
// (a word before a full stop, a column's name before "="), and lets the
// clerk's own words, values and quotes pass.
#include <gtest/gtest.h>

#include "ClerkWords.h"

namespace {

TEST(ClerkWords, EachKindOfFaultIsFoundAndTheClerksWordsPass) {
    const struct {
        const char* text;
        const char* fault;  // "" none
    } cases[] = {
        {"程序内部出错，这一步没有做完。\n详细信息: 13 Type mismatch", ""},
        {"卡号 PT0002 不存在，文件 /home/clerk/a.csv 没有导出。", ""},
        {"设置 “Scale/Port” = “COM2”", ""},
        {"Type mismatch (13)", "engine code \"(13)\""},
        {"Type mismatch", "English word \"Type\""},
        {"【iptCon(3)】不能为空。", "control name \"iptCon\""},
        {"传入的值不是数字，不能使用：FHookQty=1e20", "column name \"FHookQty\""},
        {"【卡号】disabled.", "English word \"disabled\""},
        {"卡号: Error: 卡号不对", "English word \"Error\""},
        {"运行时错误 5: 不能用", "engine code \"运行时错误 5\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hosttest::clerkWordsFault({ui::MessageRoad::Dialog, "chs", "", c.text}), c.fault) << c.text;
}

}  // namespace
