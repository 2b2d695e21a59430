// The mouse in a box's text as the windows hand it to the model (a click
// puts the caret where it lands, a drag or Shift+click selects, a
// double-click selects a word) and Ctrl+A: what is typed next goes where
// the person chose, alike in every control that takes typed text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/ComboBox.h"
#include "ui/EditBuffer.h"
#include "ui/Float3D.h"
#include "ui/InputTool.h"
#include "ui/IntText3D.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace {

class TypingForm : public ui::Form {
public:
    TypingForm() : Form("TypingForm") {
        grid.setMaxCols(1);
        grid.setMaxRows(1);
    }
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::InputTool& ipt = add<ui::InputTool>("ipt");
    ui::IntText3D& num = add<ui::IntText3D>("num");
    ui::Float3D& amount = add<ui::Float3D>("amount");
    ui::ComboBox& cbo = add<ui::ComboBox>("cbo");
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
    ui::TextBox& other = add<ui::TextBox>("other");
};

}  // namespace

TEST(TextSelection, AClickADragAndCtrlAPutWhatIsTypedWhereThePersonChose) {
    for (const char* box : {"txt", "ipt", "num", "cbo"}) {
        SCOPED_TRACE(box);
        ui::Session s;
        auto f = std::make_shared<TypingForm>();
        f->txt.setText("12345");
        f->ipt.setText("12345");
        f->num.setValue(12345);
        f->cbo.setText("12345");
        f->show();
        f->other.setFocus();
        const std::string b = box;
        s.run("selecttext " + b + " 2 2\ntype 9\nexpect focus " + b + "\nexpect " + b + ".Text 129345");
        // Dragged from before the 4 back to after the 1.
        s.run("selecttext " + b + " 4 1\ntype 0\nexpect " + b + ".Text 1045");
        s.run("key ^a\ntype 7\nexpect " + b + ".Text 7");
    }
}

// A number box takes one point and a leading minus; typed over a selection
// they are judged by the text they make, the selection gone.
TEST(TextSelection, APointOrAMinusTypedOverTheSelectionReplacesItInANumberBox) {
    struct Case {
        double value;
        const char* select;  // the steps that select
        const char* typed;
        const char* text;  // the box's text then
    };
    const Case cases[] = {
        {12.5, "key ^a", ".5", ".5"},
        {12.5, "selecttext amount 2 5", ".2", "12.2"},  // ".50" selected
        {12.5, "selecttext amount 5 5", ".", "12.50"},  // a second point
        {-3, "key ^a", "-1", "-1"},
        {-3, "selecttext amount 0 0", "-", "-3.00"},  // a second minus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.select) + " " + c.typed);
        ui::Session s;
        auto f = std::make_shared<TypingForm>();
        f->amount.setMin(-100);
        f->amount.setValue(c.value);
        f->show();
        s.run(std::string("focus amount\n") + c.select + "\ntype " + c.typed + "\nexpect amount.Text " + c.text);
    }
}

TEST(TextSelection, AGridCellBeingChangedTakesTheMouseAndCtrlAAsABoxDoes) {
    ui::Session s(R"(
        cell grid 1 1
        type 12345
        selecttext grid 4 1
        type 0
        key ^a
        type 7
        key {ENTER}
        expect cell grid 1 1 7
    )");
    auto f = std::make_shared<TypingForm>();
    f->show();
    s.run();
    EXPECT_TRUE(s.finished());
    EXPECT_THROW(f->grid.userSelectText(0, 1), automation::AutomationError);  // no cell is being changed
}

TEST(TextSelection, ADoubleClickSelectsTheWordBetweenBlanksAndIsTheBoxsDoubleClick) {
    ui::Session s;
    auto f = std::make_shared<TypingForm>();
    int lookUps = 0;
    f->ipt.on("LookUp", [&](std::span<automation::Variant>) { ++lookUps; });
    f->ipt.setText("ab  cd ef");
    f->show();
    const struct {
        int at;
        const char* word;
    } cases[] = {{0, "ab"}, {5, "cd"}, {3, "  "}, {9, "ef"}, {99, "ef"}};
    for (const auto& c : cases) {
        f->ipt.userDblClickText(c.at);
        EXPECT_EQ(f->ipt.editedText()->selText(), c.word) << c.at;
    }
    EXPECT_EQ(lookUps, 5);
    // A box that keeps the focus (its input refused) keeps its selection too.
    f->other.onValidate([](bool& cancel) { cancel = true; });
    f->other.setFocus();
    f->txt.setText("one two");
    f->txt.userDblClickText(5);
    EXPECT_TRUE(f->other.hasFocus());
    EXPECT_EQ(f->txt.selLength(), 0);
}

TEST(TextSelection, ADoubleClickInASeveralLineBoxSelectsAWordOfOneLine) {
    ui::Session s;
    auto f = std::make_shared<TypingForm>();
    f->txt.setMultiLine(true);
    f->txt.setText("ab\r\ncd ef");
    f->show();
    const struct {
        int at;
        const char* word;
    } cases[] = {{4, "cd"}, {1, "ab"}, {2, "\r\n"}};
    for (const auto& c : cases) {
        f->txt.userDblClickText(c.at);
        EXPECT_EQ(f->txt.editedText()->selText(), c.word) << c.at;
    }
}
