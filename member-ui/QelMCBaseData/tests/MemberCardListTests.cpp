// The member-card list window and picker: the tree, the queries and the
// search on the loaded list, the current card, the commands, the restore
// dialog and the picker's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "MemberCardList.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "QelMCBaseData/Application.h"
#include "ZarVBF/ReturnCollection.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "frmMemberCard.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"

using namespace QelMCBaseData;

namespace {

std::shared_ptr<frmMemberCard> openList(ui::Session& s) {
    auto list = std::make_shared<frmMemberCard>();
    list->show(0);
    s.run();
    return list;
}

std::vector<std::string> cardColumn(ui::LedgerGrid& grid) {
    std::vector<std::string> cards;
    for (int row = 2; row <= grid.rows(); ++row) cards.push_back(grid.cellText(row, 2));
    return cards;
}

}  // namespace

TEST(MemberCardConditions, QuickAndBirthdayQueriesMakeTheFilterTexts) {
    struct Case {
        const char* node;
        const char* q;
        bool fuzzy;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", false, ""},
        {"FCardType ='01'", "", true, "FCardType ='01'"},
        {"", "12", true, "(FCardId like '%12%' or FCardFlowno like '%12%' or Mobile like '%12%' )"},
        {"", "12", false, "(FCardId = '12' or FCardFlowno = '12' or Mobile = '12')"},
        {"", "5%_*", true, "(FCardId like '%5[%]_[*]%' or FCardFlowno like '%5[%]_[*]%' or Mobile like '%5[%]_[*]%' )"},
        {"FCardStatus ='0'", "12", true,
         "( FCardStatus ='0' and  FCardId like '%12%')  or  (FCardStatus ='0'  and  FCardFlowno like '%12%') or  "
         "(FCardStatus ='0'  and  Mobile like '%12%')"},
        {"FCardStatus ='0'", "12", false,
         "( FCardStatus ='0' and  FCardId = '12')  or  (FCardStatus ='0' and  FCardFlowno = '12') or  "
         "(FCardStatus ='0' and  Mobile= '12')"},
    };
    for (const Case& c : cases) EXPECT_EQ(quickQueryCondition(c.node, c.q, c.fuzzy), c.expected) << c.q;
    EXPECT_EQ(birthdayCondition("", "01-01", "12-31"),
              "birthday<>'1900-01-01 00:00:00.000' and ( BirthMD>= '01-01' and BirthMD<='12-31')");
    EXPECT_EQ(birthdayCondition(nodeCondition(false, false, "0"), "01-01", "12-31").substr(0, 33),
              "FCardStatus ='0'and birthday<>'19");
    EXPECT_EQ(nodeCondition(false, true, "O'1"), "FCardType ='O''1'");
    EXPECT_EQ(nodeCondition(true, true, "01"), "");
}

