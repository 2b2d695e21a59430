// The script's verbs do what their help says: a ledger row is picked by the
// number the person sees in its 序号 column, and "set" on an input box with
// a name list enters the item as a person does by typing it and taking it
// from the list.
#include <gtest/gtest.h>

#include "ScriptFailureText.h"
#include "ui/Application.h"
#include "ui/InputTool.h"
#include "ui/LedgerGrid.h"
#include "ui/PopupWindow.h"
#include "ui/Session.h"

using namespace ui;

namespace {

// Ten rows under a title row, each numbered in its first column as the
// forms number them (序号).
class NumberedRowsForm : public Form {
public:
    NumberedRowsForm() : Form("NumberedRowsForm") {
        ldg.setRows(11);
        ldg.setFixedRows(1);
        ldg.setCols(2);
        ldg.setFaceSwitch(512, true);
        ldg.onGetRowText([](int row, std::string& text, int32_t&) {
            text = row == 1 ? "序号|名称|" : std::to_string(row - 1) + "|第" + std::to_string(row - 1) + "张|";
        });
        ldg.onDblClick([this] { opened.push_back(ldg.cellText(ldg.currentRow(), 1)); });
    }
    LedgerGrid& ldg = add<LedgerGrid>("ldg");
    std::vector<std::string> opened;
};

std::vector<std::string> numbersOfSelected(LedgerGrid& g) {
    std::vector<std::string> numbers;
    for (int row : g.selectedRows()) numbers.push_back(g.cellText(row, 1));
    return numbers;
}

// A name list that follows the typing in its box, as the popup name lists
// do: it watches the box's window, opens on a typed character and offers
// the entry whose number starts with the text; a double click on an entry
// puts its name into the box and its id behind it, and closes the list.
class ItemNameList : public MessageHook {
public:
    explicit ItemNameList(InputTool& box) : box_(box) {
        list_->on("DblClick", [this](std::span<Variant>) {
            const auto& row = list_->view().rows.at(static_cast<size_t>(list_->view().selected));
            box_.setItemId(row[0]);
            box_.setText(row[1]);
            list_->hide();
        });
    }
    void after(const WindowMessage& m) override {
        if (m.msg != wm::Char) return;
        ++charactersSeen;
        PopupWindow::View view{.firstRow = 1, .rowHeight = 14};
        for (const auto& [number, name] : kItems)
            if (number.rfind(box_.text(), 0) == 0) view.rows.push_back({number, name});
        view.totalRows = static_cast<int>(view.rows.size());
        view.selected = view.rows.empty() ? -1 : 0;
        list_->place(0, 20, 120, 60);
        list_->setView(view);
    }
    int charactersSeen = 0;

private:
    inline static const std::vector<std::pair<std::string, std::string>> kItems = {
        {"01", "普通会员卡"}, {"02", "会员积分储值卡"}, {"021", "储值卡"}};
    InputTool& box_;
    std::shared_ptr<PopupWindow> list_ = std::make_shared<PopupWindow>();
};

class CardTypeForm : public Form {
public:
    CardTypeForm() : Form("CardTypeForm") {
        onLoad([this] {
            nameList = std::make_shared<ItemNameList>(type);
            type.addMessageHook(nameList);
        });
        name.onKeyPress([](int& ascii) {
            if (ascii == '\'') ascii = 0;  // a person cannot type a quote here; a script may paste one
        });
    }
    InputTool& type = add<InputTool>("type");
    InputTool& name = add<InputTool>("name");
    std::shared_ptr<ItemNameList> nameList;
};

}  // namespace

TEST(ScriptEntry, ALedgerRowIsPickedByTheNumberItsRowShows) {
    Session s;
    auto f = std::make_shared<NumberedRowsForm>();
    f->show();
    s.run("pick ldg 9\n");
    EXPECT_EQ(numbersOfSelected(f->ldg), std::vector<std::string>{"9"});
    s.run("dblclick ldg 5\npick ldg 2 3\nset ldg 10\n");
    EXPECT_EQ(f->opened, std::vector<std::string>{"5"});
    EXPECT_EQ(numbersOfSelected(f->ldg), std::vector<std::string>{"10"});
    s.run("pick ldg 2 3\n");
    EXPECT_EQ(numbersOfSelected(f->ldg), (std::vector<std::string>{"2", "3"}));
    // The title row is no row a person picks, nor one past the last.
    EXPECT_NE(uitest::failureOf(s, "pick ldg 0").find("ldg 没有第 0 行"), std::string::npos)
        << uitest::failureOf(s, "pick ldg 0");
    EXPECT_NE(uitest::failureOf(s, "dblclick ldg 11").find("ldg 没有第 11 行"), std::string::npos);
    EXPECT_EQ(f->opened.size(), 1u);
}

TEST(ScriptEntry, SetOnABoxWithANameListTakesTheEntryItNamesAndPastesElsewhere) {
    Session s;
    auto f = std::make_shared<CardTypeForm>();
    f->show();
    s.run("set type 02\nexpect popup closed\n");
    EXPECT_EQ(f->type.itemId(), "02");
    EXPECT_EQ(f->type.text(), "会员积分储值卡");
    // The list saw the text typed; an entry the text only begins is left
    // for the person to choose, with the list open.
    s.run("set type 0\nexpect popup 01\n");
    EXPECT_EQ(f->type.text(), "0");
    EXPECT_EQ(f->type.itemId(), "02");
    EXPECT_GT(f->nameList->charactersSeen, 0);
    // A box nobody watches takes the text as pasted, keys a person cannot type included.
    s.run("set name \"O'Neil\"\nexpect name O'Neil\n");
}
