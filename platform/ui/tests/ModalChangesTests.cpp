// A modal form opened by a click waits in a loop nested inside that click:
// what the person does in it is told to a front end that draws the forms as
// each action ends, not only when the click that opened it is over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

class EditorForm : public ui::Form {
public:
    EditorForm() : Form("EditorForm") {
        cmdClose.onClick([this] { unload(); });
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");
};

class ListForm : public ui::Form {
public:
    ListForm() : Form("ListForm") {
        cmdNew.onClick([this] {
            editor = std::make_shared<EditorForm>();
            editor->show(ui::vbModal);
        });
    }
    ui::CommandButton& cmdNew = add<ui::CommandButton>("cmdNew");
    std::shared_ptr<EditorForm> editor;
};

}  // namespace

TEST(ModalChanges, EachActionInsideAModalFormOpenedByAClickIsToldWhenItEnds) {
    ui::Session s;
    auto list = std::make_shared<ListForm>();
    list->show();
    // What the editor's box holds each time the front end is told to draw.
    std::vector<std::string> drawn;
    const int cookie = ui::app().addChangeListener([&](ui::FormsChange c, ui::Form*) {
        if (c == ui::FormsChange::Settled && list->editor && list->editor->isLoaded())
            drawn.push_back(list->editor->txtName.text());
    });
    s.run("click cmdNew\nfocus txtName\ntype ab\ntype c\nclick cmdClose");
    ui::app().removeChangeListener(cookie);
    EXPECT_EQ(drawn, (std::vector<std::string>{"", "ab", "abc"}));
}