TEST(MemberCardList, TheTreeTheQueriesAndTheSortWorkOnTheLoadedList) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    // DisplayDeleted is 0: the disabled card is not listed.
    EXPECT_EQ(list->lblResult.caption(), "共7条记录");
    s.run("pick tv K_02\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"A002", "A003"}));
    s.run("click optShowType(1)\n");
    EXPECT_EQ(list->tv.nodeCount(), 6) << "no node for blacklisted cards";
    EXPECT_EQ(list->lblResult.caption(), "共7条记录");
    s.run("pick tv K_2\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"L001"}));
    s.run("pick tv Root\nset chkFuzzy 1\nset txtQuery 0000000\nfocus txtQuery\nkey {ENTER}\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"A001", "A002"}));
    s.run("click cmdBirth\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"A001", "A002", "L001"}));
    s.run("set bBirth 12-01\nset eBirth 12-31\nclick cmdBirth\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"A002"}));
    // A range over the new year: the birthdays of late December and early January.
    s.run("set bBirth 12-20\nset eBirth 01-10\nclick cmdBirth\n");
    EXPECT_EQ(cardColumn(list->Ldg), (std::vector<std::string>{"A002", "L001"}));
    // The balance column (grid column 11) sorts by the amount, not its scrambled text.
    s.run("pick tv Root\nsort Ldg 11\n");
    std::vector<std::string> byBalance = cardColumn(list->Ldg);
    EXPECT_EQ(byBalance.back(), "A002");
    EXPECT_EQ(list->Ldg.cellText(list->Ldg.rows(), 11), "300.00");
    s.run("sort Ldg 1\n");
    EXPECT_EQ(cardColumn(list->Ldg), byBalance) << "the running number does not sort";
    // The card current before a sort is current after it, wherever the
    // order moves it: the status bar and the tools go on naming it.
    s.run("pick Ldg 1\nsort Ldg 11\n");
    ASSERT_NE(cardColumn(list->Ldg).front(), byBalance.front()) << "the sort moved no card";
    EXPECT_EQ(list->Ldg.cellText(list->Ldg.currentRow(), 2), byBalance.front());
    EXPECT_EQ(list->SBar.panel(1).text.rfind(byBalance.front() + "-", 0), 0u) << list->SBar.panel(1).text;
    s.run("click tblViewItem iExit\n");
}

TEST(MemberCardList, RowsShowTheCardAndTheCurrentCardItsDetail) {
    MemberUiShop shop(memberCardRows());
    shop.run("update t_SystemProfile set FValue = '1' where FCategory = 'Base' and FKey = 'DisplayDeleted'");
    ui::Session s("");
    auto list = openList(s);
    EXPECT_EQ(list->lblResult.caption(), "共8条记录");
    ui::LedgerGrid& grid = list->Ldg;
    std::vector<std::string> first = grid.rowCells(2);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[1], "A001");
    EXPECT_EQ(first[6], "2024-01-01");
    EXPECT_EQ(first[8], "正常");
    EXPECT_EQ(first[9], "20.00");
    EXPECT_EQ(first[10], "12.50");
    EXPECT_EQ(grid.cols(), 39);
    for (const auto& cell : first) EXPECT_EQ(cell.find("123456"), std::string::npos) << "no password in the grid";
    int disabled = 0;
    for (int row = 2; row <= grid.rows(); ++row) {
        int32_t colour = 0;
        grid.rowText(row, &colour);
        if (grid.cellText(row, 2) == "D001") {
            disabled = row;
            EXPECT_EQ(colour, 255);
        } else {
            EXPECT_EQ(colour, 0) << grid.cellText(row, 2);
        }
    }
    ASSERT_GT(disabled, 0);
    s.run("pick Ldg " + std::to_string(disabled - 1) + "\n");  // below the title row
    EXPECT_TRUE(list->tblViewItem.tool("iDel").getEnabled());
    EXPECT_FALSE(list->tblViewItem.tool("iDisable").getEnabled());
    s.run("pick Ldg 1\n");
    EXPECT_EQ(list->member(0).text(), "张三");
    EXPECT_EQ(list->consume(6).text(), "12.50");
    EXPECT_EQ(list->consume(3).text(), "20.00");
    EXPECT_TRUE(list->tblViewItem.tool("iEdit").getEnabled());
    EXPECT_FALSE(list->tblViewItem.tool("iExtandCard").getEnabled());
    // A card number holding a quote is found, shown and picked.
    int quoted = 0;
    for (int row = 2; row <= grid.rows(); ++row)
        if (grid.cellText(row, 2) == "O'1") quoted = row;
    s.run("pick Ldg " + std::to_string(quoted - 1) + "\n");
    ASSERT_TRUE(list->currentCard());
    EXPECT_EQ(list->member(0).text(), "郑十");
    s.run("click tblViewItem iExit\n");
}

TEST(MemberCardList, ExportWritesTheShownColumnsUnderTheSelectedNodesPath) {
    MemberUiShop shop(memberCardRows());
    const std::string file = (shop.shop().dataFolder() / "lost-cards.txt").string();
    ui::Session s("");
    auto list = openList(s);
    s.run("click optShowType(1)\npick tv K_2\n");
    list->Ldg.rowText(1);  // the grid paints its title row, which hides the hidden columns
    s.run("click tblViewItem iExport\nanswer \"" + file + "\"\n");
    ASSERT_FALSE(s.dialogs().empty());
    EXPECT_EQ(s.dialogs().back().request.title, "会员卡\\4-挂失") << "the node's full path, not its text";
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // The fifteen shown columns, the branch among them; no hidden one.
    EXPECT_EQ(lines[0],
              "序号\t卡号\t卡面卡号\t姓名\t卡类别编码\t卡类别名称\t起始日期\t结束日期\t状态\t当前积分\t当前金额\t"
              "限用次数\t会费\t入会日期\t发卡店");
    EXPECT_EQ(lines[1].substr(0, lines[1].find("\t赵六")), "1\tL001\tF004");

    s.run(
        "set txtQuery NOSUCHCARD\nfocus txtQuery\nkey {ENTER}\nclick tblViewItem iExport\n"
        "expect dialog 没有需要引出的数据!\nanswer OK\nclick tblViewItem iExit\n");
}

TEST(MemberCardList, SearchFiltersTheLoadedListAndRefusesQuotes) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    s.run(R"(
        click tblViewItem iSearch
        click cmdSearch
        expect dialog 请输入查询条件
        answer OK
        set TxtItem "A0' or 1=1"
        click cmdSearch
    )");
    EXPECT_EQ(list->SBar.panel(1).text, "查询条件中不允许包含特殊字符'");
    s.run(R"(
        set TxtItem A00
        click cmdSearch
        expect lblSearchResult.Caption 搜索结果--共计：3条记录
        pick CboItemClass 持卡人
        set TxtItem 李
        click cmdSearch
        expect lblSearchResult.Caption 搜索结果--共计：1条记录
    )");
    EXPECT_EQ(cardColumn(list->LdgF), (std::vector<std::string>{"A002"}));
    // Any other field: the text is the condition, evaluated on the list.
    list->CboItemClass.setListIndex(-1);
    s.run(R"(
        set TxtItem "nosuchfield = 1"
        click cmdSearch
    )");
    EXPECT_EQ(list->SBar.panel(1).text, "搜索条件不符合逻辑,搜索结束");
    s.run("click tblViewItem iExit\n");
}

TEST(MemberCardPicker, ASearchedPickReturnsTheChosenCardsAndAnEmptyPickStaysOpen) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect form frmMemberCard
        expect lblSearchResult.Caption 搜索结果--共计：2条记录
        dblclick LdgF 2
    )");
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    automation::Variant picked = entry->call("ShowFormReturn", 50, false, 3, 0, "A00", "FCardType ='02'");
    ASSERT_TRUE(picked.isObject());
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(picked.toObject()->get("ReturnObject").toObject());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 1);
    auto card = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    EXPECT_EQ(card->item("FCardId").toString(), "A003");

    // Several rows chosen in the search view: the card the picker shows as
    // current (the status bar's) comes first, the one a caller that takes a
    // single card acts on; every card chosen is there.
    ui::Session several(R"(
        pick LdgF 1 2
        key {ENTER}
    )");
    picked = entry->call("ShowFormReturn", 50, false, 3, 0, "A00", "FCardType ='02'");
    ASSERT_TRUE(picked.isObject());
    rows = std::dynamic_pointer_cast<lumo::Vector>(picked.toObject()->get("ReturnObject").toObject());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 2);
    card = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    EXPECT_EQ(card->item("FCardId").toString(), "A003");

    ui::Session multi(R"(
        pick tv K_02
        pick Ldg 1 2
        key {ENTER}
    )");
    picked = entry->call("ShowFormReturn", 50, true, 2);
    ASSERT_TRUE(picked.isObject());
    rows = std::dynamic_pointer_cast<lumo::Vector>(picked.toObject()->get("ReturnObject").toObject());
    EXPECT_EQ(rows->count(), 2);
}

