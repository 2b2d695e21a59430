// A box that feeds a column counts as the column does (vb::gbk::columnLength):
// one measure for both, so that nothing the box takes is refused when it is
// saved. A box feeding a char or varchar column, which holds GBK, refuses a
// character GBK lacks, naming the field and the character, however the
// character comes (set whole, typed through the input method, in a grid
// cell); a box counting characters (nvarchar) takes it, two UTF-16 units
// for a character beyond the basic plane.
#include <gtest/gtest.h>

#include "ui/InputTool.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

class Boxes : public Form {
public:
    Boxes() : Form("Boxes") {
        txtName.setFieldName("姓名");
        txtName.setMaxLength(20);
        txtName.setMaxLengthInBytes(true);
        itCode.setFieldName("编码");
        itCode.setMaxLength(4);
        grd.setMaxCols(2);
        grd.setMaxRows(3);
        grd.setColumnTextLimit(1, 20, true);
        grd.setText(1, 0, "备注");
    }
    TextBox& txtName = add<TextBox>("txtName");
    TextBox& txtNote = add<TextBox>("txtNote");
    InputTool& itCode = add<InputTool>("itCode");
    SpreadGrid& grd = add<SpreadGrid>("grd");
};

const std::string kEmoji = "😀";
std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(ColumnMeasure, AVarcharBoxRefusesACharacterGbkLacksNamingFieldAndCharacter) {
    Session s;
    auto f = std::make_shared<Boxes>();
    f->show();
    const std::string refusal = "【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。";
    // Eleven of them would count 11 bytes by the "?" GBK writes, 22 in the column: neither is what is typed.
    s.run("set txtName " + times(kEmoji, 11) + "\nexpect dialog " + refusal + "\nanswer OK");
    EXPECT_EQ(f->txtName.text(), "");
    s.run("set txtName 张三\nfocus txtName\nkey {END}\ntype " + kEmoji + "\nexpect dialog " + refusal + "\nanswer OK");
    EXPECT_EQ(f->txtName.text(), "张三");
    // What GBK holds is taken, each character outside ASCII counting 2 as in the column: "€" too.
    s.run("set txtName " + times("会", 10));
    EXPECT_EQ(f->txtName.text(), times("会", 10));
    f->txtName.setMaxLength(4);
    s.run("set txtName €€");
    EXPECT_EQ(f->txtName.text(), "€€");
    s.run("set txtName €€€\nexpect dialog-contains 【姓名】最多只能输入4个字节\nanswer OK");
    EXPECT_EQ(f->txtName.text(), "€€");

    // A box with a stricter limit of its own in characters, bound to a varchar column.
    f->itCode.setHoldsGbkOnly(true);
    s.run("set itCode A" + kEmoji +
          "\nexpect dialog 【编码】不能输入“😀”：这个字符不在GBK字符集中，保存不了。\nanswer OK");
    EXPECT_EQ(f->itCode.text(), "");

    // A grid column limited in bytes refuses it in a cell, naming the column.
    s.run("edit grd 1 1 " + kEmoji +
          "\nexpect dialog 【备注】不能输入“😀”：这个字符不在GBK字符集中，保存不了。\nanswer OK");
    EXPECT_EQ(f->grd.getText(1, 1), "");
}

TEST(ColumnMeasure, ABoxCountingCharactersTakesAnyCharacterCountingUtf16Units) {
    Session s;
    auto f = std::make_shared<Boxes>();
    f->show();
    f->txtNote.setMaxLength(10);
    s.run("set txtNote " + times(kEmoji, 5));
    EXPECT_EQ(f->txtNote.text(), times(kEmoji, 5));
    s.run("set txtNote " + times(kEmoji, 6) + "\nexpect dialog-contains 最多只能输入10个字符\nanswer OK");
    EXPECT_EQ(f->txtNote.text(), times(kEmoji, 5));
    s.run("set txtNote " + times("ä", 10));
    EXPECT_EQ(f->txtNote.text(), times("ä", 10));
}
