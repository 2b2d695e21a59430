// What a person's line answers at the terminal: "OK" keeps the path a file
// dialog proposes, as its prompt says; and a stop asked from outside (a
// signal) while the terminal waits is no answer at all: the session ends
// there, nothing is answered for the person.
#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <sstream>

#include "automation/StopRequest.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Terminal.h"

using namespace ui;

namespace {

class Waiting : public Form {
public:
    Waiting() : Form("Waiting") {}
};

}  // namespace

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

TEST(TerminalAnswers, AStopEndsTheSessionAtTheNextStepWithoutAnsweringForThePerson) {
    automation::clearStopRequest();
    for (const bool atADialog : {true, false}) {
        std::optional<int> answered;
        // Lines that would answer the dialog or act on the form, had no stop come first.
        std::istringstream in("2\nq\n");
        std::ostringstream out;
        EXPECT_THROW(runTerminal(in, out,
                                 [&] {
                                     automation::requestStop(SIGINT);
                                     if (atADialog) answered = MsgBox("保存吗？", vbOKCancel, "信息提示");
                                     else std::make_shared<Waiting>()->show(vbModeless);
                                 }),
                     automation::StopRequested);
        EXPECT_FALSE(answered) << "the dialog was answered for the person";
        EXPECT_EQ(in.tellg(), 0) << "a line was read after the stop";
        EXPECT_TRUE(app().forms().empty()) << "the session was not ended";
        EXPECT_EQ(app().driver(), nullptr);
        automation::clearStopRequest();
    }
}