TEST(MemberCardList, DisableAndRestoreKeepEachCardInItsStatus) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    s.run(R"(
        click optShowType(1)
        pick tv Root
    )");
    std::vector<std::string> cards = cardColumn(list->Ldg);
    std::string rows;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i] == "L001" || cards[i] == "V001" || cards[i] == "A003") rows += " " + std::to_string(i + 1);
    s.run("pick Ldg" + rows + R"(
        click tblViewItem iDisable
        expect dialog 您是否确定禁用选择的3张会员卡【A003-王五、L001-赵六、V001-孙七】?
        answer Yes
        expect dialog "已禁用 3 张会员卡。"
        answer OK
        click tblViewItem iEnable
        expect form frmDelete
        expect btnOK.Enabled False
        click btnSltAll
        expect btnSltAll.Caption 全清(&U)
        click btnOK
        expect dialog "已反禁用 4 张会员卡。"
        answer OK
        expect disabled btnSltAll
        click btnCancel
        expect form frmMemberCard
    )");
    // Select-all restored the card disabled before too; it keeps its status as well.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FDeleted = 1").toInteger(), 0);
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'D001'").text(), "1");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'L001'").text(), "2");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'V001'").text(), "3");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'A003'").text(), "9");
    EXPECT_EQ(list->lblResult.caption(), "共8条记录");
    s.run("click tblViewItem iExit\n");
}

