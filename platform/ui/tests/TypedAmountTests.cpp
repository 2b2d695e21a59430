// An amount typed into a number box or a grid's number cell is rounded on
// the digits typed, halves away from zero, not on the double they make.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/Application.h"
#include "ui/Float3D.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

class TypedAmountForm : public Form {
public:
    TypedAmountForm() : Form("TypedAmountForm") {
        amount.setFieldName("充值金额");
        amount.setMin(-9999999999999.99);
        amount.setMax(9999999999999.99);
        grid.setMaxCols(1);
        grid.setMaxRows(1);
        grid.setCol(1);
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", SpreadGrid::CellNumber);
    }
    Float3D& amount = add<Float3D>("amount");
    SpreadGrid& grid = add<SpreadGrid>("grid");
};

}  // namespace

TEST(TypedAmount, IsRoundedOnTheTypedDigitsHalvesAwayFromZero) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1.005", "1.01"},  {"-1.005", "-1.01"}, {"100.005", "100.01"}, {"0.005", "0.01"},
        {"1.0049", "1.00"}, {"2.675", "2.68"},   {"0.125", "0.13"},
    };
    for (const auto& c : cases) {
        Session s;
        auto form = std::make_shared<TypedAmountForm>();
        form->show();
        s.run(std::string("focus amount\ntype ") + c.typed + "\nkey {ENTER}\ncell grid 1 1\ntype " + c.typed +
              "\nkey {ENTER}");
        EXPECT_EQ(form->amount.text(), c.shown) << "the box, typed " << c.typed;
        EXPECT_EQ(form->grid.getText(1, 1), c.shown) << "the cell, typed " << c.typed;
    }
}

// Sixteen digits: the box rounds the digits typed, which the double alone
// would round the other way. (A grid cell keeps the 15 digits of a double,
// and shows and gives what it keeps.)
TEST(TypedAmount, TheBoxRoundsEveryDigitTyped) {
    Session s("focus amount\ntype 9999999999999.985\nkey {ENTER}");
    auto form = std::make_shared<TypedAmountForm>();
    form->show();
    s.run();
    EXPECT_EQ(form->amount.text(), "9999999999999.99");
}

TEST(TypedAmount, AHalfThatRoundsBeyondTheBoxsMostIsRefused) {
    Session s(R"(
        focus amount
        type 9999999999999.995
        key {ENTER}
        expect dialog 【充值金额】的值必须在-9999999999999.99至9999999999999.99之间。
        answer OK
    )");
    auto form = std::make_shared<TypedAmountForm>();
    form->show();
    form->amount.setValue(12.5);
    s.run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(form->amount.text(), "12.50") << "the box keeps the value it had";
}

// A box left at its default bounds names the bound a number passed, never
// a bound it does not have.
TEST(TypedAmount, ANumberBeyondTheDefaultBoundsIsRefusedNamingThatBound) {
    Session s(R"(
        set plain 123456789012345678
        expect dialog 【TypedAmountForm】的值不能大于1E+15。
        answer OK
    )");
    auto form = std::make_shared<TypedAmountForm>();
    auto& plain = form->add<Float3D>("plain");
    form->show();
    s.run();
    EXPECT_TRUE(s.finished()) << s.transcript();
    EXPECT_EQ(plain.value(), 0);
}
