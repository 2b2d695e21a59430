// Every text box that writes a column of the account set holds what the
// column holds, in the column's measure (GBK bytes for varchar, characters
// for nvarchar): one character more is refused with a message naming the
// field, and nothing of it is written; a text of exactly the column's size
// (of the box's own, where a code is stricter) is written whole. The boxes
// are those the forms bind to their columns (host/TextColumns.h), found by
// opening every form of FormCatalogue.h: a box bound later that the table
// lacks fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <span>
#include <sstream>

#include "FormCatalogue.h"
#include "HostProgramTest.h"
#include "InProcessRun.h"
#include "host/TextColumns.h"
#include "testsupport/TextPattern.h"

namespace {

namespace fs = std::filesystem;

// The tables are constant data, so that they compile to no code.
struct Box {
    const char* name;    // as the script names it: "txtName", "InputTool(3)"
    const char* column;  // "table.column" it writes
    const char* field;   // as the refusal names it
    const char* fill;    // what its texts are made of: "中" (2 bytes, 1 character) or a character it takes
    int ownLimit = 0;    // the box's own limit where it is stricter than the column (a code; fill ASCII)
    bool typed = true;   // false: the box is shut in this visit (a system payment type's texts)
};

// The boxes of one form, and how a clerk saves what they hold.
struct FormCase {
    const char* form;
    std::initializer_list<Box> boxes;
    const char* before;  // the script run on the visit's first form before its steps
    const char* fillIn;  // the script that fills the other fields a save needs
    const char* save;    // the script that saves and closes
    bool writes = true;  // false: the form writes nothing typed (its texts are checked in the boxes)
};

constexpr FormCase kFormCases[] = {
    {"frmCashierEdit",
     {{"txtNumber", "T_Pos_cashier.FCashierNo", "编码", "9", 4},
      {"txtName", "T_Pos_cashier.FCashierName", "姓名", "中"},
      {"txtPassWord", "T_Pos_cashier.FCashierPw", "密码", "7"}},
     "",
     "click chkPowerType(0)\n",
     "click btnOk\nexpect form frmCashier\nclick tblItem iExit\n"},
    {"frmCounterEdit",
     {{"txtID", "T_Pos_Counter.FNumber", "编码", "9", 4},
      {"txtName", "T_Pos_Counter.FName", "名称", "中"},
      {"txtStation", "T_Pos_Counter.FStation", "位置", "中"},
      {"txtDesc", "T_Pos_Counter.FNote", "备注", "中"}},
     "",
     "click itSup button\nanswer 1\n",
     "click btnOk\nexpect form frmCounter\nclick cmdOK\n"},
    {"frmShoppeFeeEdit",
     {{"txtID", "T_Pos_CounterFeeInfo.FNumber", "编码", "9", 3},
      {"txtName", "T_Pos_CounterFeeInfo.FName", "名称", "中"},
      {"txtDesc", "T_Pos_CounterFeeInfo.FNote", "备注", "中"}},
     "",
     "focus txtIItem\nkey {F7}\nanswer 2\nfocus txtDesc\n",
     "click btnOk\nexpect form frmShoppeFee\nclick cmdOK\n"},
    {"frmShopEmployeerEdit",
     {{"txtID", "T_Pos_ShopMan.FSaleId", "编码", "9", 4},
      {"txtName", "T_Pos_ShopMan.FSaleName", "名称", "中"},
      {"txtDesc", "T_Pos_ShopMan.Memo", "备注", "中"}},
     "",
     "",
     "click btnOk\nexpect form frmShopEmployeer\nclick cmdOK\n"},
    {"frmShopComposeEdit",
     {{"txtID", "T_Branch_Group_Info.FGroupID", "店组号", "9", 3},
      {"txtName", "T_Branch_Group_Info.FGroupName", "店组名", "中"},
      {"txtDesc", "T_Branch_Group_Info.FNote", "备注", "中"}},
     "",
     "click cmdAdd\nanswer 1\n",
     "click btnOk\nexpect form frmShopCompose\nclick cmdOK\n"},
    // The payment types of a shop are the system's, whose texts are kept;
    // the same window adds the non-sale incomes, below.
    {"frmPayMentTypeEdit",
     {{"txtID", "T_Pos_PaymentType.FPayWay", "编码", "9", 3, false},
      {"txtName", "T_Pos_PaymentType.FPayName", "名称", "中", 0, false},
      {"txtDesc", "T_Pos_PaymentType.FPayMemo", "备注", "中", 0, false}},
     "",
     "",
     "close\nclick cmdOK\n",
     false},
    {"frmNonExchInComeEdit",
     {{"txtID", "T_Pos_PaymentType.FPayWay", "编码", "9", 3},
      {"txtName", "T_Pos_PaymentType.FPayName", "名称", "中"},
      {"txtDesc", "T_Pos_PaymentType.FPayMemo", "备注", "中"}},
     "",
     "",
     "click btnOk\nexpect form frmNonExchInCome\nclick cmdOK\n"},
    // A terminal is registered by its till: the window shows it, takes no typing and writes nothing.
    {"frmPosEdit",
     {{"txtID", "T_Pos_RegPos.PosID", "机号", "9", 2, false},
      {"txtHostName", "T_Pos_RegPos.HostName", "名称", "中", 0, false},
      {"txtIP", "T_Pos_RegPos.HostIP", "IP地址", "9", 0, false},
      {"txtPOSDesc", "T_Pos_RegPos.POSDesc", "网卡MAC地址", "中", 0, false}},
     "",
     "",
     "close\nclick cmdOK\n",
     false},
    {"frmMCTypeEdit",
     {{"iptNumber", "T_Pos_VipType.FTypeId", "编码", "9"}, {"iptName", "T_Pos_VipType.type_name", "名称", "中"}},
     "",
     "set chkContinue 0\n",
     "click cmdSave\nexpect form frmMCType\nclick tblViewItem iExit\n"},
    {"frmMCEdit",
     {{"InputTool(0)", "T_Pos_VipRecord.FCardId", "会员卡号", "9"},
      {"InputTool(1)", "T_Pos_VipRecord.FCardFlowno", "卡面卡号", "8"},
      {"InputTool(3)", "T_Pos_VipRecord.FVipName", "姓名", "中"},
      {"InputTool(15)", "T_Pos_VipRecord.mobile", "手机", "1"},
      {"InputTool(16)", "T_Pos_VipRecord.FVipTel", "固定电话", "2"},
      {"InputTool(17)", "T_Pos_VipRecord.company", "工作单位", "中"},
      {"InputTool(18)", "T_Pos_VipRecord.FVipEmail", "电子邮件", "e"},
      {"InputTool(19)", "T_Pos_VipRecord.FSocialId", "证件号", "11010519491231002X"},
      {"InputTool(20)", "T_Pos_VipRecord.FVipAdd", "联系地址", "中"},
      {"InputTool(21)", "T_Pos_VipRecord.FVipZip", "邮政编码", "4"},
      {"InputTool(24)", "T_Pos_VipRecord.favor", "爱好", "中"},
      {"InputTool(25)", "T_Pos_VipRecord.memo", "备注", "m", 20},
      // A new card's password boxes are shut.
      {"txtPwd", "T_Pos_VipRecord.password", "密码", "5", 0, false},
      {"txtConfirmPsw", "T_Pos_VipRecord.password", "确认密码", "5", 0, false}},
     "pick tv K_01\n",  // a new card takes the type chosen in the list
     "set chkContinue 0\n",
     "click cmdSave\nexpect form frmMemberCard\nclick tblViewItem iExit\n"},
    // The new card of a change is one that exists: the box looks it up and writes nothing typed.
    {"dlgChangeCard",
     {{"InputTool(0)", "T_Pos_VipRecord.FCardId", "新卡号", "9"}},
     "",
     "",
     "click cmdCancel\nclose\n",
     false},
    // The card readers' texts are each a setting's value (a row of its own).
    {"frmMemberConfig",
     {{"txtCardNumProfix", "t_SystemProfile.FValue", "读卡器前缀", "中"},
      {"txtCardNumSuffix", "t_SystemProfile.FValue", "读卡器后缀", "中"}},
     "",
     "",
     "click cmdSave\nexpect dialog 已保存\nanswer OK\nclick cmdExit\n",
     false},
    // The single card's page, whose remark box this is, stays disabled: the
    // clerk tops a card up in the grid of the next page.
    {"frmStoreCardManage",
     {{"itMemo(0)", "T_Pos_AddMoneyList.other1", "备注", "中", 0, false}},
     "",
     "",
     "click cmdCancel\n",
     false},
};

std::span<const FormCase> formCases() { return kFormCases; }

class TextLimits : public hosttest::InProcessHostTest {
protected:
    TextLimits() : InProcessHostTest("retail-host-limits") {}
};

// A text column's size as the account set declares it: varchar(20) holds
// 20 GBK bytes, nvarchar(20) 20 characters.
struct ColumnSize {
    int length = 0;
    bool inBytes = true;
};

// A text of `size` in the measure, made of `fill`: "中" counts 2 bytes (an
// odd byte is a digit); one character more is `text + "9"`. A fill of
// several characters is the text itself.
std::string textOf(const std::string& fill, int size, bool inBytes) {
    if (fill.size() > 1 && fill != "中") return fill;  // a whole text that its box checks (an identity number)
    std::string text;
    const bool chinese = fill == "中";
    const int each = chinese && inBytes ? 2 : 1;
    for (int i = 0; i < size / each; ++i) text += fill;
    if (size % each) text += "9";
    return text;
}

TEST_F(TextLimits, EveryBoxBoundToAColumnRefusesOneCharacterMoreAndWritesItsSizeWhole) {
    auto sizeOf = [&](const std::string& tableColumn) {
        const auto dot = tableColumn.find('.');
        sqldb::Database db((shop / "data" / "retail.db").string());
        const std::vector<sqldb::Value> names{tableColumn.substr(0, dot), tableColumn.substr(dot + 1)};
        auto types = db.query("select type from pragma_table_info(?) where lower(name) = lower(?)", names);
        const std::string declared = types.rowCount() ? types.at(0, 0).toText() : "";
        const testsupport::TextPattern text(R"((n?)(?:var)?char\((\d+)\))", testsupport::TextPattern::Case::Ignored);
        const auto m = text.search(declared);
        if (m.empty()) ADD_FAILURE() << tableColumn << " is no text column: " << declared;
        return ColumnSize{m.empty() ? 0 : std::stoi(m[2]), m.empty() || m[1].empty()};
    };

    // Every form opened once: the boxes each binds. A report's filter is
    // opened and the report not run. The visits save nothing, and the saves
    // below run in this process too, on the same shop: the host keeps the
    // first shop a process opens.
    std::set<std::string> reports;
    for (const auto& r : hosttest::reportVisits()) reports.insert(r.start);
    for (const auto& v : hosttest::formCatalogue()) {
        if (!*v.start) continue;
        for (const auto& sql : v.prepare) exec(sql);
        std::string script;
        for (const auto& step : v.steps) {
            script += step;
            script += "\n";
            if (reports.count(v.start)) break;
        }
        runHere(v.start, script);
    }
    std::set<std::string> bound, listed;
    for (const auto& b : host::boxesBoundToColumns())
        if (b.kind == host::ColumnBox::Kind::Text) bound.insert(b.form + "." + b.box + " " + b.table + "." + b.column);
    for (const auto& c : formCases())
        for (const auto& b : c.boxes) listed.insert(std::string(c.form) + "." + b.name + " " + b.column);
    std::vector<std::string> unlisted, unbound;
    std::set_difference(bound.begin(), bound.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), bound.begin(), bound.end(), std::back_inserter(unbound));
    EXPECT_EQ(unlisted, std::vector<std::string>{}) << "boxes bound to a column that the table lacks";
    EXPECT_EQ(unbound, std::vector<std::string>{}) << "boxes of the table that no form binds";