// A batch that deleted cards says how many, never that it failed; its
// question says how many it will delete.
TEST(MemberCardList, ABatchDeleteKeepsTheCardInUseAndMarksItRed) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    s.run(R"(
        pick Ldg 1 2 3
        click tblViewItem iDel
        expect dialog 是否批量删除选定的3张会员卡【A001-张三、A002-李四、A003-王五】?
        answer Yes
        expect dialog "批量删除：已删除 2 张会员卡，1 张没有删除。\n红色标注的会员卡是已有业务发生或已被使用，不能删除。"
        answer OK
    )");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('A001', 'A002', 'A003')").toInteger(),
              1);
    EXPECT_EQ(cardColumn(list->Ldg).front(), "A002");
    EXPECT_EQ(list->Ldg.rowForeColor(2), 255);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription like '删除会员卡:%'").toInteger(), 2);
    s.run("click tblViewItem iExit\n");
}

// A batch tells each card by its cause and says how many were deleted: a
// card another clerk deleted meanwhile is not called in use, and a shop
// that takes no write stops the batch, told by its cause, not as cards in use.
TEST(MemberCardList, ABatchDeleteTellsEachCardByItsCauseAndWhatWasDone) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    s.run("pick Ldg 1 2 3");
    shop.run("delete from T_Pos_VipRecord where FCardId = 'A003'");  // another clerk
    s.run(R"(
        click tblViewItem iDel
        expect dialog 是否批量删除选定的3张会员卡【A001-张三、A002-李四、A003-王五】?
        answer Yes
        expect dialog "批量删除：已删除 1 张会员卡，2 张没有删除。\n红色标注的会员卡是已有业务发生或已被使用，不能删除。\n会员卡【A003】已被其他用户删除。"
        answer OK
    )");
    EXPECT_EQ(cardColumn(list->Ldg).front(), "A002");
    EXPECT_EQ(list->Ldg.rowForeColor(2), 255);

    shop.shop().shop().db().exec(
        "create trigger t_readonly before delete on T_Pos_VipRecord begin "
        "select raise(abort, 'attempt to write a readonly database'); end");
    s.run("click tblViewItem iExplore\npick Ldg 2 3");
    const size_t before = s.dialogs().size();
    s.run("click tblViewItem iDel\nanswer Yes\nanswer OK");
    ASSERT_EQ(s.dialogs().size(), before + 2);
    const std::string told = s.dialogs().back().request.text;
    EXPECT_EQ(told.rfind("批量删除：已删除 0 张会员卡，2 张没有删除。\n会员卡【", 0), 0u) << told;
    EXPECT_NE(told.find("】没有删除：数据库只能读、不能写"), std::string::npos) << told;
    EXPECT_NE(told.find("其余 1 张没有再试。"), std::string::npos) << told;
    EXPECT_EQ(told.find("已有业务发生"), std::string::npos) << told;
    s.run("click tblViewItem iExit\n");
}

