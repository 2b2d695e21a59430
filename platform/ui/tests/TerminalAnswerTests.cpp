// What a person's line answers at the terminal: "OK" keeps the path a file
// dialog proposes, as its prompt says.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/Dialogs.h"
#include "ui/Terminal.h"

using namespace ui;

TEST(TerminalAnswers, OkKeepsTheProposedFileAndATypedPathIsTaken) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {{"OK", "/tmp/报表.csv"}, {"ok", "/tmp/报表.csv"}, {"/tmp/other.csv", "/tmp/other.csv"}};
    for (const Case& c : cases) {
        std::string path = "<none>";
        std::istringstream in(std::string(c.typed) + "\n");
        std::ostringstream out;
        runTerminal(in, out,
                    [&] { path = ShowSaveFile("引出报表", "CSV 文件 (*.csv)|*.csv", "/tmp", "/tmp/报表.csv"); });
        EXPECT_EQ(path, c.expected) << c.typed << "\n" << out.str();
        EXPECT_NE(out.str().find("回答 OK 保留现在的"), std::string::npos) << out.str();
    }
}
