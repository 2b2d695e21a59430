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
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ListItem.h"
#include "ui/ListView.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

class Waiting : public Form {
public:
    Waiting() : Form("Waiting") {}
};

// A window that asks before it saves what its boxes, its grid and its list show.
class Asking : public Form {
public:
    Asking() : Form("Asking") {
        grid.setMaxCols(2);
        grid.setMaxRows(1);
        grid.setText(2, 1, automation::Variant("25.00"));
        list.addColumn("卡号", 1000);
        list.addColumn("姓名", 1000);
        list.addItem("C1", "K_C1").setSubItem(1, "张三");
        list.setSelectedItem(&list.item(automation::Variant(1)));
        save.onClick([this] { answer = MsgBox("保存吗？", vbYesNo, "信息提示"); });
    }
    TextBox& txtName = add<TextBox>("txtName");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    ListView& list = add<ListView>("list");
    CommandButton& save = add<CommandButton>("save");
    std::optional<int> answer;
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

// What the window shows under a question is read while it waits for its
// answer, and leaves it waiting: a box, a cell of a grid, a cell of a list's
// row by its key or the one selected.
TEST(TerminalAnswers, AReadAtAQuestionShowsTheWindowUnderItAndAnswersNothing) {
    std::istringstream in(
        "set txtName 李四\nclick save\nread txtName\nread grid 2 1\nread list K_C1 2\nread list * 1\nYes\nq\n");
    std::ostringstream out;
    std::shared_ptr<Asking> form;
    runTerminal(in, out, [&] {
        form = std::make_shared<Asking>();
        form->show(vbModal);
    });
    ASSERT_TRUE(form);
    EXPECT_EQ(form->answer, vbYes);
    for (const char* shown :
         {"? txtName = 李四\n", "? grid 2 1 = 25.00\n", "? list K_C1 2 = 张三\n", "? list * 1 = C1\n"})
        EXPECT_NE(out.str().find(shown), std::string::npos) << shown << " was not shown:\n" << out.str();
}