// Every command acts on the card the list shows as current and selected: a
// row Ctrl+clicked out of the selection is neither. 删除 names its card in
// its question (its quote closed) and its answer; 否 leaves the list as it
// is sorted, on its row. 禁用 names the card and its member, and says how
// it went, a card another clerk deleted meanwhile by its cause.
TEST(MemberCardList, CommandsActOnTheCardShownAndNameIt) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    s.run("sort Ldg 2\nsort Ldg 2\n");  // by card number, descending
    const std::vector<std::string> sorted = cardColumn(list->Ldg);
    ASSERT_EQ(sorted.front(), "V001");
    const int a003 = static_cast<int>(std::find(sorted.begin(), sorted.end(), "A003") - sorted.begin()) + 1;
    const int a001 = static_cast<int>(std::find(sorted.begin(), sorted.end(), "A001") - sorted.begin()) + 1;
    s.run("pick Ldg " + std::to_string(a003) + " " + std::to_string(a001) + " " + std::to_string(a001) + "\n");
    EXPECT_EQ(list->SBar.panel(1).text, "A003-F003");
    s.run(R"(
        click tblViewItem iDel
        expect dialog "是否删除\"A003-F003\"?"
        answer No
    )");
    EXPECT_EQ(cardColumn(list->Ldg), sorted) << "否 reloaded the list";
    EXPECT_EQ(list->Ldg.cellText(list->Ldg.currentRow(), 2), "A003");
    s.run(R"(
        click tblViewItem iDel
        expect dialog "是否删除\"A003-F003\"?"
        answer Yes
        expect dialog 会员卡【A003】已删除。
        answer OK
    )");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('A001', 'A003')").toInteger(), 1);
    const auto rowOf = [&](const char* card) {
        const auto cards = cardColumn(list->Ldg);
        return std::to_string(std::find(cards.begin(), cards.end(), card) - cards.begin() + 1);
    };
    s.run("pick Ldg " + rowOf("A001") + "\n");
    s.run(R"(
        click tblViewItem iDisable
        expect dialog 您是否确定禁用会员卡【A001-张三】?
        answer Yes
        expect dialog 会员卡【A001】已禁用。
        answer OK
    )");
    s.run("pick Ldg " + rowOf("A002") + " " + rowOf("O'1") + "\n");
    shop.run("delete from T_Pos_VipRecord where FCardId = 'A002'");  // another clerk
    s.run(R"(
        click tblViewItem iDisable
        expect dialog 您是否确定禁用选择的2张会员卡【A002-李四、O'1-郑十】?
        answer Yes
        expect dialog "已禁用 1 张会员卡，1 张没有禁用：\n会员卡【A002】已被其他用户删除。"
        answer OK
        click tblViewItem iExit
    )");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FDeleted = 1").toInteger(), 3);
}

// The resize routine: each view a column of 2800 from 60 beside a right
// part from 2920, the detail tabs the bottom 3000 of the browse view, the
// member boxes four to a row and the consumption boxes three (a quarter or a
// third of the tab's width, 240 narrower), rows 400 apart; the status panels
// 30/30/20/20 per cent; nothing moves below 3640 either way.
TEST(MemberCardListLayout, FollowsTheWindowAsItsResizeRoutineSays) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    frmMemberCard& f = *list;
    for (int width : {f.designedClientWidth(), 16000}) {
        f.resizeClient(width, f.designedClientHeight() + (width - f.designedClientWidth()) / 2);
        const int viewHeight = f.scaleHeight() - f.tblViewItem.height() - f.SBar.height();
        for (ui::Control* left : std::initializer_list<ui::Control*>{&f.tv, &f.FraSeachFilter}) {
            EXPECT_EQ(left->left(), 60) << left->name();
            EXPECT_EQ(left->width(), 2800) << left->name();
        }
        for (ui::Control* right :
             std::initializer_list<ui::Control*>{&f.picItemTitle, &f.Ldg, &f.LdgF, &f.SSTabAttrRal}) {
            EXPECT_EQ(right->left(), 2920) << right->name();
            EXPECT_EQ(right->width(), width - 2920 - 60) << right->name();
        }
        EXPECT_EQ(f.SSTabAttrRal.height(), 3000);
        EXPECT_EQ(f.SSTabAttrRal.top() + 3000 + 60, viewHeight);
        EXPECT_EQ(f.picMember.top(), 330);
        const int quarter = f.SSTabAttrRal.width() / 4, third = f.SSTabAttrRal.width() / 3;
        EXPECT_EQ(f.member(1).left() - f.member(0).left(), quarter);
        EXPECT_EQ(f.member(0).width(), quarter - 240);
        EXPECT_EQ(f.member(4).top() - f.member(0).top(), 400);  // the fifth box opens the second row
        EXPECT_EQ(f.member(0).top(), 120);
        EXPECT_EQ(f.consume(1).left() - f.consume(0).left(), third);
        EXPECT_EQ(f.consume(3).top() - f.consume(0).top(), 400);
        const int panels[] = {30, 30, 20, 20};
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.SBar.panel(i).getWidth(), width * panels[i - 1] / 100);
    }
    f.resizeClient(3000, 9000);
    EXPECT_EQ(f.Ldg.width(), 16000 - 2920 - 60);  // too narrow: left as it was
}

// The window releases its row-text providers when it unloads; a window
// going away may still ask its grids for rows, which then answer nothing.
TEST(MemberCardList, GridsAskedForRowsAfterTheUnloadAnswerNothing) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("");
    auto list = openList(s);
    list->unload();
    EXPECT_EQ(list->Ldg.rowText(1, nullptr), "");
    EXPECT_EQ(list->LdgF.rowText(2, nullptr), "");
}