    for (const auto& c : formCases()) {
        SCOPED_TRACE(c.form);
        const auto* visit = hosttest::visitEndingOn(c.form);
        ASSERT_NE(visit, nullptr) << "no visit of FormCatalogue.h ends on " << c.form;
        std::string script = c.before;
        for (const char* step : visit->steps) script += std::string(step) + "\n";
        std::vector<std::string> columns, whole;
        for (const auto& b : c.boxes) {
            if (!b.typed) continue;
            const ColumnSize column = sizeOf(b.column);
            const int size = b.ownLimit ? b.ownLimit : column.length;
            const std::string exact = textOf(b.fill, size, column.inBytes);
            columns.push_back(std::string(std::strchr(b.column, '.') + 1));
            whole.push_back(exact);
            const std::string name = b.name;
            script +=
                "set " + name + " " + hosttest::scriptWord(exact + "9") + "\nexpect dialog-contains " +
                hosttest::scriptWord("【" + std::string(b.field) + "】最多只能输入" + std::to_string(size) + "个") +
                "\nanswer OK\n";
            script += "set " + name + " " + hosttest::scriptWord(exact) + "\n";
            if (!c.writes) script += "expect " + name + " " + hosttest::scriptWord(exact) + "\n";
        }
        script += c.fillIn;
        script += c.save;
        if (runHere(visit->start, script) != 0 || has("!!")) {
            ADD_FAILURE() << script << output;
            continue;
        }
        if (!c.writes || columns.empty()) continue;
        // The saved row holds each text whole; the one too long was never written.
        const std::string first = c.boxes.begin()->column;
        std::string select = "select ", expected;
        for (size_t i = 0; i < columns.size(); ++i) {
            select += (i ? ", " : "") + columns[i];
            expected += (i ? "|" : "") + whole[i];
        }
        select +=
            " from " + first.substr(0, first.find('.')) + " where " + columns.front() + " = '" + whole.front() + "'";
        EXPECT_EQ(rows(select), std::vector<std::string>{expected});
    }
}

}  // namespace
